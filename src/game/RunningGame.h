#ifndef GAME_RUNNINGGAME_H
#define GAME_RUNNINGGAME_H

class Tips;

// What the field, the tree and the tips need of the game that is running:
// its tips and whether the auto-play demonstration is on. Game implements it;
// the objects reach it through CurrentGame (game/CurrentGame.h) and do
// nothing of that kind while no game runs.
class RunningGame {
public:
    virtual ~RunningGame() = default;

    // The game's tips; the game keeps ownership. May be null.
    virtual Tips* GetTips() = 0;
    // True while the auto-play demonstration runs.
    virtual bool IsDemo() const = 0;
};

#endif // GAME_RUNNINGGAME_H
