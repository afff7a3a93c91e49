/*
 * Defines the global game pointer, null until a game sets it.
 */
#include "game/CurrentGame.h"

RunningGame* CurrentGame = nullptr;
