#ifndef GAME_GAMEDROP_H
#define GAME_GAMEDROP_H

#include <cstdint>
#include <memory>

#include "content/ClipId.h"
#include "game/model/DropKind.h"
#include "game/model/GameCounter.h"

class DropHalo;
class LClip;
class LEngine;
class RunningGame;

// One rain drop: its picture, an optional mist puff over it, its halo of
// small balls and a small state machine of its own. The field, the tree and
// the game share the class: the field creates drops and owns them while they
// lie in the grid, the tree owns the drops on its slots, the game owns the
// bonus drops flying to the cloud and the move-to-rain indicator.
//
// A drop's clips live in the engine window's draw list; the drop owns them
// and takes them out of the list when it releases or destroys them.
class GameDrop final {
public:
    // Drop states (`State()`).
    enum DropState : int32_t {
        NONE = 0,             // just constructed, no picture yet
        FALLING = 1,          // Spawn: falls from the cloud; the Born step follows the fall
        DEAD = 2,             // the owner deletes it
        DYING = 3,            // DieAfter: waits for its delay, then DEAD
        LANDING = 4,          // landing animation, then RESTING
        RESTING = 5,          // at rest; the idle timer brings a mist puff
        HOVER_BAD = 6,        // highlighted: may not be sent
        HOVER_OK = 7,         // highlighted: may be sent to the tree
        FLYING_TO_TREE = 10,  // FlyToTree: along the rainbow band to a slot
        SPARKLE = 11,         // move hint: until the halo is back at rest
        TREE_SPARKLE = 12,    // pointer over a tree drop: RESTING on the next tick
        TO_CLOUD = 13,        // FlyToCloud: a bonus rising and fading
        BONUS_ARRIVED = 14,   // the bonus reached the cloud; the game fires it
        TO_RAINBOW = 15,      // RiseToRainbow or the indicator: straight to the arc
        ABSORBING = 16,       // AbsorbAfter: waits, then sinks into the land
        FALL_ONE = 17,        // FallOneAfter: waits, then falls one cell
        MOVED = 18,           // MoveTo: moved sideways by levelling
        ABSORBED = 19,        // sunk; the field removes it
        HIDDEN = 24,          // not shown (the idle indicator)
        PATH = 25             // the halo travels into the band; the clips are parked
    };

    // Drop kinds besides the colours 0 ... 6.
    static constexpr int kColours = DropKind::kColours;
    static constexpr int kBonusVertical = DropKind::kBonusVertical;
    static constexpr int kBonusAddDrops = DropKind::kBonusAddDrops;
    static constexpr int kBonusHorizontal = DropKind::kBonusHorizontal;

    // Depths (larger is further back).
    static constexpr int kDepthDrop = -10;
    static constexpr int kDepthMist = -9;
    static constexpr int kDepthToCloud = -12;  // a bonus flying to the cloud is in front
    static constexpr int kDepthIndicator = -13;

    // Speeds (fractions of the window per 30 ms); 1.0 is added when the drop
    // is not visible so that every move ends at once.
    static constexpr double kFallSpeed = 0.03;
    static constexpr double kMoveSpeed = 0.01;        // MoveTo and FALL_ONE
    static constexpr double kRiseSpeed = 0.005;       // RiseToRainbow
    static constexpr double kTreeBandSpeed = 0.0225;  // first leg of FlyToTree
    static constexpr double kTreeSpeed = 0.045;       // the band and the slot
    static constexpr double kHiddenBoost = 1.0;

    // The parking place of hidden clips and "no centre".
    static constexpr int kParked = -1000;

    // An empty drop in engine (borrowed; it must outlive the drop) with no picture. visible is the
    // animated flag: false makes every move and animation finish at once. game (borrowed, may be
    // null) is the running game: a bonus shows its tip in the game's tips and the halo takes
    // its balls from the game's ball pool and bursts them into the game's sparks; without a
    // game there are no tips and no halo balls.
    GameDrop(LEngine* engine, bool visible, RunningGame* game = nullptr);
    // Releases both clips (taking them out of the window) and the halo's balls.
    ~GameDrop();

