// The game's levels: the design numbers of each, read by the rules of play.
#ifndef CONTENT_LEVELTABLE_H
#define CONTENT_LEVELTABLE_H

// Rows of drops the first filling of every level brings (the field's ten
// rows less two, which stay free for the drops to fall into).
constexpr int kFirstFillRows = 8;

// One level's design numbers. The design's table has five more columns,
// each with one value in every row and never read; they are not kept.
struct LevelRow {
    int columns;                    // width of the drop field
    int addDropsPeriod;             // drops born in the first filling per add-drops bonus (kind 9)
    int horizontalLightningPeriod;  // ... per horizontal-lightning bonus (kind 10)
    int verticalLightningPeriod;    // ... per vertical-lightning bonus (kind 8)
    int waveCycle;                  // longest run of drops one cloud click brings
    int bonusDropsAdd;              // drops an add-drops bonus brings
    int rainbowRefill;              // drops added after each finished rainbow segment
    int targetPercent;              // drops that may remain to win, in percent of BeginDrops
    int absorbRows;                 // rows the land absorbs on a horizontal lightning

    // Drops the first filling brings: columns × kFirstFillRows.
    int BeginDrops() const;
    // Drops that may remain for the level to be won; computed in floating
    // point and truncated, so level 4 gives 18 × 88 / 100 = 15.84 → 15.
    int TargetDrops() const;
    // Drops of the first filling that may still become bonus drops: the
    // last two rows' worth are never bonuses.
    int BonusBound() const;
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

#endif  // CONTENT_LEVELTABLE_H
