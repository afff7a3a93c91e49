#include "audio/MidiRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace audio {

namespace {

// What the renderer allocates, freed in reverse order whatever happens.
struct Synthesizer {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;

    Synthesizer() = default;
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;
    ~Synthesizer()
    {
        if (player)
            delete_fluid_player(player);
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

// The mixer asks the synthesizer for one buffer at a time; the length of
// the request does not change the sound (events and voices advance in
// FluidSynth's own blocks of 64 frames).
constexpr int kChunkFrames = 4096;

// FluidSynth fills its shared tables when the first synthesizer is made
// and does not say that two threads may do so at once: the set-up goes one
// at a time, the rendering side by side.
bool SetUp(Synthesizer& s, const std::vector<uint8_t>& midi, const MidiRender& settings)
{
    static std::mutex setUp;
    const std::lock_guard<std::mutex> lock(setUp);
    s.settings = new_fluid_settings();
    if (!s.settings) {
        std::fprintf(stderr, "assetgen: no FluidSynth settings\n");
        return false;
    }
    // The mixer sets the rate and nothing else (SDL_mixer 2.6, music_fluidsynth.c).
    fluid_settings_setnum(s.settings, "synth.sample-rate", settings.rate);
    s.synth = new_fluid_synth(s.settings);
    if (!s.synth) {
        std::fprintf(stderr, "assetgen: no FluidSynth synthesizer\n");
        return false;
    }
    if (fluid_synth_sfload(s.synth, settings.soundFont.c_str(), 1) == FLUID_FAILED) {
        std::fprintf(stderr, "assetgen: FluidSynth cannot load the sound font %s\n",
                     settings.soundFont.c_str());
        return false;
    }
    s.player = new_fluid_player(s.synth);
    if (!s.player || fluid_player_add_mem(s.player, midi.data(), midi.size()) != FLUID_OK) {
        std::fprintf(stderr, "assetgen: FluidSynth cannot read the MIDI file\n");
        return false;
    }
    // Played once, as Mix_PlayMusic(track, 0) does; the mixer sets the gain
    // when the track starts.
    fluid_player_set_loop(s.player, 1);
    if (fluid_player_play(s.player) != FLUID_OK) {
        std::fprintf(stderr, "assetgen: the FluidSynth player does not start\n");
        return false;
    }
    fluid_synth_set_gain(s.synth, static_cast<float>(settings.gain));
    return true;
}

}  // namespace

bool RenderMidi(const std::vector<uint8_t>& midi, const MidiRender& settings, std::vector<float>& stereo)
{
    stereo.clear();
    Synthesizer s;
    if (!SetUp(s, midi, settings))
        return false;
    stereo.resize(static_cast<size_t>(std::max(0LL, settings.frames)) * 2);
    for (long long done = 0; done < settings.frames;) {
        const int n = static_cast<int>(std::min<long long>(kChunkFrames, settings.frames - done));
        float* at = stereo.data() + 2 * done;
        if (fluid_synth_write_float(s.synth, n, at, 0, 2, at, 1, 2) != FLUID_OK) {
            std::fprintf(stderr, "assetgen: FluidSynth failed to render\n");
            return false;
        }
        done += n;
    }
    return true;
}

}  // namespace audio
