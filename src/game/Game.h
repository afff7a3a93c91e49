#ifndef GAME_GAME_H
#define GAME_GAME_H

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "game/KeyFocus.h"
#include "game/RunningGame.h"
#include "game/WindowPicture.h"
#include "game/model/AutoSaveClock.h"
#include "game/model/GameCounter.h"
#include "game/model/GameRules.h"
#include "game/model/GameState.h"
#include "game/model/RulesBoard.h"
#include "platform/Random.h"
#include "resources/PlayerStats.h"

class BallPool;
class FocusRing;
class Demonstration;
class GameBackground;
class GameDrop;
class GameField;
class GameHost;
class GamePanel;
class GameTarget;
class LClip;
class LEngine;
class SparkPool;
class Tips;

// What the game takes of the player's settings; the main window gives them
// when it creates the game.
struct GameSettings {
    // The help page does not open by itself at start.
    bool dontShowBeginHelp = false;
    // The player's save file; empty: the game is never saved or restored.
    std::string saveFile;
    // Tips are shown during play (later changes go to GetTips()->SetShown).
    bool showTips = true;
    // The game is saved while it is played (AutoSaveClock), not only when
    // the window closes.
    bool autoSave = true;
    // The developer keys work (E, R, Ctrl+Shift+Alt+1/2): only with the
    // developer setting (platform/DeveloperMode.h), never for players.
    bool developerKeys = false;
    // The player's records and statistics, borrowed from the main window and
    // written into the saved game with it; null: nothing is recorded.
    PlayerStats* stats = nullptr;
    // Calm effects: a softer lightning flash, fewer sparkles, no blinking
    // "Click to continue" (GameCalm.cpp).
    bool calmEffects = false;
};

// The running game as the player sees it: it owns the rules of play
// (GameRules: the state machine's values and decisions, the level, the score
// and the counters) and shows what they decide: the field with its drops,
// the tree, the tips, the background (cloud and rainbow arc), the spark
// pool, the panel, the hints, the sounds, saving and restoring a game in
// progress, the auto-play demonstration and the developer keys. Its methods
// are spread over a few files, one part each: Game.cpp (building, pictures,
// the closing handshake), GameStates.cpp (the tick and the state machine),
// GameActions.cpp (what moves, bonuses and hints set off), GameInput.cpp
// (mouse, keys, closed windows) and GameSave.cpp (saving and restoring).
//
// The main window creates one Game, forwards its ticks and its input to the
// operations below, stops ticking it while paused or while another window
// is open, and asks it whether it may close. The pictures live in the window's draw list.
// The game hands itself (as RunningGame) to the objects it creates and
// answers the rules' questions about the field and the tree (RulesBoard).
// The demonstration reads the state and says what to click; the game
// carries it out (PlayDemoStep).
class Game final : public RunningGame, public RulesBoard {
public:
    // Timers, ms.
    static constexpr int kIdleHintMs = 20000;
    static constexpr int kMoveHintMs = 10000;
    static constexpr int kAmbientMaxMs = 120000;              // ambient sounds: a random period below this
    static constexpr int kEndWaitMs = GameRules::kEndWaitMs;  // the end screens go on by themselves
    static constexpr int kEndCardLevels = 6;                  // end cards: lost 0..5, then won 1..6
    static constexpr int kBlinkMs = 1000;                     // click-to-continue
    static constexpr int kEndCardReadMs = 1000;               // the end card alone, before a click goes on
    static constexpr int kSparkCount = 200;
    static constexpr double kIndicatorSpeed = 0.005;

    // The ten counters that are saved with the game, in the order of saving.
    static constexpr int kSavedCounters = GameRules::kSavedCounters;
    static constexpr const char* const* kSavedCounterNames = GameRules::kSavedCounterNames;

    // A game shown in window (borrowed: the main window; it must outlive the
    // game) that asks host (borrowed, may be null) for the level map, the
    // help page and the end of the pause, with the player's settings.
    // Creates every owned object and picture. State NONE, level 0.
    Game(LEngine* window, GameHost* host, const GameSettings& settings);
    // Releases every owned object and picture.
    ~Game() override;

    // Fills the drop halo's ring offset table the first time it is called
    // (one draw of the effects' sequence per value); later calls do
    // nothing. Every Game calls it when built; a program that seeds the
    // sequences for repeatable pictures calls it before seeding, so that the
    // first game's effects draw no more than the next one's.
    static void PrepareRingTable();

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- what the main window forwards or calls ---

