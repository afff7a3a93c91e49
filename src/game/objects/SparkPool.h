#ifndef GAME_OBJECTS_SPARKPOOL_H
#define GAME_OBJECTS_SPARKPOOL_H

#include <cstdint>
#include <memory>
#include <vector>

class LClip;
class LEngine;

// Short-lived sparks: frames of the small-balls strip that play six steps,
// drift upward and, when played backward, multiply into new bursts. The game
// owns one pool of 200 spark clips and hands it to the halos of its drops.
class SparkPool final {
public:
    struct Spark {
        uint32_t startTime;  // ms since start when the spark was fired; 0 when idle
        int colour;          // colour value: 2 × halo colour group
        bool keepTime;       // a child of a burst keeps its parent's start time
        int targetStep;      // the step at which the spark ends
        double vx, vy;       // pixels per tick
        // Owned; lent to the pool's window while flying.
        std::unique_ptr<LClip> clip;
    };

    // An empty pool, not created.
    SparkPool();
    // Destroys every clip (Clear).
    ~SparkPool();

    SparkPool(const SparkPool&) = delete;
    SparkPool& operator=(const SparkPool&) = delete;

    // Only when not yet created: clears, then makes count hidden spark clips.
    // The engine keeps the pointers of the sparks it shows; the pool keeps
    // ownership.
    void Create(LEngine* engine, int count);
    // Destroys all clips (removing those the engine still shows) and marks the
    // pool not created.
    void Clear();

    // Fires about n sparks of colour value c at (x, y). Unless keepTime, the
    // sparks get the game clock's time as their start time. Reverse sparks play
    // backward and burst again when they end.
    void Burst(int c, double x, double y, bool keepTime, bool reverse, int n);
    // Drifts every visible spark and ends those that left the top of the
    // window or reached their last step. Called once per game tick, after
    // the window moved and animated its clips.
    void Tick();
    // True while a spark flies (each Tick moves it).
    bool AnyFlying() const;

    bool IsCreated() const { return created_; }
    // Sparks now on screen.
    int ActiveCount() const;
    const std::vector<Spark>& Sparks() const { return sparks_; }

private:
    // The spark a burst takes: the first hidden one, or when all are busy the
    // last of the list.
    Spark* Acquire();
    void Release(Spark& s);

    LEngine* engine_;  // window of the spark clips; not owned
    bool created_;
    bool dirty_;                 // start times changed: sort before the next walk
    std::vector<Spark> sparks_;  // kept in ascending start time
};

#endif  // GAME_OBJECTS_SPARKPOOL_H
