/*
 * Holds one constant row of numbers per level and derives from it the drop counts of the first
 * filling. Rows are reached through a clamped index, and the reference handed out points into
 * static storage, so it stays valid for the whole run.
 */
#include "content/LevelTable.h"

namespace {

// Level number = row index + 1.
// clang-format off
const LevelRow kRows[] = {
    // col  add  horiz vert wave bonus refill target absorb
    { 11,  999,  999,  999,  1,   4,    1,     73,    1 },
    { 10,  999,   20,  999,  2,   4,    1,     52,    1 },
    { 11,  999,  999,   20,  2,   4,    2,     45,    1 },
    { 11,   30,   30,   30,  4,   4,    3,     18,    1 },
    { 10,   40,   20,   20,  3,   4,    2,     30,    1 },
    { 10,   40,   20,   20,  2,   7,    2,     20,    1 },
};
// clang-format on

constexpr int kLevelCount = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));

}  // namespace

int LevelRow::BeginDrops() const
{
    return columns * kFirstFillRows;
}

int LevelRow::TargetDrops() const
{
    return static_cast<int>(targetPercent * kFirstFillRows * columns / 100.0);
}

int LevelRow::BonusBound() const
{
    // With 11 columns this gives 88 - 22 = 66, with 10 columns 80 - 20 = 60.
    return BeginDrops() - 2 * columns;
}

int LevelTable::Count()
{
    return kLevelCount;
}

int LevelTable::ClampIndex(int index)
{
    if (index >= kLevelCount)
        return kLevelCount - 1;
    if (index < 0)
        return 0;
    return index;
}

const LevelRow& LevelTable::Row(int index)
{
    return kRows[ClampIndex(index)];
}
