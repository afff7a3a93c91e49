#ifndef GAME_OBJECTS_OBJECTSETTINGS_H
#define GAME_OBJECTS_OBJECTSETTINGS_H

// "No position": ask for the default place of a tip bubble.
constexpr int kNoPosition = -999999;

#endif  // GAME_OBJECTS_OBJECTSETTINGS_H
