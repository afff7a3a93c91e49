#ifndef TESTS_GAME_FIELDTESTSUPPORT_H
#define TESTS_GAME_FIELDTESTSUPPORT_H

#include "game/RunningGame.h"

class BallPool;
class GameField;
class LEngine;
class Tips;

// The window shared by the drop and field tests: an 800 × 600 root window on
// the dummy video driver, showing pictures from the generated data, and one
// pool of halo balls shown in it (600 balls, as a game has).
namespace fieldtest {

LEngine* Window();
BallPool* Balls();

// A running game that only lends the halo balls: drops made with it carry
// their halos as in play and show no tips.
RunningGame* BallsOnly();

// A running game as the field sees it: tree ends set by the test, a count of
// tree hints, and real tips shown in the shared window.
class FakeGame final : public RunningGame {
public:
    FakeGame();
    ~FakeGame() override;
    Tips* GetTips() override { return tips; }
    bool IsDemo() const override { return false; }
    BallPool* HaloBalls() override { return Balls(); }
    void TreeFreeEnds(int& l, int& u) const override
    {
        l = lower;
        u = upper;
    }
    void ShowTreeHint(bool force) override
    {
        ++treeHints;
        lastHintForced = force;
    }

    int lower = kTreeEmpty;
    int upper = kTreeEmpty;
    int treeHints = 0;
    bool lastHintForced = false;
    Tips* tips = nullptr;  // owned
};

// One tick as the game runs it: the window moves and animates its clips,
// then the field ticks its drops.
void Step(GameField& field, int ms);

}  // namespace fieldtest

#endif
