#ifndef TESTS_RESOURCES_DISKAUDIO_H
#define TESTS_RESOURCES_DISKAUDIO_H

// The mixer's real output in a test: SDL's disk audio driver writes every
// buffer the mixer makes to a file and waits delayMs after each (0: the mixer
// runs as fast as it can; a few milliseconds leave a test that watches the
// mixer time to act between two buffers). Nothing here reads the clock. Make
// one before the audio subsystem starts (it chooses the driver for the test
// and gives back the earlier choice at the end); after the mixer opened,
// Count() counts the buffers it makes.

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sched.h>

#include "resources/ResourceTestUtil.h"

namespace testutil {

class DiskAudio {
public:
    explicit DiskAudio(int delayMs = 0)
    {
        for (int i = 0; i < kVariables; ++i) {
            const char* v = getenv(kNames[i]);
            saved_[i] = v != nullptr ? v : "";
            had_[i] = v != nullptr;
        }
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", File().c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", std::to_string(delayMs).c_str(), 1);
    }
    ~DiskAudio()
    {
        for (int i = 0; i < kVariables; ++i) {
            if (had_[i])
                setenv(kNames[i], saved_[i].c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    std::string File() const { return dir_ / "mix.raw"; }

    // With the mixer open: counts its buffers from now on (the mixer removes
    // the counter when it closes).
    void Count()
    {
        buffers() = 0;
        Mix_RegisterEffect(MIX_CHANNEL_POST, CountBuffer, nullptr, nullptr);
    }
    static long long Buffers() { return buffers(); }

    // Lets the mixer run until done() holds or it has made maxBuffers more
    // buffers. Returns done().
    template <class Done> static bool RunUntil(Done done, long long maxBuffers)
    {
        const long long last = buffers() + maxBuffers;
        while (!done() && buffers() < last)
            sched_yield();
        return done();
    }

    // The device the mixer opened (SDL numbers such devices from 2), to hold
    // it between two buffers with SDL_LockAudioDevice.
    static SDL_AudioDeviceID Device()
    {
        for (SDL_AudioDeviceID id = 2; id < 16; ++id) {
            if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING)
                return id;
        }
        return 0;
    }

    // The samples written so far, from sample from on (interleaved stereo);
    // complete once the mixer has closed.
    std::vector<int16_t> Samples(size_t from = 0) const
    {
        std::ifstream in(File(), std::ios::binary | std::ios::ate);
        const std::streamoff bytes = in.tellg();
        const std::streamoff start = static_cast<std::streamoff>(2 * from);
        std::vector<int16_t> samples(bytes > start ? static_cast<size_t>(bytes - start) / 2 : 0);
        in.seekg(start);
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(2 * samples.size()));
        samples.resize(static_cast<size_t>(in.gcount()) / 2);
        return samples;  // little-endian, as the machine
    }

private:
    static constexpr int kVariables = 3;
    static constexpr const char* kNames[kVariables] = {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE",
                                                       "SDL_DISKAUDIODELAY"};

    static std::atomic<long long>& buffers()
    {
        static std::atomic<long long> count{0};
        return count;
    }
    static void CountBuffer(int, void*, int, void*) { ++buffers(); }

    TempDir dir_;
    std::string saved_[kVariables];
    bool had_[kVariables] = {};
};

}  // namespace testutil

#endif
