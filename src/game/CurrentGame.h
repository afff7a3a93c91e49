#ifndef GAME_CURRENTGAME_H
#define GAME_CURRENTGAME_H

#include "game/RunningGame.h"

// The game that is running, or null when none. The game sets it in its
// constructor and clears it in its destructor; nobody else writes it and
// nobody owns the object through it.
extern RunningGame* CurrentGame;

#endif // GAME_CURRENTGAME_H
