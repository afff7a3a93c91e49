/*
 * Holds the level design as constant rows and derives the drop counts and field position from
 * them. Row passes its index through ClampIndex, so a level past the last one gets the last row.
 */
#include "game/rules/LevelTable.h"

namespace {

// Level number = row index + 1.
// clang-format off
const LevelRow kRows[] = {
    // 0 col 2  bDrops gor light wave add refill 9 target 11 12 13 absorb
    { 0, 11, 10, 999, 999, 999, 1, 4, 1, 5, 73, 100, 5, 5, 1 },
    { 0, 10, 10, 999,  20, 999, 2, 4, 1, 5, 52, 100, 5, 5, 1 },
    { 0, 11, 10, 999, 999,  20, 2, 4, 2, 5, 45, 100, 5, 5, 1 },
    { 0, 11, 10,  30,  30,  30, 4, 4, 3, 5, 18, 100, 5, 5, 1 },
    { 0, 10, 10,  40,  20,  20, 3, 4, 2, 5, 30, 100, 5, 5, 1 },
    { 0, 10, 10,  40,  20,  20, 2, 7, 2, 5, 20, 100, 5, 5, 1 },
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

// With 11 columns this is 88 - 22 = 66, the same bound NextDropKind works out for itself.
int LevelRow::BonusBound() const
{
    return BeginDrops() - 2 * columns;
}

// Integer division drops half a pixel for an odd number of columns: 11 give (570 - 495) / 2 = 37.
int LevelRow::OriginX() const
{
    return (kPlayAreaWidth - kCellWidth * columns) / 2;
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
