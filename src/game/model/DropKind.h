#ifndef GAME_MODEL_DROPKIND_H
#define GAME_MODEL_DROPKIND_H

// What a drop is: one of the seven rainbow colours or a bonus. Saved games
// store these numbers for every cell of the field and slot of the tree.
namespace DropKind {

constexpr int kColours = 7;           // colours 0 … 6, red to violet
constexpr int kAnyColour = -1;        // asked of the field: any colour it draws
constexpr int kBonusVertical = 8;     // vertical lightning: strikes a column
constexpr int kBonusAddDrops = 9;     // a shower: more drops from the cloud
constexpr int kBonusHorizontal = 10;  // horizontal lightning: the bottom row is absorbed

}  // namespace DropKind

// The tree's free ends, as the tree answers and the rules ask: a colour
// 0 … 6, -1 for no end on that side, or one of these for both ends.
namespace TreeEnd {

constexpr int kEmpty = -1000000;  // an empty tree: any colour may start the run
constexpr int kFull = -1000001;   // the run is complete

}  // namespace TreeEnd

#endif  // GAME_MODEL_DROPKIND_H
