#ifndef GAME_OBJECTS_BALLPOOL_H
#define GAME_OBJECTS_BALLPOOL_H

#include <memory>
#include <vector>

class LClip;
class LEngine;

// One small ball of a drop's halo. The records live in the BallPool; a halo
// holds pointers to the records it uses.
struct HaloBall {
    int    layer   = -1;    // −1 in front of the drop, +1 behind it (depth layer − 10)
    int    angle   = 0;     // 0 … 35, row of RingOffsetTable (ten degrees per step)
    int    variant = 0;     // colour group 0 … 13 of the strip
    int    ring    = 0;     // 0 … 4; also added to the group's first frame
    double vx      = 0.0;   // velocity, pixels per update
    double vy      = 0.0;
    LClip* clip    = nullptr;  // owned by the pool; shown while a halo uses it
};

// The process-wide pool of halo ball clips, shared by all halos. The first
// halo creates it with 600 clips; a ball is in use exactly while its clip is
// visible, and then it is also in the engine's draw list.
class BallPool final {
public:
    // The one pool of the process.
    static BallPool& Instance();

    // Only when not yet created: destroys any hidden clips, then makes count
    // hidden, stopped ball clips. The engine is where acquired balls are shown.
    void Create(LEngine* engine, int count);
    // The first ball whose clip is hidden: the clip is shown, stopped and added
    // to the engine. Null when every ball is in use or the pool is not created.
    // The pool keeps ownership.
    HaloBall* Acquire();
    // Takes a ball's clip out of the engine's list (without destroying it) and
    // hides it, so that it can be acquired again.
    void Release(LClip* clip);

    // Destroys every record and clip (taking shown clips out of the engine's
    // list first) and marks the pool not created. For shutdown and for tests
    // that build a new window.
    void Destroy();

    bool IsCreated() const { return created_; }
    int Size() const { return static_cast<int>(balls_.size()); }
    // Balls now in use.
    int InUse() const;
    LEngine* Engine() const { return engine_; }

private:
    BallPool() = default;
    ~BallPool() = default;   // clips are left to the process exit; Destroy frees them
    BallPool(const BallPool&) = delete;
    BallPool& operator=(const BallPool&) = delete;

    LEngine* engine_  = nullptr;   // window of the first creator; not owned
    bool     created_ = false;
    std::vector<std::unique_ptr<HaloBall>> balls_;   // stable addresses for the halos
};

#endif // GAME_OBJECTS_BALLPOOL_H
