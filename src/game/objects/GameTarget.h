#ifndef GAME_OBJECTS_GAMETARGET_H
#define GAME_OBJECTS_GAMETARGET_H

#include <memory>
#include <string>
#include <vector>

#include "content/SoundTable.h"
#include "game/model/DropKind.h"

class SaveReader;
class SaveWriter;

class GameDrop;
class LEngine;
class RunningGame;
class TargetMarker;
class Tips;
struct HaloBall;

// The tree at the right edge of the play area: seven slots, one per drop
// colour from top (0) to bottom (6). A drop may only join at either end of
// the run of colours already collected, so the run is never broken. A
// marker pulses on every slot that may take a drop. When all seven are on
// the tree they fly to the rainbow point, the markers fly back to their
// slots and the halo balls of the seven drops wait for the game to take them.
//
// The game owns the tree; the tree owns the drops on its slots and its
// markers. It shows its tips in the tips of the game it is given.
class GameTarget final {
public:
    enum TreeState {
        kLanding = 0,  // a drop was accepted or the tree loaded: waits for arrival
        kIdle = 1,
        kBorn = 2,        // right after a reset
        kCollecting = 3,  // the seven drops fly to the rainbow point
        kReturning = 4    // the markers fly back
    };

    static constexpr int kSlots = 7;
    static constexpr int kTreeEmpty = TreeEnd::kEmpty;  // any colour may start the run
    static constexpr int kTreeFull = TreeEnd::kFull;    // the run is complete
    static constexpr int kRainbowX = 560;
    static constexpr int kRainbowY = 330;
    static constexpr int kDropDepth = -10;                   // drops on their way to the rainbow point
    static constexpr int kSoundRainbow = kSoundCommonDrops;  // the seven go to the rainbow
    static constexpr double kCollectSpeed = 0.0001;          // times the distance, per 30 ms
    static constexpr double kReturnSpeed = 0.00002;
    static constexpr double kHiddenBoost = 1.0;  // moves end at once when hidden

    // engine (borrowed; it must outlive the tree) shows the clips of the
    // markers and the drops. game (borrowed, may be null: no tips) is the
    // running game, also handed to the drops the tree makes. State Landing,
    // no slots, no markers.
    GameTarget(LEngine* engine, bool visible, RunningGame* game = nullptr);
    ~GameTarget();

    GameTarget(const GameTarget&) = delete;
    GameTarget& operator=(const GameTarget&) = delete;

    // Clear, Reset, state Born (a new game object or a new level).
    void ResetAll();
    // Destroys the slot drops and the markers and forgets the collected balls.
    void Clear();
    // Clear, then seven empty slots and seven new markers being born: Born.
    void Reset();

    // The ends of the run where a drop may join: the empty slot just above
    // the run (left) and just below it (right), -1 where the run reaches
    // slot 0 or slot 6; both kTreeEmpty on an empty tree and both kTreeFull
    // on a full one.
    void FreeEnds(int& left, int& right) const;
    // The tree is empty or the drop's colour is one of the free ends (a
    // bonus drop is "acceptable" on an empty tree; Accept still refuses it).
    bool CanAccept(const GameDrop& drop) const;
    // Takes the drop into its slot and starts its flight there (Landing).
    // False, and the caller keeps the drop, when it is refused; on true the
    // tree owns the drop and drop is left null.
    bool Accept(std::unique_ptr<GameDrop>& drop);
    bool IsFull() const;
    // No slot drop is still flying to the tree.
    bool AllArrived() const;
    bool IsCollecting() const { return state_ == kCollecting; }

    // Sets every marker from the free ends and may ask for tip 1 at the
    // marker a drop fits (force skips the tips' limits).
    void UpdateHighlights(bool showTip, bool force);
    // UpdateHighlights(true, force) while Landing or Idle.
    void ShowHint(bool force);
    // The seven drops go to the rainbow point: Collecting, sound 12.
    void SendToRainbow();
    // Appends the collected halo balls to out (the tree keeps its list).
    void TakeCollectedBalls(std::vector<HaloBall*>& out) const;
    // The pointer over a resting slot drop makes it sparkle.
    void OnMouseMove(int x, int y);
    void FadeMarkers();
    // Every slot drop rises into the rainbow band (a won level).
    void SendDropsToRainbow();
    void SetVisible(bool v);
    // State machine, then markers, then slot drops.
    void Tick(int elapsedMs);
    // Ms before Tick (and the pointer resting at (pointerX, pointerY))
    // changes the tree: 0 unless it is idle, with its markers pulsing or
    // off and no resting drop under the pointer; else its drops' MsUntilDue.
    int MsUntilDue(int pointerX, int pointerY) const;

    // One boolean per slot under prefix + "GameTarget.DropNumber<i>".
    void Save(SaveWriter& writer, const std::string& prefix) const;
    // The same keys for a tree with no drop.
    static void SaveEmpty(SaveWriter& writer, const std::string& prefix);
    // Rebuilds the tree from those booleans. False when a key is missing;
    // the slots read before it keep their drops.
    bool Load(SaveReader& reader, const std::string& prefix);

    // Slot position; (-1000, -1000) outside 0 ... 6.
    static void SlotPosition(int slot, int& x, int& y);

    int State() const { return state_; }
    bool Visible() const { return visible_; }
    // The drop in slot i (owned by the tree), or null.
    GameDrop* SlotDrop(int i) const;
    // Marker i (owned by the tree), or null.
    TargetMarker* Marker(int i) const;
    int SlotCount() const { return static_cast<int>(slots_.size()); }
    const std::vector<HaloBall*>& CollectedBalls() const { return collected_; }

private:
    void EnterCollecting();
    void EnterReturning();
    // Asks the running game's tips for tip 1 at marker i.
    void RequestTreeTip(int i, bool showTip, bool force);
    static int DistanceToRainbow(int slot);
    // The running game's tips, or null.
    Tips* RunningTips() const;

    LEngine* engine_;    // not owned
    RunningGame* game_;  // not owned; may be null
    bool visible_;
    int state_;
    std::vector<std::unique_ptr<GameDrop>> slots_;        // owned; null = empty
    std::vector<std::unique_ptr<TargetMarker>> markers_;  // owned
    std::vector<HaloBall*> collected_;  // borrowed from the ball pool until the game takes them
};

#endif  // GAME_OBJECTS_GAMETARGET_H
