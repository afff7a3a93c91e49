#ifndef GAME_MODEL_AUTOSAVECLOCK_H
#define GAME_MODEL_AUTOSAVECLOCK_H

// When a game in progress is saved while it is played, so that a crash, a
// kill or a power cut loses at most the last minute: at the end of every
// level (its outcome), at the first quiet turn of every level, and after
// every minute of play at the next quiet turn. A quiet turn is the player's
// turn with nothing on its way (no drop, bonus or rainbow spark moving), the
// only moment a save holds a state the game can go on from as it was.
class AutoSaveClock final {
public:
    static constexpr int kPeriodMs = 60000;  // play time between two saves

    // Off: Step never asks for a save.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

    // A level was set up: the first quiet turn saves.
    void LevelStarted();
    // A level was won or lost: the next Step saves at once.
    void LevelEnded();
    // A save was written (by any path): the minute starts again.
    void Saved();

    // One tick of ms of play; quiet: see above. True when a save is due now
    // (the caller saves and calls Saved).
    bool Step(int ms, bool quiet);
    // Ms of play before Step asks for a save, were every turn until then as
    // quiet as now (0: at the next step); INT_MAX when it never would.
    int MsUntilSave(bool quiet) const;

private:
    bool enabled_ = true;
    bool startPending_ = false;
    bool endPending_ = false;
    int sinceSaveMs_ = 0;
};

#endif
