#ifndef GAME_OBJECTS_TARGETMARKER_H
#define GAME_OBJECTS_TARGETMARKER_H

#include <memory>

class LClip;
class LEngine;

// The small pulsating cloud on one slot of the tree: it is born, pulses
// while a drop of its colour may be placed there, is off or fades out
// otherwise, shrinks away when the seven drops leave for the rainbow and
// flies back from the rainbow point growing as it goes.
class TargetMarker final {
public:
    enum MarkerState { kNone = 0, kBirth = 1, kPulse = 2, kOff = 3, kCollect = 4, kFadeOut = 5, kReturn = 6 };

    static constexpr int kDepth = -9;
    static constexpr int kPeriodMs = 200;
    static constexpr int kCollectMs = 40;
    static constexpr char kPulseScript[] = "7,6,5,4,5,6";
    static constexpr char kCollectScript[] = "7,6,5,4,3,2,1,0,s0";
    static constexpr char kFadeScript[] = "7,6,5,4,3,2,1,0,i,s0";  // stops once hidden

    // A marker without picture in engine (borrowed; it must outlive the marker).
    explicit TargetMarker(LEngine* engine);
    // Takes the clip out of the window and destroys it.
    ~TargetMarker();

    TargetMarker(const TargetMarker&) = delete;
    TargetMarker& operator=(const TargetMarker&) = delete;

    // Replaces any picture by clip 202 + slot at (x, y), depth -9, in the
    // window, shown as visible says, and starts Birth unless already in it.
    void Setup(int slot, int x, int y, bool visible);
    void Pulse();
    // Stands still on its last frame.
    void Off();
    // Shrinks quickly, then hides: None.
    void Collect();
    // Shrinks and hides (the slot holds a drop).
    void FadeOut();
    // Flies to (x, y) at speed, growing as it nears the target.
    void Return(int x, int y, double speed);
    void SetPosition(int x, int y);
    void SetVisible(bool v);
    int CentreX() const;
    int CentreY() const;
    // The clip has waypoints left.
    bool IsMoving() const;
    // Birth ends in Pulse, Collect in None; Return's frame follows the flight.
    void Tick(int elapsedMs);

    int State() const { return state_; }
    int HomeX() const { return homeX_; }
    int HomeY() const { return homeY_; }
    // The marker's clip (owned by the marker), or null.
    LClip* Clip() const { return clip_.get(); }

private:
    // Period, script, step 0, playing.
    void Play(int periodMs, const char* script);
    bool AtLastStep() const;
    void RemoveClip();

    LEngine* engine_;              // not owned
    std::unique_ptr<LClip> clip_;  // owned; lent to engine_'s draw list
    int targetX_, targetY_;
    int startY_;  // clip y when the Return flight began
    int homeX_, homeY_;
    bool visible_;
    int state_;
};

#endif  // GAME_OBJECTS_TARGETMARKER_H
