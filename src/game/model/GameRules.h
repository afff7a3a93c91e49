#ifndef GAME_MODEL_GAMERULES_H
#define GAME_MODEL_GAMERULES_H

#include <cstdint>
#include <functional>
#include <vector>

#include "content/LevelTable.h"
#include "game/model/DropKind.h"
#include "game/model/GameCounter.h"
#include "game/model/GameState.h"

class SaveReader;
class SaveWriter;
class RulesBoard;

// The rules of play without pictures: the state and where a finished state
// goes, the level and its row, the score, the share of the level cleared,
// the counters that pace the filling and the bonuses, and the values a saved
// game keeps. Game owns one, shows what it decides and tells it what the
// player and the clips did.
class GameRules {
public:
    // Timers, ms.
    static constexpr int kAddDropMs = 100;       // one new drop per period
    static constexpr int kRemovalMs = 250;       // a won level: one top drop rises per period
    static constexpr int kEndWaitMs = 30000;     // the end screens go on by themselves
    static constexpr int kPromptBlinkMs = 500;   // the click-on-the-cloud prompt
    static constexpr int kNoMovesWaitMs = 7000;  // the drops come by themselves
    static constexpr int kFirstOnTreeMs = 1000;

    // Drop kinds the rules hand to the field (DropKind): 0 … 6 are colours,
    // these three the bonuses, -1 any colour.
    static constexpr int kBonusVertical = DropKind::kBonusVertical;
    static constexpr int kBonusAddDrops = DropKind::kBonusAddDrops;
    static constexpr int kBonusHorizontal = DropKind::kBonusHorizontal;

    // The ten counters that are saved with the game, in the order of saving.
    static constexpr int kSavedCounters = 10;
    static const char* const kSavedCounterNames[kSavedCounters];

    // Where a finished state goes when the field or the tree decides it.
    enum Outcome {
        LOSE_LEVEL,     // the field is full: the level is lost
        RAINBOW,        // the tree is full: its colours go to the rainbow
        ONE_MORE_DROP,  // no top drop fits the tree: one drop of a colour it needs
        LEVEL_FIELD,    // level the columns, then check the moves
        FIRST_ON_TREE,  // the first filling landed: a short wait
        STRIKES_DONE    // a lost level's last strike landed
    };

    // State NONE, level 0, a new game needed.
    GameRules();

    // --- the state ---
    GameState State() const { return state_; }
    GameState ReturnState() const { return returnState_; }
    // A change of state (no check); the listener hears of it.
    void Enter(GameState s);
    // Enters a window state (WINDOW_OPEN or HELP) over the play, remembering
    // the state to go back to; a window over the other window or over the
    // level map keeps the state remembered before.
    void EnterOver(GameState window);
    // The window closed: back to the remembered state.
    void ReturnFromWindow() { Enter(returnState_); }
    // Called with (from, to) on every change of state.
    void SetStateListener(std::function<void(GameState, GameState)> listener)
    {
        listener_ = std::move(listener);
    }

    // --- the level flow ---
    int Level() const { return level_; }
    int Score() const { return score_; }
    int Percent() const { return percent_; }
    int BeginDrops() const { return beginDrops_; }
    bool NeedNewGame() const { return needNewGame_; }
    bool LostFlag() const { return lostFlag_; }
    // The row of the current level.
    const LevelRow& Row() const { return LevelTable::Row(level_); }
    // The level's target drop count: truncate(8 × targetPercent × columns / 100).
    int TargetDrops() const { return Row().TargetDrops(); }
    // A new game: level 0, no score (the state is the caller's).
    void NewGame();
    // Sets up the current level's values: the demonstration draws its level
    // (one draw), the index is clamped, the cloud's wave counters start, the
    // share cleared and the score go to 0.
    void StartLevel(bool demo);
    // The first filling begins: the adding and bonus counters start, the
    // level's drops are counted out; INITIAL_FILL.
    void StartInitialFill();
    // One level on; NEXT_LEVEL.
    void NextLevel();
    // A lost level: two levels back. True when that is before the first
    // level and a new game follows.
    bool StepBack();
    // A drop went to the tree: one point.
    void ScorePoint() { ++score_; }
    // A level restarts or a game is restored: not lost.
    void ClearLost() { lostFlag_ = false; }
    // The level is lost (the caller entered PRE_END_LEVEL_BAD): every column
    // is struck once, in an order drawn now (one draw per column but the first).
    void PlanStrikes(int columns);
    // The next column to strike; false when every column has been struck.
    bool NextStrike(int& column);
    // The level is won: PRE_END_LEVEL_GOOD, the top drops start to rise.
    void WinLevel();
    // True when the next top drop of a won level rises.
    bool StepRemoval(int ms) { return removal_.Step(ms); }
    // The won or lost end screen; it waits kEndWaitMs.
    void EnterEndScreen(bool won);
    bool StepEndWait(int ms) { return endWait_.Step(ms); }
    // The level is won once the share cleared is over 99 (and not yet shown).
    bool HasWon() const { return state_ != GameState::END_LEVEL_GOOD && percent_ > 99; }