    GameDrop(const GameDrop&) = delete;
    GameDrop& operator=(const GameDrop&) = delete;

    // A new drop of kind at (x, startY) that falls to (x, targetY): FALLING.
    void Spawn(int kind, int x, int startY, int targetY, bool visible);
    // A drop put straight into place at rest (loading): bonus picture for a
    // kind above 6, RESTING at (x, y), the looping mist unless burst, idle
    // timer stopped; a visible colour drop starts its halo at its row, and
    // with burst the halo chains (as on a tree slot).
    void Place(int x, int y, int kind, bool burst);

    // Enters state s with its picture and halo mode. False (nothing changes)
    // when the state refuses the change: RESTING is not entered from DEAD,
    // TO_RAINBOW or PATH; HOVER_BAD and HOVER_OK not from DEAD, MOVED,
    // TO_RAINBOW, PATH or themselves.
    bool SetState(DropState s);
    // The per-tick transitions (FALLING → LANDING → RESTING, DYING → DEAD ...).
    void Advance();
    // One tick: timers, the step that follows a fall, the fade of a bonus,
    // the halo, then Advance.
    void Tick(int elapsedMs);
    // Ms before Tick changes anything: the idle timer and the halo of a
    // drop at rest, hidden or with the move hint's spinning halo; 0 in every
    // other state, which steps each tick.
    int MsUntilDue() const;

    // Start the delay timer and enter DYING / ABSORBING / FALL_ONE.
    void DieAfter(int delayMs);
    void AbsorbAfter(int delayMs);
    void FallOneAfter(int delayMs);

    // Moves sideways to (x, y) (levelling): MOVED, sound 1.
    void MoveTo(int x, int y);
    // Flies along the rainbow band to a tree slot at (x, y): FLYING_TO_TREE.
    void FlyToTree(int x, int y);
    // A bonus rises to (x, y), fading: TO_CLOUD, then BONUS_ARRIVED.
    void FlyToCloud(int x, int y, double speed);
    // Rises straight up into the drop's stripe of the arc, then its halo
    // travels the band: TO_RAINBOW, PATH, DEAD. False in DEAD, TO_RAINBOW, PATH.
    bool RiseToRainbow();
    // The move-to-rain indicator: shows picture clipId at (x, y) in front
    // and sends it to (targetX, targetY) at speed: TO_RAINBOW, then PATH.
    void LaunchToRainbow(int clipId, int x, int y, int targetX, int targetY, double speed);
    // Move hint: the halo spins; RESTING when it has settled again.
    void Sparkle();
    // Pointer over a drop on the tree: the halo spins into its chain.
    void TreeSparkle();

    // Replaces the mist clip by the vanishing mist at the same place and
    // hands it to the caller, who keeps it until its animation has ended and
    // then destroys it (it leaves the window as it goes). Null when the drop has
    // no mist.
    std::unique_ptr<LClip> DetachMist();

    // Queues one move of both clips to (x, y) at speed (plus 1.0 when not
    // visible), emptying the queues first; newDepth other than -999999
    // becomes the main clip's depth. Used by the tree.
    void QueueMove(double x, double y, double speed, int newDepth);

    // Shows the resting picture again when RESTING (after the covered flag changed).
    void RefreshPicture();
    // Restarts the mist at its first step when its animation has ended (the
    // pointer is over the drop).
    void RestartMist();

    // Shows or hides the animation: stores the flag for every later move and
    // animation.
    void SetAnimated(bool animated);
    // Shows or hides both clips (the tree when it is hidden).
    void ShowClips(bool show);

