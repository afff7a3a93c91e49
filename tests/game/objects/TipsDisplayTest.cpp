/*
 * Checks how tips look and where they sit, using a real window so that bubbles and arrows are
 * clips with pictures. Tests show a tip, then read position, depth, pixels or fade from its
 * display entry; clicks and ticks drive a bubble to its end. The last test needs no window, since
 * it feeds plain sizes to the static placement function.
 */
#include "game/objects/Tips.h"

#include <gtest/gtest.h>

#include "ObjectFixture.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/objects/ObjectSettings.h"

namespace {

class TipsDisplayTest : public testing::Test {
protected:
    // Each test begins on level index 0 with a Tips object of its own.
    void SetUp() override { tips.NewLevel(0); }

    Tips tips{objfix::Window()};
};

}  // namespace

TEST_F(TipsDisplayTest, DefaultPositionCentresTheBubble)
{
    int x = 0, y = 0;
    Tips::DefaultPosition(300, 120, x, y);
    EXPECT_EQ(150, x);
    EXPECT_EQ(120, y);

    // Without a position Show falls back to the default one, so the bubble lands on the same 150,
    // 120 as the direct call above.
    tips.Show(13, kNoPosition, kNoPosition, nullptr, false);
    ASSERT_EQ(1u, tips.Displays().size());
    const Tips::Display& d = tips.Displays()[0];
    ASSERT_NE(nullptr, d.bubble.get());
    EXPECT_EQ(150.0, d.bubble->X());
    EXPECT_EQ(120.0, d.bubble->Y());
    EXPECT_EQ(-3000, d.bubble->Z());
    EXPECT_FALSE(d.arrow->IsVisible()) << "placement 6 has no arrow";
}

TEST_F(TipsDisplayTest, BubbleTextLiesInsideItsTextRectangle)
{
    tips.Show(16, kNoPosition, kNoPosition, nullptr, false);
    ASSERT_EQ(1u, tips.Displays().size());
    LClip* bubble = tips.Displays()[0].bubble.get();
    SDL_Surface* s = bubble->Surface();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(bubble->PicW() - 30, tips.TextWidth());
    // The text area leaves 15 pixels at each side and 30 above and below: a 300 × 120 bubble gives
    // 270 × 60. The casts are needed because brace initialisation refuses to narrow an int to the
    // unsigned 16-bit fields.
    const SDL_Rect box = {15, 30, static_cast<Uint16>(bubble->PicW() - 30),
                          static_cast<Uint16>(bubble->PicH() - 60)};
    int inside = 0;
    int outside = 0;
    // SDL may require a surface to be locked while its pixels are read directly, so the lock spans
    // the whole scan.
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            int r, g, b;
            objfix::RgbAt(s, x, y, r, g, b);
            // Only pixels with all three channels at 200 or more count as text; the bubble's
            // darker picture is passed over.
            if (r < 200 || g < 200 || b < 200)
                continue;  // not text
            const bool in = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
            (in ? inside : outside) += 1;
        }
    SDL_UnlockSurface(s);
    EXPECT_GT(inside, 500) << "the text was drawn";
    EXPECT_EQ(0, outside);
}

