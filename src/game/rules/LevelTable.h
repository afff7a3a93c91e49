#ifndef GAME_RULES_LEVELTABLE_H
#define GAME_RULES_LEVELTABLE_H

#include <cstdint>

#include "game/GameConstants.h"  // the field geometry the level numbers are expressed in

constexpr int kFirstFillRows = 8;  // rows filled when a level starts (field height minus 2)

// One level's design numbers: fifteen columns, as they are laid out in the
// table. Columns marked "unused" hold the same value in every row and are never read.
struct LevelRow {
    int32_t unused0;           // 0
    int32_t columns;           // width of the drop field
    int32_t unused2;           // 10
    int32_t bonusDropsPeriod;  // drops born in the first filling per add-drops bonus (kind 9)
    int32_t lightGorPeriod;    // ... per horizontal-lightning bonus (kind 10)
    int32_t lightPeriod;       // ... per vertical-lightning bonus (kind 8)
    int32_t waveCycle;         // longest run of drops one cloud click brings
    int32_t bonusDropsAdd;     // drops an add-drops bonus brings
    int32_t rainbowRefill;     // drops added after each finished rainbow segment
    int32_t unused9;           // 5
    int32_t targetPercent;     // drops that may remain to win, in percent of BeginDrops
    int32_t unused11;          // 100
    int32_t unused12;          // 5
    int32_t unused13;          // 5
    int32_t absorbRows;        // rows the land absorbs on a horizontal lightning

    // Drops the first filling brings: columns × 8.
    int BeginDrops() const;
    // Drops that may remain for the level to be won; computed in floating
    // point and truncated, so level 4 gives 18 × 88 / 100 = 15.84 → 15.
    int TargetDrops() const;
    // Drops of the first filling that may still become bonus drops: the
    // last two rows' worth are never bonuses.
    int BonusBound() const;
    // Left edge of the field in window pixels: (570 − 45 × columns) / 2.
    int OriginX() const;
};

// The compiled-in level design. Rows past the sixth level are not kept:
// the game clamps the level index before it reads a row.
class LevelTable final {
public:
    // Number of levels (6).
    static int Count();
    // The row of a zero-based level index; an index outside 0 … Count() − 1
    // is clamped first, so a caller can never read past the table.
    static const LevelRow& Row(int index);
    // The level-start rule: an index not below Count() becomes Count() − 1,
    // a negative one becomes 0.
    static int ClampIndex(int index);
};

#endif  // GAME_RULES_LEVELTABLE_H
