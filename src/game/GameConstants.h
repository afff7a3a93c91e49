#ifndef GAME_GAMECONSTANTS_H
#define GAME_GAMECONSTANTS_H

// Figures of the game shared by several of its objects, each in one place.

// The play area left of the tree, window pixels: the drop field is centred in
// its width (from x 0), tip bubbles are kept inside it (from x 15).
constexpr int kPlayAreaLeft = 15;
constexpr int kPlayAreaWidth = 570;
constexpr int kPlayAreaHeight = 600;

// The drop field: ten rows of 45 × 35 pixel cells, row 0 at y 210.
constexpr int kFieldRows = 10;
constexpr int kFieldTop = 210;
constexpr int kCellWidth = 45;
constexpr int kCellHeight = 35;

// The game's sound effects (SoundId of content/SoundTable.h) play on the first
// free channel (mode 2 of the sound service), so that they overlap.
constexpr int kSoundAnyChannel = 2;

// Depth of the keyboard focus ring around a drop or the cloud: in front of
// the field, the cloud and the frame, behind the tips and the pause text.
constexpr int kKeyFocusDepth = -1000;

#endif  // GAME_GAMECONSTANTS_H