    // Clip centre, or (-1000, -1000) without a picture.
    void Centre(int& x, int& y) const;
    // Top-left of the picture (position minus anchor), or (-1000, -1000).
    void TopLeft(int& x, int& y) const;
    // The clip's position (its anchor point), truncated: a drop in the field
    // is placed with this point on its cell's top-left corner, a bonus drop
    // too (its picture is drawn around it). (-1000, -1000) without a picture.
    void Position(int& x, int& y) const;
    // Height of the drop's stripe of the rainbow band at window x.
    int BandY(int x) const;
    // The picture contains window point (x, y).
    bool HitTest(int x, int y) const;
    // The main clip still has moves queued.
    bool IsMoving() const;

    // Takes both clips out of the window and destroys them; resets the halo
    // (bursting its balls into sparks when withHalo).
    void Release(bool withHalo);

    int Kind() const { return kind_; }
    bool IsBonus() const { return kind_ >= kColours; }
    DropState State() const { return state_; }
    bool Covered() const { return covered_; }
    void SetCovered(bool c) { covered_ = c; }
    bool IsAnimated() const { return animated_; }
    int HeightIndex() const { return heightIndex_; }
    void SetHeightIndex(int h) { heightIndex_ = h; }
    int StartY() const { return startY_; }
    int TargetY() const { return targetY_; }
    int FadeStep() const { return fadeStep_; }
    int PictureBase() const { return pictureBase_; }
    // The drop's clips and halo; the drop keeps ownership.
    LClip* MainClip() const { return mainClip_.get(); }
    LClip* MistClip() const { return mistClip_.get(); }
    DropHalo* Halo() const { return halo_.get(); }
    LEngine* Engine() const { return engine_; }
    const GameCounter& DelayTimer() const { return delayTimer_; }
    const GameCounter& IdleTimer() const { return idleTimer_; }

    // The halo's view of the drop (colour, row, top-left).
    class HaloLink;

private:
    // Shows picture base (+ colour for base ≥ kClipDropBorn) as the main clip,
    // keeping position, depth and moves. A request for the shown base is ignored.
    void ShowPicture(int base);
    // The row the halo counts balls by: (y − 210) / 35.
    int Row() const;
    // Puts a new mist clip of id over the drop (replacing any mist).
    void NewMist(int id);
    void RemoveMist();
    void CentreMist();
    // Refreshes the resting picture (covered or not).
    void ShowRestPicture();
    double Boost(double speed) const { return animated_ ? speed : speed + kHiddenBoost; }
    int StepPeriod(int ms) const { return animated_ ? ms : 1; }
    bool AnimationAtEnd() const;
    void FollowFallStep();
    // The steps of Advance for the states that do more than change state.
    void AdvanceFalling();
    void AdvanceToRainbow();
    void AdvanceAbsorbing();
    void AdvanceFallOne();

    LEngine* engine_;    // not owned: the window showing the clips
    RunningGame* game_;  // not owned; may be null
    int32_t kind_;       // colour 0-6 or bonus 8-10
    DropState state_;
    bool covered_;                     // not the top drop of its column
    bool animated_;                    // the animated flag
    std::unique_ptr<LClip> mainClip_;  // owned, lent to engine_: the drop picture
    std::unique_ptr<LClip> mistClip_;  // owned, lent to engine_: mist overlay, or null
    int32_t pictureBase_;              // clip id base of the shown picture
    int32_t startY_;                   // start and end of the current fall or flight
    int32_t targetY_;
    int32_t fadeStep_;                // alpha lowered per tick on the way to the cloud
    int32_t heightIndex_;             // position in its column from the top (CountDrops)
    GameCounter delayTimer_;          // DYING, ABSORBING, FALL_ONE
    GameCounter idleTimer_;           // mist puff while RESTING
    bool delayDone_;                  // the delay of ABSORBING / FALL_ONE has elapsed
    bool actionStarted_;              // ABSORBING / FALL_ONE: the sinking or the fall has begun
    bool mistBorn_;                   // the mist clip is the appearing puff (129)
    std::unique_ptr<HaloLink> link_;  // owned; what the halo asks of the drop
    std::unique_ptr<DropHalo> halo_;  // owned
};

#endif  // GAME_GAMEDROP_H
