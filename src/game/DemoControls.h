#ifndef GAME_DEMOCONTROLS_H
#define GAME_DEMOCONTROLS_H

#include "game/model/GameState.h"

// What the auto-play demonstration asks of the game it plays and the one
// thing it does to it: the state, where to click, and the click. Game
// implements it.
class DemoControls {
public:
    virtual ~DemoControls() = default;

    // The game's state.
    virtual GameState State() const = 0;
    // Normal play (false: fast-forward while closing).
    virtual bool IsAnimated() const = 0;
    // The click-to-continue text is up (on the end screens).
    virtual bool ContinueShown() const = 0;
    // Where the demonstration clicks to get drops: the cloud's centre.
    virtual void CloudPoint(int& x, int& y) const = 0;
    // Where it clicks to move a drop: the centre of a drop the tree takes
    // (the field's draw).
    virtual void MovablePoint(int& x, int& y) = 0;
    // A click in the game area, as the player's.
    virtual void OnClick(int x, int y) = 0;
};

#endif  // GAME_DEMOCONTROLS_H
