#ifndef ENGINE_ENGINESERVICES_H
#define ENGINE_ENGINESERVICES_H

#include <cstdint>

// The services the engine and the layers above it take from the outside
// world: playing a sound effect, ending the process and the clock. The application
// installs its SDL implementations once at start-up; tests install doubles
// through the same calls. Main thread only.

class SoundEffects {
public:
    virtual ~SoundEffects() = default;

    // Plays the effect on a channel chosen by mode (0: its own channel,
    // 2: the first free one, as the sound player defines them). Returns the
    // channel, or -1 when nothing plays.
    virtual int Play(int soundId, int mode) = 0;
    // Turns the effects on or off and sets their volume (mixer scale 0..128).
    virtual void SetEnabled(bool on) = 0;
    virtual void SetVolume(int volume) = 0;
};

class ProcessExit {
public:
    virtual ~ProcessExit() = default;

    // Ends the process with the exit code. The real one does not return; a
    // test double may, and the caller then stops what it was doing.
    virtual void Exit(int code) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the program started (wrapping after about 49 days).
    virtual uint32_t Ticks() = 0;
};

// The installed services. Until something is installed (or after null is
// installed) the sound is silent, Exit calls std::exit and the clock is
// SDL's millisecond counter.
SoundEffects& Sound();
ProcessExit& Exiter();
Clock& GameClock();

// Installs a service (not owned; it must outlive its use). Null restores the
// default. Returns the one installed before.
SoundEffects* InstallSoundEffects(SoundEffects* sound);
ProcessExit* InstallProcessExit(ProcessExit* exiter);
Clock* InstallClock(Clock* clock);

#endif  // ENGINE_ENGINESERVICES_H