TEST_F(TipsDisplayTest, ClickFadesOnceAndTheBubbleDriftsUp)
{
    tips.Show(9, 544, 552, nullptr, false);
    ASSERT_EQ(1u, tips.Displays().size());
    const Tips::Display& d = tips.Displays()[0];
    const int bx = static_cast<int>(d.bubble->X()) + 5;
    const int by = static_cast<int>(d.bubble->Y()) + 5;
    // This point lies 25 pixels left of the bubble and more than its height above it, so the click
    // misses.
    EXPECT_FALSE(tips.OnClick(bx - 30, by - 30 - d.bubble->PicH()));
    EXPECT_TRUE(tips.OnClick(bx, by));
    EXPECT_EQ(1, tips.Displays()[0].fade);
    EXPECT_FALSE(tips.OnClick(bx, by)) << "a fading bubble takes no clicks";

    tips.Tick(20);
    ASSERT_EQ(1u, tips.Displays()[0].bubble->Waypoints().size());
    EXPECT_EQ(-1000.0, tips.Displays()[0].bubble->Waypoints().front().y);
    // The click set the fade to 1 and the first tick added 3. From 4 it takes another 84 ticks to
    // pass 254, so the 100 below are enough.
    EXPECT_EQ(4, tips.Displays()[0].fade);
    for (int i = 0; i < 100 && !tips.Displays().empty(); ++i)
        tips.Tick(20);
    EXPECT_TRUE(tips.Displays().empty());
    EXPECT_FALSE(tips.Tip(9)->showing);
}

TEST_F(TipsDisplayTest, ArrowsPointAtTheirTarget)
{
    // Placement 3 left of x 300 uses the left arrow with its point at (0, h / 2).
    tips.Show(3, 200, 330, nullptr, true);
    ASSERT_EQ(1u, tips.Displays().size());
    const Tips::Display& d = tips.Displays()[0];
    // With the alignment point at the arrow's tip, the clip's own position is the target itself,
    // 200, 330.
    EXPECT_EQ(0, d.arrow->AlignX());
    EXPECT_EQ(d.arrow->PicH() / 2, d.arrow->AlignY());
    EXPECT_EQ(200.0, d.arrow->X());
    EXPECT_EQ(330.0, d.arrow->Y());
    // The bubble starts where the arrow's picture ends and is centred on the target's height.
    EXPECT_EQ(200 + d.arrow->PicW(), static_cast<int>(d.bubble->X()));
    EXPECT_EQ(330 - d.bubble->PicH() / 2, static_cast<int>(d.bubble->Y()));
    EXPECT_EQ(d.arrow->Z(), d.bubble->Z());
    EXPECT_EQ(400, d.arrow->GetPeriod());
}

TEST(TipsPlacement, BubblePositionTable)
{
    // Inputs first, then the expected corner and depth of the bubble.
    struct Case {
        int placement;
        bool flip;
        int x, y;
        int bx, by, depth;
    };
    // Arrow 20 × 16, bubble 300 × 120, text width 270, arrow depth −2303.
    const Case cases[] = {
        {0, true, 300, 200, 165, 216, -2303},   // below the arrow, centred on the text
        {1, false, 300, 400, 165, 264, -2303},  // above the arrow
        {2, true, 20, 100, 15, 116, -2303},     // kept right of the play area's edge
        {2, true, 700, 100, 515, 116, -2303},   // kept inside the window
        {3, true, 200, 330, 220, 270, -2303},   // right of the arrow
        {4, false, 500, 330, 180, 270, -2303},  // left of the arrow
        {6, true, 400, 50, 285, 50, -3000},     // inside the play area
        {6, true, 5, 50, 15, 50, -3000},       {6, true, 150, 120, 150, 120, -3000},
    };
    for (const Case& c : cases) {
        int bx = 0, by = 0, depth = 0;
        // Worked through for placement 0: x is 300 − 270 / 2 = 165 and y is 200 + 16 = 216.
        // Placement 1 goes up by arrow and bubble, 400 − 16 − 120 = 264. At x 20 placement 2 would
        // get −115 and is held at 15; at x 700 it would get 565 and is held at 515. Placement 6
        // takes x as given within 15 to 285 and ignores the arrow's depth.
        Tips::BubblePosition(c.placement, c.flip, c.x, c.y, 20, 16, 300, 120, 270, -2303, bx, by, depth);
        EXPECT_EQ(c.bx, bx) << "placement " << c.placement << " at " << c.x;
        EXPECT_EQ(c.by, by) << "placement " << c.placement << " at " << c.x;
        EXPECT_EQ(c.depth, depth) << "placement " << c.placement;
    }
}
