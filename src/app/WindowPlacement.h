#ifndef APP_WINDOWPLACEMENT_H
#define APP_WINDOWPLACEMENT_H

#include <SDL.h>

#include <vector>

// Where the frameless window may stand so that the player can reach it: it
// has no frame of its own, so the drag strip at its top is the only handle
// the player has. A position saved on a monitor that is gone, or far off any
// desktop, would leave the window where no pointer can reach it. Pure
// rectangles in desktop pixels, no SDL call.
class WindowPlacement {
public:
    // Share of the strip's width, in percent, that must lie inside one
    // display's usable area: enough to grab it beside the controls in it (the
    // logo button takes a sixth of the strip at the right).
    static const int kMinStripSharePercent = 50;

    // True when the window's top strip (stripHeight pixels high) lies inside
    // one of areas for its whole height and at least kMinStripSharePercent of
    // its width.
    static bool Reachable(const SDL_Rect& window, int stripHeight, const std::vector<SDL_Rect>& areas);

    // The window's own position when it is reachable, or when there are no
    // areas (the driver knows no displays); otherwise the nearest position
    // at which the window lies wholly inside the area nearest to it (the
    // first of equally near ones), or with its top left corner at the
    // area's when it is larger than the area.
    static SDL_Point KeepReachable(const SDL_Rect& window, int stripHeight,
                                   const std::vector<SDL_Rect>& areas);
};

#endif