    // Restores the saved game of the player. False in the demonstration,
    // when the file cannot be read, or when the saved game is finished
    // (NeedNewGame): the caller then starts a new game.
    bool Load();
    // Writes the game to the player's save file (nothing in the demonstration
    // or without a save file). A game that cannot be written is reported in
    // the log with the reason; the file saved before stays as it was.
    void Save();
    // The same save while the game is played: the file is written on the
    // save queue's thread (TheSaveQueue()), so the frame does not wait for
    // the disk; a failure goes to the log only.
    void SaveWhilePlaying();
    // Why the last save failed (the log line's text); empty when it succeeded
    // or none was tried.
    const std::string& SaveFailure() const { return saveFailure_; }
    // True once when the game should be saved now, while it is played
    // (AutoSaveClock): the main window then calls Save as it does at close.
    bool TakeSaveRequest();
    // The help page or the level map the game asked for has closed (the
    // host tells): the pause ends and the game goes on.
    void OnHelpClosed();
    void OnMapClosed();
    // Sets up the level `Level()` (run when the level map closes).
    void StartLevel();
    // The developer keys and the keys of play (SDL key numbers and modifier
    // masks): in the player's turn the arrows, Home and End move the keyboard
    // focus over the top drops and the cloud (KeyFocus); Enter clicks where
    // the focus is (anywhere outside the field while it is hidden, which goes
    // on from the end screens, and shows the focus first in the player's
    // turn). Returns 1 when the key moved the focus or clicked, else 0.
    int OnKeyDown(int key, int modifiers);
    // The mouse, in window coordinates: the pointer position is remembered
    // for the hover highlight (a move hides the keyboard focus), and the left
    // button clicks (or ends the demonstration). Both return 0.
    int OnMouseMove(int x, int y);
    int OnLeftDown(int x, int y);
    // One frame of the game, after the window has moved its clips.
    void Tick(int ms);
    // Ms of play before Tick changes anything beyond gathering time (the
    // window's clips aside): only a quiet player's turn, with the pointer
    // off the field and the keyboard focus hidden, waits for its timers,
    // hints, tips, drops and arc; every other moment is 0.
    int MsUntilDue() const;
    // A click in the game area.
    void OnClick(int x, int y);

    // --- further operations of the main window ---

    // Enters s: with LEVEL_MAP the host shows the map (when animated and not
    // in the demonstration); with NEW_GAME the game starts over at level 0.
    // False (nothing happens) when s is the current state.
    bool SetState(GameState s);
    // The closing handshake: BeginClosing stops animating so the game runs
    // to a stable state within a few ticks; IsReadyToClose answers whether
    // it may now be saved and destroyed.
    bool IsReadyToClose();
    void BeginClosing();
    // The auto-play demonstration.
    void StartDemo();
    void StopDemo();
    // Ends the demonstration and restores the saved game with the level map
    // over it, or starts a new game.
    void EndDemo();
    // Enters HELP and asks the host for the help page. False when refused
    // (already open, or the help is suppressed at start).
    bool OpenHelp();
    // Normal play (true) or fast-forward while closing (false).
    void SetAnimated(bool a);
    bool IsExiting() const { return exiting_; }
    // Hides the keyboard focus (the window's buttons took the keyboard).
    void HideKeyFocus();
    const KeyFocus& Focus() const { return keyFocus_; }
    // The point the keyboard focus stands for (the centre of the focused
    // drop's cell or of the cloud); false when it is hidden or points at
    // nothing.
    bool KeyPoint(int& x, int& y) const;
    // The ring around the focused drop or the cloud.
    const FocusRing& KeyRing() const { return *keyRing_; }

    // --- RunningGame ---
    Tips* GetTips() override;
    bool IsDemo() const override;
    BallPool* HaloBalls() override { return balls_.get(); }
    SparkPool* HaloSparks() override { return sparks_.get(); }
    void TreeFreeEnds(int& lower, int& upper) const override;
    void ShowTreeHint(bool force) override;
    int RainBandMiddle(int x) const override;

