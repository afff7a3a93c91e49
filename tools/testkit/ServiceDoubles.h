// Doubles of the engine's services for tests and tools: each installs itself
// on construction and puts back whatever was installed before when
// destroyed, so a failing test never leaves its double behind for the next.
#ifndef TESTKIT_SERVICEDOUBLES_H
#define TESTKIT_SERVICEDOUBLES_H

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineServices.h"

namespace testkit {

// Plays nothing. Records every effect played as (sound id, mode) and every
// setting in order ("on", "off", "volume 80"): the real player ignores a
// volume while it is off, so the order matters.
class RecordingSound final : public SoundEffects {
public:
    RecordingSound() : previous_(InstallSoundEffects(this)) {}
    ~RecordingSound() override { InstallSoundEffects(previous_); }
    RecordingSound(const RecordingSound&) = delete;
    RecordingSound& operator=(const RecordingSound&) = delete;

    int Play(int soundId, int mode) override
    {
        played.emplace_back(soundId, mode);
        return 1;  // a channel
    }
    void SetEnabled(bool on) override { settings.push_back(on ? "on" : "off"); }
    void SetVolume(int volume) override { settings.push_back("volume " + std::to_string(volume)); }

    // How often soundId was played.
    int Count(int soundId) const
    {
        return static_cast<int>(
            std::count_if(played.begin(), played.end(),
                          [soundId](const std::pair<int, int>& p) { return p.first == soundId; }));
    }

    std::vector<std::pair<int, int>> played;  // (sound id, mode) in the order played
    std::vector<std::string> settings;

private:
    SoundEffects* previous_;
};

// Records every exit code asked for and returns, so the caller goes on to
// stop what it was doing.
class RecordingExit final : public ProcessExit {
public:
    RecordingExit() : previous_(InstallProcessExit(this)) {}
    ~RecordingExit() override { InstallProcessExit(previous_); }
    RecordingExit(const RecordingExit&) = delete;
    RecordingExit& operator=(const RecordingExit&) = delete;

    void Exit(int code) override { codes.push_back(code); }

    std::vector<int> codes;

private:
    ProcessExit* previous_;
};

}  // namespace testkit

#endif  // TESTKIT_SERVICEDOUBLES_H
