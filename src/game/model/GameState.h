#ifndef GAME_MODEL_GAMESTATE_H
#define GAME_MODEL_GAMESTATE_H

#include <cstdint>

// The states of a game in play, shared by the model, the game screen that
// shows it and everything that asks which state the game is in.
// Saved games store these numbers ("iGameState"): never renumber a state;
// a new one takes a number not used yet.
enum class GameState : int32_t {
    NONE = 0,                     // just constructed
    CHECK_MOVES = 1,              // decide: bonus flights, player's turn or no moves
    LEVEL_MAP = 2,                // the level map is shown before the level starts
    WINDOW_OPEN = 3,              // the level map is shown over a game in progress
    NEW_GAME = 4,                 // a new game has been requested
    HELP = 8,                     // the help window is open
    LEVELLING = 10,               // neighbouring columns are being levelled
    LEVEL_START = 11,             // the level has been set up
    PRE_END_LEVEL_BAD = 12,       // lost: lightning strikes every column in turn
    PRE_END_LEVEL_GOOD = 13,      // won: the drops leave the field
    END_LEVEL_GOOD = 15,          // won end screen
    END_LEVEL_BAD = 16,           // lost end screen
    PLAYER_TURN = 17,             // waiting for the player
    NO_MOVES = 18,                // no drop can be moved; the cloud prompt blinks
    BONUS_FLIGHT = 19,            // bonus drops fly to the cloud
    DROP_TO_TREE = 20,            // a drop flies to the tree
    LIGHTNING_HORIZONTAL = 21,    // the bottom row is being absorbed
    LIGHTNING_VERTICAL = 24,      // a column is being destroyed
    NEXT_LEVEL = 25,              // the level index moved; the level map follows
    WAIT_FIRST_ON_TREE = 28,      // short pause after the first filling
    RAINBOW_SEGMENT = 29,         // the tree's colours go to the rainbow
    ADD_ONE_DROP = 30,            // one drop of a colour the tree needs
    INITIAL_FILL = 31,            // the first filling of the level
    ADD_DROPS = 32,               // drops from a cloud click, the no-moves wait or a bonus
    ADD_DROPS_AFTER_RAINBOW = 33  // rainbowRefill drops after a rainbow segment
};

// The number a saved game stores for s (and a log line shows).
constexpr int StateNumber(GameState s)
{
    return static_cast<int>(s);
}

#endif  // GAME_MODEL_GAMESTATE_H
