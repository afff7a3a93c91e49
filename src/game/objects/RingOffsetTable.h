#ifndef GAME_OBJECTS_RINGOFFSETTABLE_H
#define GAME_OBJECTS_RINGOFFSETTABLE_H

#include <cstdint>

// Halo balls sit on rings around their drop. For each of the 36 angles (ten
// degrees apart) a row holds the (x, y) offset on four rings, in this order:
// radius 15, radius 10, radius 20, radius 3. Offsets are measured from the
// drop's top-left corner shifted by 12 px, with up to 5 px of jitter per value
// so that no two halos look alike.
constexpr int kRingAngles = 36;
constexpr int kRingColumns = 8;

enum RingIndex { kRing15 = 0, kRing10 = 1, kRing20 = 2, kRing3 = 3 };

// Fills the table anew. Draws one random number per value, row by row.
void FillRingOffsetTable();
// Fills the table unless it was filled before: the first game draws the
// offsets, and every later game of the process uses the same ones.
void FillRingOffsetTableOnce();

// The x and y offsets of a ring (RingIndex) at an angle 0 … 35.
int RingOffsetX(int angle, int ring);
int RingOffsetY(int angle, int ring);

#endif  // GAME_OBJECTS_RINGOFFSETTABLE_H
