#ifndef GAME_MODEL_TIPID_H
#define GAME_MODEL_TIPID_H

// The tips the game asks for, by their row of the tips table
// (game/objects/Tips.cpp). A saved game keeps each row's counts under its
// number ("TipsNumber<id>"): never renumber a tip.
namespace TipId {

constexpr int kTree = 1;            // the tree's pulsing marker: put a drop of this colour here
constexpr int kMove = 2;            // this drop may go to the tree
constexpr int kRainbow = 3;         // the seven colours go to the rainbow
constexpr int kUpperLayer = 4;      // only the upper layer may be sent to the tree
constexpr int kVertical = 5;        // the vertical lightning bonus struck
constexpr int kHorizontal = 6;      // the horizontal lightning bonus absorbed the bottom row
constexpr int kAddDrops = 7;        // the shower bonus brings drops from the cloud
constexpr int kCloud = 8;           // clicking the cloud brings drops
constexpr int kScore = 9;           // the drops on the field (the panel's number)
constexpr int kTarget = 10;         // the level's target (the panel's number)
constexpr int kCovered = 11;        // a wrong click on a covered drop
constexpr int kMissingColour = 12;  // a wrong click on a drop whose colour the tree cannot take

}  // namespace TipId

#endif  // GAME_MODEL_TIPID_H
