#include "game/objects/RingOffsetTable.h"
#include "platform/Random.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

TEST(RingOffsetTable, RingsAroundTheCentreWithJitter)
{
    SeedRandom(7);
    FillRingOffsetTable();
    const double radii[4] = {15, 10, 20, 3};
    for (int k = 0; k < kRingAngles; ++k) {
        const double a = k * 6.283185307179586 / 36;
        for (int ring = 0; ring < 4; ++ring) {
            const int bx = static_cast<int>(std::cos(a) * radii[ring]) + 12;
            const int by = static_cast<int>(std::sin(a) * radii[ring]) + 12;
            // Truncation of an accumulated angle may differ by one pixel from a
            // multiplied one near whole values; the jitter is 0 … 5.
            EXPECT_GE(RingOffsetX(k, ring), bx - 1) << k << "," << ring;
            EXPECT_LE(RingOffsetX(k, ring), bx + 5) << k << "," << ring;
            EXPECT_GE(RingOffsetY(k, ring), by - 1) << k << "," << ring;
            EXPECT_LE(RingOffsetY(k, ring), by + 5) << k << "," << ring;
        }
    }
}

TEST(RingOffsetTable, OneDrawPerValueInColumnOrder)
{
    SeedRandom(11);
    FillRingOffsetTable();
    SeedRandom(11);
    // Angle 0: cos 1, sin 0, so the row is 15, 0, 10, 0, 20, 0, 3, 0 plus 12 plus jitter.
    const int base[8] = {27, 12, 22, 12, 32, 12, 15, 12};
    for (int col = 0; col < 8; ++col)
        EXPECT_EQ(base[col] + EffectsRandom().Next() % 6,
                  col % 2 == 0 ? RingOffsetX(0, col / 2) : RingOffsetY(0, col / 2))
            << col;
    // The draws continue into row 1.
    const double a = 6.283185307179586 / 36;
    EXPECT_EQ(static_cast<int>(std::cos(a) * 15) + 12 + EffectsRandom().Next() % 6, RingOffsetX(1, kRing15));
}
