// Doubles of the engine's services for tests: each installs itself on
// construction and puts back whatever was installed before when destroyed,
// so a failing test never leaves its double behind for the next one.
#ifndef TESTS_ENGINE_SERVICEDOUBLES_H
#define TESTS_ENGINE_SERVICEDOUBLES_H

#include <utility>
#include <vector>

#include "engine/EngineServices.h"

namespace enginetest {

// Records every effect played as (sound id, mode); plays nothing.
class RecordingSound final : public SoundEffects {
public:
    RecordingSound() : previous_(InstallSoundEffects(this)) {}
    ~RecordingSound() override { InstallSoundEffects(previous_); }
    RecordingSound(const RecordingSound&) = delete;
    RecordingSound& operator=(const RecordingSound&) = delete;

    int Play(int soundId, int mode) override
    {
        played.emplace_back(soundId, mode);
        return -1;
    }
    void SetEnabled(bool) override {}
    void SetVolume(int) override {}

    std::vector<std::pair<int, int>> played;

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

}  // namespace enginetest

#endif  // TESTS_ENGINE_SERVICEDOUBLES_H
