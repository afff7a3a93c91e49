/*
 * Checks where a saved window position ends up when the displays have changed, using plain
 * rectangles so that no real display is needed. Each table row gives the usable areas, a window
 * and the expected corner. One loop passes them to KeepReachable, then asks Reachable about both
 * the original and the returned position, so the two functions have to agree.
 */
#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One 1920 x 1080 monitor; a second one at its right; a third one left of
// the first (negative desktop coordinates); a monitor under a 27-pixel top
// panel.
const SDL_Rect kMain = {0, 0, 1920, 1080};
const SDL_Rect kRight = {1920, 0, 2560, 1440};
const SDL_Rect kLeft = {-1280, 100, 1280, 1024};
// 27 + 1053 = 1080, so the bottom edge is the same as kMain's and only the top differs.
const SDL_Rect kUnderPanel = {0, 27, 1920, 1053};

TEST(WindowPlacementTest, AWindowOffEveryDisplayComesBackInsideTheNearest)
{
    const int strip = 40;
    struct Case {
        const char* what;
        std::vector<SDL_Rect> areas;
        SDL_Rect window;
        // Expected corner. Off the bottom right it is 1920 - 800 = 1120 and 1080 - 600 = 480; a
        // window too large for the area on one axis gets that area's left or top edge instead.
        int x, y;
    } cases[] = {
        {"inside", {kMain}, {100, 50, 800, 600}, 100, 50},
        {"far off to the left (a saved -5000)", {kMain}, {-5000, 200, 800, 600}, 0, 200},
        {"far off both ways", {kMain}, {-5000, -5000, 800, 600}, 0, 0},
        {"off the bottom right", {kMain}, {3000, 2000, 800, 600}, 1120, 480},
        {"half of the strip shows: the player can grab it", {kMain}, {-400, 10, 800, 600}, -400, 10},
        {"less than half shows", {kMain}, {-401, 10, 800, 600}, 0, 10},
        {"hanging off the right edge", {kMain}, {1520, 10, 800, 600}, 1520, 10},
        {"the strip below the desktop, the rest of it too", {kMain}, {100, 1060, 800, 600}, 100, 480},
        {"the strip's top above the desktop", {kMain}, {100, -1, 800, 600}, 100, 0},
        {"under the top panel", {kUnderPanel}, {100, 10, 800, 600}, 100, 27},
        {"the whole strip just under the panel", {kUnderPanel}, {100, 27, 800, 600}, 100, 27},
        {"on the second monitor", {kMain, kRight}, {3000, 500, 1600, 1200}, 3000, 500},
        {"the second monitor is gone", {kMain}, {3000, 500, 1600, 1200}, 320, 0},
        {"across two monitors", {kMain, kRight}, {1500, 100, 800, 600}, 1500, 100},
        {"on a monitor left of the first", {kLeft, kMain}, {-1000, 300, 800, 600}, -1000, 300},
        {"nearest to the left monitor", {kMain, kLeft}, {-3000, 300, 800, 600}, -1280, 300},
        {"nearest to the second monitor", {kMain, kRight}, {5000, 300, 800, 600}, 3680, 300},
        {"larger than the display: its top left corner", {kMain}, {-3000, 100, 2400, 1800}, 0, 0},
        {"no display known: left alone", {}, {-5000, -5000, 800, 600}, -5000, -5000},
        {"a scaled strip (120 pixels) must show whole", {kMain}, {100, 970, 2400, 1800}, 0, 0},
    };
    for (const Case& c : cases) {
        // The 2400-wide rows use a strip of 3 * 40 = 120: at y 970 it would end at 1090, past
        // 1080, while a strip of 40 would still fit.
        const int stripHeight = c.window.w == 2400 ? 3 * strip : strip;
        const SDL_Point p = WindowPlacement::KeepReachable(c.window, stripHeight, c.areas);
        EXPECT_EQ(c.x, p.x) << c.what;
        EXPECT_EQ(c.y, p.y) << c.what;
        const bool moved = p.x != c.window.x || p.y != c.window.y;
        // A window stays put exactly when it was reachable, except with no areas: it is left
        // alone, yet Reachable is false.
        EXPECT_EQ(!c.areas.empty() && !moved, WindowPlacement::Reachable(c.window, stripHeight, c.areas))
            << c.what;
        if (!c.areas.empty()) {
            const SDL_Rect placed = {p.x, p.y, c.window.w, c.window.h};
            EXPECT_TRUE(WindowPlacement::Reachable(placed, stripHeight, c.areas)) << c.what << ": placed";
        }
    }
}

}  // namespace
