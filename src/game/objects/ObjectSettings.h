#ifndef GAME_OBJECTS_OBJECTSETTINGS_H
#define GAME_OBJECTS_OBJECTSETTINGS_H

// Clip ids (rows of engine/ClipTable) the game objects create.
constexpr int kClipSmallBalls       = 141;  // halo balls and sparks: 84 frames, 14 colour groups of 6
constexpr int kClipRain             = 146;  // the rainbow arc, with its alpha mask kept
constexpr int kClipTipsArrowLeft    = 209;
constexpr int kClipTipsArrowRight   = 210;
constexpr int kClipTipsArrowUp      = 211;
constexpr int kClipTipsArrowDown    = 212;
constexpr int kClipTipsFont         = 213;
constexpr int kClipTipsBackground   = 214;

// Sounds the objects play (SoundId).
constexpr int kSoundTips            = 2;    // a tip bubble appears
constexpr int kSoundRemoveRain      = 13;   // the rainbow arc shrinks by one step

// Field geometry the halo reads a drop's row from.
constexpr int kFieldTop             = 210;  // y of row 0, pixels
constexpr int kCellHeight           = 35;   // pixels per row

// The play area bubbles are centred in: (15, 0, 570, 600).
constexpr int kPlayAreaLeft         = 15;
constexpr int kPlayAreaW            = 570;
constexpr int kPlayAreaH            = 600;

// "No position": ask for the default place of a tip bubble.
constexpr int kNoPosition           = -999999;

#endif // GAME_OBJECTS_OBJECTSETTINGS_H