    // --- read access for the main window, tests and tools ---
    GameState State() const { return rules_.State(); }
    GameState ReturnState() const { return rules_.ReturnState(); }
    int Level() const { return rules_.Level(); }
    int Score() const { return rules_.Score(); }
    // What the last level's end did to the player's records (GameRecords.cpp).
    const LevelOutcome& LastOutcome() const { return lastOutcome_; }
    // "New best!" beside the end card; null when the level set no record.
    const LClip* NewBestBadge() const { return newBest_.get(); }
    int Percent() const { return rules_.Percent(); }
    int BeginDrops() const { return rules_.BeginDrops(); }
    bool NeedNewGame() const { return rules_.NeedNewGame(); }
    bool LostFlag() const { return rules_.LostFlag(); }
    bool IsAnimated() const { return animated_; }
    // The level's target drop count: truncate(8 × targetPercent × columns / 100).
    int TargetDrops() const { return rules_.TargetDrops(); }
    // The rules of play the game shows.
    const GameRules& Rules() const { return rules_; }
    // The owned objects; the game keeps ownership.
    GameField& Field() { return *field_; }
    GameTarget& Tree() { return *tree_; }
    GameBackground& Background() { return *background_; }
    SparkPool& Sparks() { return *sparks_; }
    LEngine* Window() const { return window_; }
    const std::list<std::unique_ptr<GameDrop>>& FlightList() const { return flightList_; }
    // Saved counter i (0 … 9, kSavedCounterNames order).
    const GameCounter& SavedCounter(int i) const { return rules_.SavedCounter(i); }
    const GameCounter& AmbientTimer() const { return ambient_; }
    const GamePanel& Panel() const { return *panel_; }
    const Demonstration& Demo() const { return *demonstration_; }
    // Pictures (owned by the game, shown in the window), null when absent.
    LClip* LightningVertical() const { return lightV_.get(); }
    LClip* LightningHorizontal() const { return lightH_.get(); }
    LClip* CloudPrompt() const { return prompt_.get(); }
    LClip* ClickToContinue() const { return clickContinue_.get(); }
    // The end card on the won or lost end screen, or null.
    LClip* GameOverPicture() const { return gameOver_.get(); }
    LClip* SavingText() const { return saving_.get(); }

    // Called with (from, to) on every change of state; for tests and tools.
    void SetStateListener(std::function<void(GameState, GameState)> listener)
    {
        rules_.SetStateListener(std::move(listener));
    }

    // --- RulesBoard ---
    void FreeEnds(int& lower, int& upper) const override { TreeFreeEnds(lower, upper); }
    // Marks the top drops of a free-end colour.
    bool TopHasFreeEnd() override;
    bool FieldFull() const override;
    bool TreeFull() const override;

private:
    // A change of state (no check); the listener hears of it.
    void Enter(GameState s) { rules_.Enter(s); }
    // One pass of the state step; the caller repeats while the state changes.
    void StateStep(int ms);
    // The demonstration's step of the tick: its click, or where it aims next.
    void PlayDemoStep(int ms);
    void Advance();
    // The longer rows of Advance, one state (or family of states) each.
    void AdvanceCheckMoves();
    void AdvanceLevelStart();
    void AdvanceEndScreen(bool won);
    void AdvanceStrike();
    // A wave of the four adding states has landed.
    void AdvanceWave();
    // The longer rows of StateStep.
    void StepClearWonField(int ms);
    void StepLostLevelEnd(int ms);
    void StepNoMoves(int ms);
    // The state step of Tick, repeated while the state changes; a lost
    // level strikes its remaining columns one pass at a time first.
    void RepeatStateSteps(int ms);
    // Drop adding of the four adding states.
    void AddDropStep(int ms);
    // Scores the picked drop and hands it to the tree.
    void SendToTree(std::unique_ptr<GameDrop> drop);
    void AddDrops(int n);
    void VerticalLightning(int column);
    void HorizontalLightning();
    void OnBonusArrived(GameDrop* drop);
    void LevelWon();
    void LevelLost();
    void NextLevel();
    // The share cleared follows the drops on the field; the background
    // shows it when it moved the way of direction (0: either way).
    void UpdatePercent(int direction);
    void ResetPanel();
    // The ambient sounds' next period: random below kAmbientMaxMs, never 0
    // (a counter of period 0 never signals, and the birds would fall silent
    // for good).
    static int AmbientPeriod();
    // The steps shared by several rows of Advance.
    void Rainbow();
    void LevellingCheck();
    void OneDropWave();
    void StartRainbowSegment();
    // A lost level: two levels back, or a new game before the first.
    void GoBackAfterLoss();
    // Enters WINDOW_OPEN over the current state.
    void OpenLevelMapOver();
    void Blink(int ms);
    void HidePrompt();
    void StartAddWave(int n);
    void RemoveGameOver();
    // Puts up the end card that says how the level ended and what follows.
    void ShowEndCard(bool won);
    // The card's first kEndCardReadMs: no "Click to continue", no click taken.
    void StepEndCard(int ms);
    bool EndCardJustShown() const;
    // The panel's numbers: score, n drops on the field (−1: counted) and the
    // target; nothing while not animated.
    void UpdateNumbers(int n);
    void ShowIdleHints();
    void ShowMoveHint();
    // The developer keys' level number in the panel.
    void FillLevelBox();
    void Hover();
    // The hover test of the field for the point (x, y): the drop there lights
    // up as acceptable or not.
    void HoverField(int x, int y);
    // Keeps the keyboard focus on a drop and its ring where it points.
    void FollowKeyFocus();
    std::vector<bool> FilledColumns() const;
    void PlaySound(int id);
    // The player's turn with nothing on its way: a save holds it as it is.
    bool IsQuietTurn() const;
    void ReportSaveFailure(const std::string& text);
    // Save and SaveWhilePlaying.
    void Write(bool inBackground);
    int CloudCentreY() const;
    // The records (GameRecords.cpp): null in the demonstration and without a player.
    PlayerStats* Recording() const;
    void RecordLevelEnd(bool won);
    void RecordCount(PlayerStats::Counter c);
    void RecordPlayTime(int ms);
    // "New best!" beside the end card when the level's end set a record.
    void ShowNewBest();
    // The calm effects (GameCalm.cpp): the flash pictures softened once, and
    // the sparkles a level gets.
    void SoftenFlashes();
    int SparkCount() const;
    // A developer key (OnKeyDown's) marks the level as not counted.
    void RecordDeveloperKey(int key, bool allHeld, bool noneHeld);

