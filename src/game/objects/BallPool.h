#ifndef GAME_OBJECTS_BALLPOOL_H
#define GAME_OBJECTS_BALLPOOL_H

#include <memory>
#include <vector>

class LClip;
class LEngine;

// One small ball of a drop's halo. The records live in the BallPool; a halo
// holds pointers to the records it uses.
struct HaloBall {
    int layer = -1;   // −1 in front of the drop, +1 behind it (depth layer − 10)
    int angle = 0;    // 0 … 35, row of RingOffsetTable (ten degrees per step)
    int variant = 0;  // colour group 0 … 13 of the strip
    int ring = 0;     // 0 … 4; also added to the group's first frame
    double vx = 0.0;  // velocity, pixels per update
    double vy = 0.0;
    std::unique_ptr<LClip> clip;  // owned; lent to the pool's window while a halo uses it
};

// The halo ball clips shared by every halo of one game. The game owns the
// pool and hands it to its drops; balls move between halos (from the tree's
// drops to the rainbow spark) but never leave the pool. A ball is in use
// exactly while its clip is visible, and then it is also in the engine's
// draw list.
class BallPool final {
public:
    static constexpr int kBalls = 600;  // the halos of a game never need more

    // count hidden, stopped ball clips. The engine (borrowed; it must outlive
    // the pool) is where acquired balls are shown.
    BallPool(LEngine* engine, int count);
    // Destroys every record and clip, taking shown clips out of the engine's
    // list first. Every halo using the pool must be gone or empty by then.
    ~BallPool();

    BallPool(const BallPool&) = delete;
    BallPool& operator=(const BallPool&) = delete;

    // The first ball whose clip is hidden: the clip is shown, stopped and added
    // to the engine. Null when every ball is in use. The pool keeps ownership.
    HaloBall* Acquire();
    // Takes a ball's clip out of the engine's list (without destroying it) and
    // hides it, so that it can be acquired again.
    void Release(LClip* clip);

    int Size() const { return static_cast<int>(balls_.size()); }
    // Balls now in use.
    int InUse() const;
    LEngine* Engine() const { return engine_; }

private:
    LEngine* engine_;                               // not owned
    std::vector<std::unique_ptr<HaloBall>> balls_;  // stable addresses for the halos
};

#endif  // GAME_OBJECTS_BALLPOOL_H
