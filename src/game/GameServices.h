#ifndef GAME_GAMESERVICES_H
#define GAME_GAMESERVICES_H

#include <cstdint>

// The services the game layer takes from the outside world: the clock. The
// application may install its own once at start-up; tests install doubles
// through the same call. Main thread only.

class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since the program started (wrapping after about 49 days).
    virtual uint32_t Ticks() = 0;
};

// The installed clock. Until something is installed (or after null is
// installed) it is SDL's millisecond counter.
Clock& GameClock();

// Installs a clock (not owned; it must outlive its use). Null restores the
// default. Returns the one installed before.
Clock* InstallClock(Clock* clock);

#endif  // GAME_GAMESERVICES_H
