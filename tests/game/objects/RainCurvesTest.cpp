#include "game/objects/RainCurves.h"

#include <gtest/gtest.h>

TEST(RainCurves, EdgesAtTheTablePointsAndBeyond)
{
    struct Case {
        int x;
        int a;
        int b;
    };
    const Case cases[] = {
        {-100, 124, 0},                                  // left of the first point: first y
        {5, 124, 0},     {8, 124, 0},     {33, 114, 0},  // halfway 124 → 104
        {375, 106, 20},                    // 100 + 13 × 25 / 50 = 106 (truncated); 14 + 13 × 25 / 50 = 20
        {700, 320, 242}, {705, 320, 266},  // 242 + 48 × 5 / 10
        {710, 320, 290}, {900, 320, 290},  // right of the last point: last real y, not the end marker's
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a, RainCurveA(c.x)) << "A at " << c.x;
        EXPECT_EQ(c.b, RainCurveB(c.x)) << "B at " << c.x;
    }
}

TEST(RainCurves, LookupTruncatesTowardZeroOnFallingSegments)
{
    // A falling segment: 10 → 0 over 3 px. At x = 1: 10 + (−10 × 1) / 3 = 10 − 3 = 7.
    const RainPoint pts[] = {{0, 10}, {3, 0}, {kRainCurveEnd, 0}};
    EXPECT_EQ(7, RainCurveLookup(pts, 1));
    EXPECT_EQ(4, RainCurveLookup(pts, 2));
    // Two points at the same x: the earlier y holds.
    const RainPoint step[] = {{0, 5}, {0, 9}, {4, 9}, {kRainCurveEnd, 0}};
    EXPECT_EQ(5, RainCurveLookup(step, -1));
    EXPECT_EQ(9, RainCurveLookup(step, 2));
}