    // The share of the level cleared for `drops` on the field, in percent
    // of the way from BeginDrops to TargetDrops (clamped to 0 … 100). Returns
    // the change: 1 up, -1 down, 0 none.
    int UpdatePercent(int drops);

    // --- adding drops ---
    // A wave of n drops from the cloud starts.
    void StartAddWave(int n);
    // The drops one cloud click brings: every second click the wave grows by
    // one, up to the level's waveCycle, then starts again from one.
    int DropsPerCloudClick();
    // True when the next drop of the wave is due.
    bool StepAddTimer(int ms) { return addDrop_.Step(ms); }
    // Every drop of the wave has been added.
    bool WaveDone() const { return numberAddDrop_.IsStopped(); }
    // The kind of the next drop: in ADD_ONE_DROP a free-end colour; in the
    // first filling (but its last two rows) a bonus when its period is due;
    // at the start of a wave a free-end colour while no top drop fits the
    // tree; else -1 (any colour).
    int NextDropKind(int columns, RulesBoard& board);
    // The field took the drop.
    void DropAdded() { numberAddDrop_.Step(1); }
    // A colour from the tree's free ends by the two-way draw (one draw): an
    // end of -1 stands for the other one.
    static int DrawFreeEnd(int lower, int upper);

    // --- decisions ---
    // The moves are checked (bonus drops on top have flown): PLAYER_TURN when
    // a top drop fits the tree, else NO_MOVES with its counters. True when
    // NO_MOVES was entered now (the prompt shows).
    bool CheckMoves(RulesBoard& board);
    bool StepPromptBlink(int ms) { return cloudBlink_.Step(ms); }
    bool StepCloudWait(int ms) { return cloudWait_.Step(ms); }
    // The first filling landed: WAIT_FIRST_ON_TREE (1 ms when not animated).
    void EnterWaitFirstOnTree(bool animated);
    bool StepWaitFirstOnTree(int ms) { return waitFirstOnTree_.Step(ms); }
    // Where a wave of the four adding states goes once it has landed.
    Outcome AfterWave(RulesBoard& board) const;
    // Where a lightning or a drop sent to the tree goes once it has landed.
    Outcome AfterStrike(const RulesBoard& board) const;

    // --- closing and saving ---
    // A state a restored game can go on from: not NONE, not a window state
    // (the state a window returns to is not saved), not an unknown number.
    static bool IsResumableState(int s);
    // The closing handshake's answer. A level that is over is ready at once:
    // its save holds what the end screens lead to (SaveOutcomeValues).
    bool IsReadyToClose(bool demo, bool exiting);
    // The level is over: its end screens, the drops leaving a won field, or
    // the lightning of a lost one.
    bool IsLevelOver() const;
    // The level is lost: its end screens or its lightning.
    bool IsLevelLost() const;
    // Before saving: a game asked to start over is finished.
    void MarkFinishedForSave();
    // The rules' values and saved counters under prefix, in the order of the file.
    void SaveValues(SaveWriter& writer, const char* prefix) const;
    // The same keys for a level that is over, as clicking through its end
    // screens leaves the game: the next level after a win, one level back
    // after a loss, each waiting for its level map (NEXT_LEVEL, no score
    // yet); a loss on the first level is a finished game. The level index
    // of that outcome is returned (the field's width comes from it).
    int SaveOutcomeValues(SaveWriter& writer, const char* prefix) const;
    // Reads them back, checks them and enters the state read; stops before
    // the counters when the saved game is finished (nothing more of it is
    // restored).
    void LoadValues(SaveReader& reader, const char* prefix);
    // Saved counter i (0 … 9, kSavedCounterNames order; others give 0).
    const GameCounter& SavedCounter(int i) const;

private:
    static GameCounter GameRules::*const kSavedCounterMembers[kSavedCounters];

    GameState state_ = GameState::NONE;
    GameState returnState_ = GameState::NONE;
    int32_t level_ = 0;
    bool needNewGame_ = true;
    int32_t percent_ = 0;
    int32_t beginDrops_ = 0;
    int32_t score_ = 0;
    bool lostFlag_ = false;
    std::vector<int> strikeColumns_;  // columns still to strike in a lost level
    std::function<void(GameState, GameState)> listener_;

    // The first ten are saved (kSavedCounterNames order).
    GameCounter addDropWave_;        // "CounterAddDropWave"
    GameCounter addDropWaveNumber_;  // "CounterAddDropWaveNumber"
    GameCounter addDrop_;            // "CounterAddDrop"
    GameCounter addBonusLight_;      // "CounterAddBonusLight"
    GameCounter addBonusLightGor_;   // "CounterAddBonusLightGor"
    GameCounter addBonusDrops_;      // "CounterAddBonusDrops"
    GameCounter numberAddDrop_;      // "CounterNumberAddDrop"
    GameCounter cloudBlink_;         // "CounterClickOnCloudBlink"
    GameCounter cloudWait_;          // "CounterClickOnCloudWait"
    GameCounter waitFirstOnTree_;    // "CounterWaitFirstOnTree"
    GameCounter removal_;            // a won level: the next top drop rises
    GameCounter endWait_;            // the end screens
};

#endif  // GAME_MODEL_GAMERULES_H
