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

// "No position": ask for the default place of a tip bubble.
constexpr int kNoPosition           = -999999;

#endif // GAME_OBJECTS_OBJECTSETTINGS_H
