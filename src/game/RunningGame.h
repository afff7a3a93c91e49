#ifndef GAME_RUNNINGGAME_H
#define GAME_RUNNINGGAME_H

#include "game/model/DropKind.h"

class BallPool;
class SparkPool;
class Tips;

// What the field, the drops, the tree and the tips need of the game that is
// running: its tips, its halo balls, its spark pool and whether the auto-play
// demonstration is on. Game implements it and hands itself to the objects it creates; an
// object made without a game (tests, tools) does nothing of that kind.
class RunningGame {
public:
    // Free-end markers of the tree: any colour may start the run / the run
    // is complete.
    static constexpr int kTreeEmpty = TreeEnd::kEmpty;
    static constexpr int kTreeFull = TreeEnd::kFull;

    virtual ~RunningGame() = default;

    // The game's tips; the game keeps ownership. May be null.
    virtual Tips* GetTips() = 0;
    // True while the auto-play demonstration runs.
    virtual bool IsDemo() const = 0;
    // The pool the halos of the game's drops take their balls from; the game
    // keeps ownership. Null by default: the halos then have no balls.
    virtual BallPool* HaloBalls() { return nullptr; }
    // The sparks the halo balls burst into; the game keeps ownership. Null
    // by default: the balls then vanish without sparks.
    virtual SparkPool* HaloSparks() { return nullptr; }

    // --- what the field asks of the tree and the rainbow arc ---
    // (Defaults describe a game without tree and arc; Game overrides them.)

    // The tree's free ends (GameTarget::FreeEnds): both kTreeEmpty for an
    // empty tree, both kTreeFull for a full one, -1 for no end on that side.
    virtual void TreeFreeEnds(int& lower, int& upper) const
    {
        lower = kTreeEmpty;
        upper = kTreeEmpty;
    }
    // Shows the tree's own hint (GameTarget::ShowHint(force)): its pulsing
    // markers with tip 1. Nothing by default.
    virtual void ShowTreeHint(bool force) { (void)force; }
    // Middle of the rainbow band at window x, as GameRain::BandY(x, -1)
    // answers (in the arc picture's own coordinates). Without an arc: -1
    // (the caller then uses the band curves directly).
    virtual int RainBandMiddle(int x) const
    {
        (void)x;
        return -1;
    }
};

#endif  // GAME_RUNNINGGAME_H
