// The real shell services on SDL's dummy video driver: a real SDL window,
// drawn into memory, on no desktop.
#include "app/SdlShellServices.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestKit.h"
#include "windows/Globals.h"

namespace {

// A drag area that writes down the game pixels it is asked about and calls
// the top 40 rows draggable.
class RecordingArea : public DragArea {
public:
    bool Draggable(int x, int y) override
    {
        asked.push_back(std::to_string(x) + "," + std::to_string(y));
        return y < 40;
    }
    std::vector<std::string> asked;
};

class SdlShellServicesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(nullptr, testkit::OpenScreen()) << SDL_GetError(); }
    void TearDown() override { services.CloseWindow(); }

    SdlShellServices services;
    RecordingArea area;
};

// The desktop asks in window units; the drag area answers in game pixels,
// so the strip of a window at scale 2 is its top 80 rows.
TEST_F(SdlShellServicesTest, TheHitTestAsksTheDragAreaInGamePixels)
{
    EXPECT_FALSE(services.DragsAt(10, 10)) << "no window yet";
    ASSERT_NE(nullptr, services.SetVideoMode(800, 600, false, 2)) << SDL_GetError();
    EXPECT_FALSE(services.DragsAt(10, 10)) << "no drag area yet";
    EXPECT_TRUE(area.asked.empty());

    services.SetDragArea(&area);
    EXPECT_TRUE(services.DragsAt(10, 79));
    EXPECT_FALSE(services.DragsAt(1599, 80));
    EXPECT_EQ((std::vector<std::string>{"5,39", "799,40"}), area.asked);

    ASSERT_NE(nullptr, services.SetVideoMode(800, 600, true, 1)) << SDL_GetError();
    area.asked.clear();
    EXPECT_FALSE(services.DragsAt(10, 10)) << "full screen never drags";
    EXPECT_TRUE(area.asked.empty());
    services.SetDragArea(nullptr);
}

TEST_F(SdlShellServicesTest, TheDummyDriverHasNoDesktopToKeepTheWindowOn)
{
    ASSERT_NE(nullptr, services.SetVideoMode(800, 600, false, 1)) << SDL_GetError();
    std::vector<SDL_Rect> areas = {SDL_Rect{1, 2, 3, 4}};
    services.UsableAreas(areas);
    EXPECT_TRUE(areas.empty());
}

// Full screen on a desktop larger than the picture: the picture fills it,
// or with sharp pixels keeps the largest whole factor with wider borders.
// The choice is followed from the next frame on, as the options set it.
TEST_F(SdlShellServicesTest, SharpPixelsKeepAWholeFactorFromTheNextFrame)
{
    const bool was = Globals.SharpPixels;
    Globals.SharpPixels = false;
    SDL_Surface* screen = services.SetVideoMode(800, 600, true, 1);
    ASSERT_NE(nullptr, screen) << SDL_GetError();
    SDL_Surface* out = SDL_GetWindowSurface(services.Window());
    ASSERT_NE(nullptr, out);
    if (out->w < 1600 && out->h < 1200 && (out->w > 800 || out->h > 600)) {
        // The picture's top-left corner on the window.
        const int left = (out->w - 800) / 2, top = (out->h - 600) / 2;
        services.Flip(screen);
        int x = left, y = top;
        services.WindowToGame(x, y);
        EXPECT_GT(x + y, 0) << "filling the screen, the corner at factor 1 lies inside the picture";
        Globals.SharpPixels = true;
        services.Flip(screen);
        x = left;
        y = top;
        services.WindowToGame(x, y);
        EXPECT_EQ(0, x);
        EXPECT_EQ(0, y);
        x = left - 1;
        y = top + 599;
        services.WindowToGame(x, y);
        EXPECT_EQ(0, x) << "the border maps to the picture's edge";
        EXPECT_EQ(599, y);
    } else {
        ADD_FAILURE() << "the dummy desktop is " << out->w << "x" << out->h
                      << ": this test needs one between 800 x 600 and 1600 x 1200";
    }
    Globals.SharpPixels = was;
}

}  // namespace
