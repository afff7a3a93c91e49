/*
 * Decides whether a window's top strip can be grabbed and, if not, where the window should go.
 * KeepReachable leaves a position that Reachable accepts; otherwise it ranks the areas by Gap on
 * both axes and lets Clamp place each axis separately. No state is kept between calls.
 */
#include "app/WindowPlacement.h"

#include <algorithm>
#include <cstdint>

namespace {

// The gap between the window and the area along one axis; 0 when they overlap.
int64_t Gap(int start, int length, int areaStart, int areaLength)
{
    const int64_t end = static_cast<int64_t>(start) + length;
    const int64_t areaEnd = static_cast<int64_t>(areaStart) + areaLength;
    if (end <= areaStart) {
        return areaStart - end;
    }
    if (start >= areaEnd) {
        return start - areaEnd;
    }
    return 0;
}

// start moved as little as needed for length to lie inside the area; the
// area's start when it is too short.
int Clamp(int start, int length, int areaStart, int areaLength)
{
    const int last = areaStart + areaLength - length;
    // A 1600 pixel window on a 1280 pixel area at 0 gives last = -320, so it starts at 0;
    // std::clamp needs its lower bound not above its upper.
    if (last < areaStart) {
        return areaStart;
    }
    return std::clamp(start, areaStart, last);
}

}  // namespace

bool WindowPlacement::Reachable(const SDL_Rect& window, int stripHeight, const std::vector<SDL_Rect>& areas)
{
    const SDL_Rect strip = {window.x, window.y, window.w, std::min(stripHeight, window.h)};
    for (const SDL_Rect& area : areas) {
        SDL_Rect inside;
        // Each area is judged alone: a strip 800 wide needs 400 pixels inside one area, and shares
        // on two areas are not added up.
        if (SDL_IntersectRect(&strip, &area, &inside) == SDL_TRUE && inside.h == strip.h &&
            static_cast<int64_t>(inside.w) * 100 >= static_cast<int64_t>(strip.w) * kMinStripSharePercent) {
            return true;
        }
    }
    return false;
}

SDL_Point WindowPlacement::KeepReachable(const SDL_Rect& window, int stripHeight,
                                         const std::vector<SDL_Rect>& areas)
{
    if (areas.empty() || Reachable(window, stripHeight, areas)) {
        return SDL_Point{window.x, window.y};
    }
    const SDL_Rect* nearest = nullptr;
    int64_t nearestDistance = 0;
    for (const SDL_Rect& area : areas) {
        const int64_t dx = Gap(window.x, window.w, area.x, area.w);
        const int64_t dy = Gap(window.y, window.h, area.y, area.h);
        // Squared distances rank the same as real ones, so no root is needed.
        const int64_t distance = dx * dx + dy * dy;
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = &area;
            nearestDistance = distance;
        }
    }
    return SDL_Point{Clamp(window.x, window.w, nearest->x, nearest->w),
                     Clamp(window.y, window.h, nearest->y, nearest->h)};
}
