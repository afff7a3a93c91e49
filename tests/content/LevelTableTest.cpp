/*
 * Checks that level indexes are clamped into the table's six rows and that each row holds its
 * expected settings and the counts derived from them.
 */
#include "content/LevelTable.h"

#include <gtest/gtest.h>

// How the level start uses the table: clamp the saved index, then read the row.
TEST(LevelTable, LevelStartReadsTheClampedRow)
{
    // Indexes start at 0, so the sixth level is index 5; winning it gives 6, which the clamp
    // brings back to 5, and the last level is played again.
    int level = 5;
    level += 1;                             // the sixth level was won
    level = LevelTable::ClampIndex(level);  // next level start
    EXPECT_EQ(5, level);
    EXPECT_EQ(20, LevelTable::Row(level).targetPercent);
    EXPECT_EQ(6, LevelTable::Count());
}

TEST(LevelTable, ClampKeepsIndexInsideTheTable)
{
    struct Case {
        int in;
        int out;
    };
    // The pairs -1, 0 and 5, 6 sit on either side of the two limits, where an off-by-one would
    // show.
    const Case cases[] = {{-3, 0}, {-1, 0}, {0, 0}, {3, 3}, {5, 5}, {6, 5}, {500, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(c.out, LevelTable::ClampIndex(c.in)) << "index " << c.in;
    // Reading an index outside the table gives the clamped row, never garbage.
    EXPECT_EQ(&LevelTable::Row(5), &LevelTable::Row(9));
    // Equal addresses mean that Row hands out the table's own row.
    EXPECT_EQ(&LevelTable::Row(0), &LevelTable::Row(-1));
}

TEST(LevelTable, RowsAndDerivedCounts)
{
    // The rows below are filled in by position, so the member order must match their columns.
    struct Expect {
        int columns, bDrops, gor, light, wave, add, refill, target;
        int beginDrops, targetDrops, bonusBound;
    };
    // The last three columns follow from the others: 11 columns give 88 beginning drops (8 each)
    // and a bound of 66 (6 each). The target is a percentage rounded down: 52% of 80 is 41.6,
    // hence 41.
    const Expect rows[6] = {
        {11, 999, 999, 999, 1, 4, 1, 73, 88, 64, 66}, {10, 999, 20, 999, 2, 4, 1, 52, 80, 41, 60},
        {11, 999, 999, 20, 2, 4, 2, 45, 88, 39, 66},  {11, 30, 30, 30, 4, 4, 3, 18, 88, 15, 66},
        {10, 40, 20, 20, 3, 4, 2, 30, 80, 24, 60},    {10, 40, 20, 20, 2, 7, 2, 20, 80, 16, 60},
    };
    for (int i = 0; i < 6; ++i) {
        const LevelRow& r = LevelTable::Row(i);
        const Expect& e = rows[i];
        SCOPED_TRACE(testing::Message() << "level " << i + 1);
        EXPECT_EQ(e.columns, r.columns);
        EXPECT_EQ(e.bDrops, r.addDropsPeriod);
        EXPECT_EQ(e.gor, r.horizontalLightningPeriod);
        EXPECT_EQ(e.light, r.verticalLightningPeriod);
        EXPECT_EQ(e.wave, r.waveCycle);
        EXPECT_EQ(e.add, r.bonusDropsAdd);
        EXPECT_EQ(e.refill, r.rainbowRefill);
        EXPECT_EQ(e.target, r.targetPercent);
        EXPECT_EQ(1, r.absorbRows);
        EXPECT_EQ(e.beginDrops, r.BeginDrops());
        EXPECT_EQ(e.targetDrops, r.TargetDrops());
        EXPECT_EQ(e.bonusBound, r.BonusBound());
    }
}
