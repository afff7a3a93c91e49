#ifndef GAME_GAMECONSTANTS_H
#define GAME_GAMECONSTANTS_H

// Figures of the game shared by several of its objects, each in one place.

// The game's sound effects play on the first free channel (mode 2 of the
// sound service), so that they overlap.
constexpr int kSoundAnyChannel = 2;

#endif // GAME_GAMECONSTANTS_H
