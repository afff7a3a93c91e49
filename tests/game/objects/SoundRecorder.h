#ifndef TESTS_GAME_OBJECTS_SOUNDRECORDER_H
#define TESTS_GAME_OBJECTS_SOUNDRECORDER_H

#include <algorithm>
#include <vector>

#include "engine/EngineServices.h"

// The sound service while it exists: records every effect played, with the
// mode it was asked for, and puts the service before it back when it goes.
class SoundRecorder final : public SoundEffects {
public:
    SoundRecorder() : previous_(InstallSoundEffects(this)) {}
    ~SoundRecorder() override { InstallSoundEffects(previous_); }

    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    int Play(int soundId, int mode) override
    {
        ids.push_back(soundId);
        modes.push_back(mode);
        return 1;
    }
    void SetEnabled(bool) override {}
    void SetVolume(int) override {}

    int Count(int soundId) const
    {
        return static_cast<int>(std::count(ids.begin(), ids.end(), soundId));
    }

    std::vector<int> ids;     // in the order played
    std::vector<int> modes;

private:
    SoundEffects* previous_;
};

#endif // TESTS_GAME_OBJECTS_SOUNDRECORDER_H