    LEngine* window_;  // borrowed: the main window
    GameHost* host_;   // borrowed, may be null
    std::unique_ptr<GameTarget> tree_;
    std::unique_ptr<Tips> tips_;
    std::unique_ptr<GameField> field_;
    std::unique_ptr<GameBackground> background_;
    std::unique_ptr<SparkPool> sparks_;
    std::unique_ptr<BallPool> balls_;      // the halo balls of every drop
    std::unique_ptr<GameDrop> indicator_;  // the move-to-rain spark
    std::unique_ptr<GamePanel> panel_;
    std::unique_ptr<Demonstration> demonstration_;
    std::list<std::unique_ptr<GameDrop>> flightList_;  // bonus drops flying to the cloud
    GameRules rules_;

    bool animated_ = true;
    bool exiting_ = false;
    bool percentPending_ = false;
    int32_t badClicks_ = 0;
    bool helpAtStart_ = false;    // the first OpenHelp is refused
    bool developerKeys_ = false;  // GameSettings::developerKeys
    std::string saveFile_;
    PlayerStats* stats_ = nullptr;  // borrowed, may be null
    bool calm_ = false;             // calm effects
    LevelOutcome lastOutcome_;      // of the last level that ended
    std::string saveFailure_;       // why the last save failed, empty after a good one
    AutoSaveClock autoSave_;        // when play asks for a save
    bool saveDue_ = false;          // a save is due; TakeSaveRequest hands it out
    int32_t mouseX_ = -1;
    int32_t mouseY_ = -1;
    KeyFocus keyFocus_;
    std::unique_ptr<FocusRing> keyRing_;

    // The presentation's timers (the rules keep theirs).
    GameCounter idleHint_;
    GameCounter moveHint_;
    GameCounter ambient_;
    GameCounter blink_;       // click-to-continue
    int32_t endCardMs_ = -1;  // how long the end card has been up; -1 without one

    // Pictures, owned; lent to the window's draw list while they exist.
    WindowPicture lightV_;
    WindowPicture lightH_;
    WindowPicture prompt_;
    WindowPicture clickContinue_;
    WindowPicture gameOver_;  // the end card, only on the end screens
    WindowPicture newBest_;   // "New best!" beside the end card, when the level set one
    WindowPicture saving_;
};

#endif  // GAME_GAME_H
