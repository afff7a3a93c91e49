/*
 * Keeps one pointer to a replaceable clock; GameClock checks it on each call, so a swap through
 * InstallClock takes effect at once.
 */
#include "game/GameServices.h"

#include <SDL.h>

namespace {

class SdlClock final : public Clock {
public:
    uint32_t Ticks() override { return SDL_GetTicks(); }
};

SdlClock sdlClock;
Clock* installedClock = nullptr;

}  // namespace

Clock& GameClock()
{
    return installedClock != nullptr ? *installedClock : sdlClock;
}

Clock* InstallClock(Clock* clock)
{
    Clock* previous = installedClock;
    installedClock = clock;
    return previous;
}
