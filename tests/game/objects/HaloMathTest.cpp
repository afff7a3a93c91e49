/*
 * Checks the ball count for a field row and the damped spring step. The spring takes position and
 * velocity by reference and updates them in place, so a test simulates a flight by calling it
 * until it returns true. Settling must leave the position exactly on the target, with almost no
 * speed left.
 */
#include "game/objects/DropHalo.h"
#include "platform/Random.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

TEST(HaloMath, BallCountByRow)
{
    const int expected[10] = {8, 8, 7, 6, 5, 4, 4, 3, 2, 2};
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(expected[row], HaloBallCount(row)) << "row " << row;
    EXPECT_EQ(8, HaloBallCount(-3));  // above the field (the tree, the cloud)
    EXPECT_EQ(2, HaloBallCount(40));
}

TEST(HaloMath, SpringSettlesExactlyOnTheTarget)
{
    SeedRandom(5);
    const struct {
        double k, damping;
    } springs[] = {{0.1, 0.3}, {0.04, 0.1}, {0.02, 0.1}, {0.06, 0.1}};
    for (const auto& s : springs) {
        double x = 140.0;
        double y = 75.5;
        double vx = 0.0;
        double vy = 0.0;
        const double tx = 117.0;
        const double ty = 93.0;
        int steps = 0;
        while (!HaloSpringStep(x, y, tx, ty, vx, vy, s.k, s.damping)) {
            // Bounds the loop, so a spring that never settles fails here instead of hanging.
            ASSERT_LT(++steps, 5000) << "k " << s.k;
            ASSERT_LT(std::fabs(x - tx), 100.0) << "the spring must not throw the ball away";
        }
        EXPECT_EQ(tx, x);
        EXPECT_EQ(ty, y);
        EXPECT_LT(std::fabs(vx), 0.005);
        EXPECT_LT(std::fabs(vy), 0.005);
    }
}

TEST(HaloMath, SpringDoesNotSettleWhileStillFast)
{
    // Within a pixel of the target but moving: it keeps moving.
    double x = 10.5;
    double y = 10.0;
    double vx = 0.5;
    double vy = 0.0;
    // The speed of 0.5 is far above the 0.005 accepted at rest.
    EXPECT_FALSE(HaloSpringStep(x, y, 10.0, 10.0, vx, vy, 0.1, 0.3));
    EXPECT_NE(10.0, x);
}
