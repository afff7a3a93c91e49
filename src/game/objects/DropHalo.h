#ifndef GAME_OBJECTS_DROPHALO_H
#define GAME_OBJECTS_DROPHALO_H

#include <vector>

#include "game/model/GameCounter.h"
#include "game/objects/RainCurves.h"

class BallPool;
class LEngine;
class SparkPool;
struct HaloBall;

// What a halo needs of the drop it belongs to. GameDrop implements it.
class HaloDrop {
public:
    virtual ~HaloDrop() = default;
    // Colour 0 … 6 of the drop.
    virtual int HaloColour() const = 0;
    // The drop's field row: (drop y − 210) / 35.
    virtual int HaloRow() const = 0;
    // The drop picture's top-left point, window pixels.
    virtual void HaloTopLeft(double& x, double& y) const = 0;
};

// Number of halo balls for a drop in field row r: 8 − (r × 8) / 10, kept in
// 2 … 8 (8 in rows 0–1, 2 from row 8 down).
int HaloBallCount(int row);

// One spring update of a ball clip at (cx, cy) towards (tx, ty) with spring
// constant k and damping. Draws two random values. Returns true when the ball
// has settled: it is then placed exactly on the target; otherwise it moved
// by its new velocity.
bool HaloSpringStep(double& cx, double& cy, double tx, double ty, double& vx, double& vy, double k,
                    double damping);

// The halo of small coloured balls that floats around a drop on springs.
// The drop drives the state changes and ticks it with its position; ball
// records and clips are borrowed from the game's BallPool.
class DropHalo final {
public:
    enum HaloState {
        kInactive = 0,
        kStarted = 1,      // ring 15
        kSettled = 2,      // ring 15, softer spring: the drop is at rest
        kHoverBad = 3,     // ring 10
        kHoverOk = 4,      // ring 20, then ring 10 during the hover animation
        kSpin = 5,         // spins for 36 updates, then settles
        kTreeSparkle = 6,  // spins for 36 updates, then chains
        kChain = 7,        // on the tree
        kToRainbow = 8,    // flying into the rainbow band, bursting on arrival
        kFlight = 9        // jitters between rings while the drop flies
    };

    // A halo without balls in engine (the window of the drop; not owned).
    // Its balls come from balls and burst into sparks (both borrowed; they
    // must outlive the halo's use of them). Without a ball pool the halo
    // never has a ball; without a spark pool bursting balls just vanish.
    DropHalo(LEngine* engine, BallPool* balls, SparkPool* sparks);
    // Gives every ball back to the pool.
    ~DropHalo();

    DropHalo(const DropHalo&) = delete;
    DropHalo& operator=(const DropHalo&) = delete;

    // Only from state 0: state 1 with HaloBallCount(row) balls spread evenly
    // around the drop (all in front below 4 balls). The drop is borrowed and
    // must outlive the halo's use of it. (x, y) is the drop's position.
    void Start(double x, double y, HaloDrop* drop, int row);
    void Settle();
    void HoverBad(int length);
    void HoverOk(int length);
    void Spin();
    void TreeSparkle();
    // Nine balls in the drop's colour chain on the tree.
    void Chain();
    // Every ball flies to a random point of the band, at the height of its colour.
    void ToRainbow(const BandQuad& corners);
    void Flight();

    // Moves every ball to out (appended); this halo is left empty.
    void TakeBalls(std::vector<HaloBall*>& out);
    // Appends the balls of list (from a halo of the same pool) to this halo.
    void AddBalls(const std::vector<HaloBall*>& list);
    // Gives every ball back to the pool.
    void ReleaseAll();
    // Every ball bursts into sparks and goes back to the pool.
    void BurstAll();
    // ReleaseAll, forget the last position, update on the next tick.
    void Reset();

    // Per tick: the refill timer, arrival in the rainbow band, and the spring
    // step of every ball towards its ring point around (x, y), the drop's
    // top-left. step is the drop picture's current step.
    void Tick(int elapsedMs, double x, double y, int step);
    // Ms before Tick changes anything while the drop stands still: 0 while
    // a ball springs or flies, else the refill timer's signal.
    int MsUntilDue() const;

    int State() const { return state_; }
    // In state 8, 0 means every ball has reached the band.
    int BallCount() const { return static_cast<int>(balls_.size()); }
    const std::vector<HaloBall*>& Balls() const { return balls_; }
    HaloDrop* Drop() const { return drop_; }
    double Stiffness() const { return stiffness_; }
    double Damping() const { return damping_; }
    bool NeedsUpdate() const { return needsUpdate_; }

private:
    // Adds a ball at angle a (−1: random); in front of the drop when inFront.
    void AddBall(int a, bool inFront);
    // Picks the ball's colour group from the drop's colour and shows it at
    // the drop's top-left + (20, 20).
    void ColourBall(HaloBall& b);
    void RemoveRandomBall();
    void SetSpring(double k, double damping);
    // Enters state s unless the halo is inactive or already in s.
    bool Enter(int s);
    void BurstBall(HaloBall& b);
    // Hands a ball back to the pool it came from.
    void GiveBack(HaloBall& b);
    // The steps of Tick.
    void RefillStep(int elapsedMs);
    void LandArrivedBalls();
    int BallRing(HaloBall& b, int step, int colour);

    LEngine* engine_;   // window of the drop's clips; not owned
    bool needsUpdate_;  // some ball has not settled yet
    int state_;
    std::vector<HaloBall*> balls_;  // borrowed from pool_
    double lastX_, lastY_;          // drop position at the last update
    int param_;                     // hover animation length (states 3, 4)
    double stiffness_;              // spring constant k
    double damping_;
    GameCounter refillTimer_;  // repeating, random period
    int counter_;              // updates so far in the spinning states
    HaloDrop* drop_;           // the owning drop; not owned
    BallPool* pool_;           // where balls come from; not owned, may be null
    SparkPool* sparks_;        // where balls burst; not owned, may be null
};

#endif  // GAME_OBJECTS_DROPHALO_H
