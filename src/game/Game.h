#ifndef GAME_GAME_H
#define GAME_GAME_H

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "game/GameCounter.h"
#include "game/RunningGame.h"

class BallPool;
class BitmapFont;
class GameBackground;
class GameDrop;
class GameField;
class GameHost;
class GameTarget;
class LClip;
class LClipControl;
class LEngine;
class SparkPool;
class Tips;

// The running game: the rules of play, the level flow, scoring, bonuses,
// saving and restoring a game in progress, the panel of numbers, the hints,
// the auto-play demonstration and the developer keys.
//
// The main window creates one Game, forwards its ticks and its input to the
// virtual operations below, pauses it while another window is open and asks
// it whether it may close. The game owns the field with its drops, the tree,
// the tips, the background (cloud and rainbow arc), the spark pool, its
// counters and its own pictures; the pictures live in the window's draw list.
// The game hands itself (as RunningGame) to the objects it creates.
class Game : public RunningGame {
public:
    // Game states (`State()`).
    enum GameState : int32_t {
        NONE                    = 0,    // just constructed
        CHECK_MOVES             = 1,    // decide: bonus flights, player's turn or no moves
        LEVEL_MAP               = 2,    // the level map is shown before the level starts
        WINDOW_OPEN             = 3,    // the level map is shown over a game in progress
        NEW_GAME                = 4,    // a new game has been requested
        HELP                    = 8,    // the help window is open
        LEVELLING               = 10,   // neighbouring columns are being levelled
        LEVEL_START             = 11,   // the level has been set up
        PRE_END_LEVEL_BAD       = 12,   // lost: lightning strikes every column in turn
        PRE_END_LEVEL_GOOD      = 13,   // won: the drops leave the field
        END_LEVEL_GOOD          = 15,   // won end screen
        END_LEVEL_BAD           = 16,   // lost end screen
        PLAYER_TURN             = 17,   // waiting for the player
        NO_MOVES                = 18,   // no drop can be moved; the cloud prompt blinks
        BONUS_FLIGHT            = 19,   // bonus drops fly to the cloud
        DROP_TO_TREE            = 20,   // a drop flies to the tree
        LIGHTNING_HORIZONTAL    = 21,   // the bottom row is being absorbed
        LIGHTNING_VERTICAL      = 24,   // a column is being destroyed
        NEXT_LEVEL              = 25,   // the level index moved; the level map follows
        WAIT_FIRST_ON_TREE      = 28,   // short pause after the first filling
        RAINBOW_SEGMENT         = 29,   // the tree's colours go to the rainbow
        ADD_ONE_DROP            = 30,   // one drop of a colour the tree needs
        INITIAL_FILL            = 31,   // the first filling of the level
        ADD_DROPS               = 32,   // drops from a cloud click, the no-moves wait or a bonus
        ADD_DROPS_AFTER_RAINBOW = 33    // rainbowRefill drops after a rainbow segment
    };

    // Clip ids of the game's own pictures.
    static constexpr int kClipDemoCursor     = 126;
    static constexpr int kClipDemoText       = 127;
    static constexpr int kClipLightVertical  = 131;
    static constexpr int kClipLightHorizontal= 132;
    static constexpr int kClipCloudPrompt    = 133;
    static constexpr int kClipSaving         = 134;
    static constexpr int kClipScoreFont      = 135;
    static constexpr int kClipPanelBox       = 136;
    static constexpr int kClipClickContinue  = 137;
    static constexpr int kClipDropsLabel     = 138;
    static constexpr int kClipGameOver       = 139;
    static constexpr int kClipSlash          = 140;
    static constexpr int kClipIndicator      = 145;

    // Panel geometry, window pixels.
    static constexpr int kScoreBoxX  = 163, kScoreBoxY  = 550;
    static constexpr int kDropsBoxX  = 499, kDropsBoxY  = 552;
    static constexpr int kTargetBoxX = 569, kTargetBoxY = 550;
    static constexpr int kLevelBoxW  = 50,  kLevelBoxH  = 20;
    static constexpr int kLevelBoxDepth = -100000;   // in front of everything

    // Timers, ms.
    static constexpr int kIdleHintMs      = 20000;
    static constexpr int kMoveHintMs      = 10000;
    static constexpr int kAmbientMaxMs    = 120000;  // ambient sounds: a random period below this
    static constexpr int kAddDropMs       = 100;     // one new drop per period
    static constexpr int kRemovalMs       = 250;     // a won level: one top drop rises per period
    static constexpr int kEndWaitMs       = 30000;   // the end screens go on by themselves
    static constexpr int kBlinkMs         = 1000;    // click-to-continue and demonstration text
    static constexpr int kPromptBlinkMs   = 500;     // the click-on-the-cloud prompt
    static constexpr int kNoMovesWaitMs   = 7000;    // the drops come by themselves
    static constexpr int kFirstOnTreeMs   = 1000;
    static constexpr int kDemoStepMs      = 3000;    // the demonstration cursor picks its next target
    static constexpr int kSparkCount      = 200;
    static constexpr double kIndicatorSpeed = 0.005;
    static constexpr double kDemoCursorSpeed = 0.01;

    // The ten counters that are saved with the game, in the order of saving.
    static constexpr int kSavedCounters = 10;
    static const char* const kSavedCounterNames[kSavedCounters];

    // A game shown in window (borrowed: the main window; it must outlive the
    // game) that asks host (borrowed, may be null) for the level map, the
    // help page and the end of the pause. showTips is the player's setting
    // (later changes go to GetTips()->SetShown). Creates every owned object
    // and picture. State NONE, level 0.
    Game(LEngine* window, GameHost* host, bool showTips = true);
    // Releases every owned object and picture.
    ~Game() override;

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- operations the main window forwards or calls, in slot order ---

    // Restores the saved game of the player. False in the demonstration,
    // when the file cannot be read, or when the saved game is finished
    // (NeedNewGame): the caller then starts a new game.
    virtual bool Load();
    // Writes the game to the player's save file (nothing in the demonstration).
    virtual void Save();
    // The main window paused or resumed the game; nothing changes in play.
    virtual void Pause();
    virtual void Resume();
    // A child window of the main window closed. The level map and the help
    // page end the pause and let the game go on; other windows are ignored.
    virtual void OnChildClosed(LEngine* child, int result, int param);
    // Sets up the level `Level()` (run when the level map closes).
    virtual void StartLevel();
    // The developer keys (SDL key numbers and modifier masks). Returns 0.
    virtual int OnKeyDown(int key, int modifiers);
    // Mouse handlers, window coordinates. Only OnLeftDown acts (a click, or
    // the end of the demonstration); the pointer position is remembered for
    // the hover highlight. All return 0.
    virtual int OnMouseMove(int x, int y);
    virtual int OnLeftUp(int x, int y);
    virtual int OnLeftDown(int x, int y);
    virtual int OnRightUp(int x, int y);
    virtual int OnRightDown(int x, int y);
    virtual int OnWheelDown(int x, int y);
    virtual int OnWheelUp(int x, int y);
    // One frame of the game, after the window has moved its clips.
    virtual void Tick(int ms);
    // A clip of the window reached its last waypoint. Nothing.
    virtual void OnClipArrived(LClip* clip);
    // A control of the window was clicked. Nothing.
    virtual void OnControlClick(LClipControl* control);
    // A click in the game area.
    virtual void OnClick(int x, int y);

    // --- further operations of the main window ---

    // Enters s: with LEVEL_MAP the host shows the map (when animated and not
    // in the demonstration); with NEW_GAME the game starts over at level 0.
    // False (nothing happens) when s is the current state.
    bool SetState(int s);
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

    // --- RunningGame ---
    Tips* GetTips() override;
    bool IsDemo() const override { return demo_; }
    BallPool* HaloBalls() override { return balls_.get(); }
    SparkPool* HaloSparks() override { return sparks_.get(); }
    void TreeFreeEnds(int& lower, int& upper) const override;
    void ShowTreeHint(bool force) override;
    int RainBandMiddle(int x) const override;

    // --- read access for the main window, tests and tools ---
    int  State() const { return state_; }
    int  PreviousState() const { return previousState_; }
    int  ReturnState() const { return returnState_; }
    int  Level() const { return level_; }
    int  Score() const { return score_; }
    int  Percent() const { return percent_; }
    int  BeginDrops() const { return beginDrops_; }
    bool NeedNewGame() const { return needNewGame_; }
    bool LostFlag() const { return lostFlag_; }
    bool IsAnimated() const { return animated_; }
    bool PercentPending() const { return percentPending_; }
    int  BadClicks() const { return badClicks_; }
    bool HelpAtStart() const { return helpAtStart_; }
    // The level's target drop count: truncate(8 × targetPercent × columns / 100).
    int  TargetDrops() const;
    // The owned objects; the game keeps ownership.
    GameField&      Field() { return *field_; }
    GameTarget&     Tree() { return *tree_; }
    GameBackground& Background() { return *background_; }
    SparkPool&      Sparks() { return *sparks_; }
    GameDrop&       Indicator() { return *indicator_; }
    LEngine*        Window() const { return window_; }
    const std::list<std::unique_ptr<GameDrop>>& FlightList() const { return flightList_; }
    const std::vector<int>&     StrikeColumns() const { return strikeColumns_; }
    // Saved counter i (0 … 9, kSavedCounterNames order).
    const GameCounter& SavedCounter(int i) const;
    const GameCounter& IdleHintTimer() const { return idleHint_; }
    const GameCounter& MoveHintTimer() const { return moveHint_; }
    const GameCounter& AmbientTimer() const { return ambient_; }
    // Pictures (owned by the game, shown in the window), null when absent.
    LClip* LightningVertical() const { return lightV_; }
    LClip* LightningHorizontal() const { return lightH_; }
    LClip* CloudPrompt() const { return prompt_; }
    LClip* ClickToContinue() const { return clickContinue_; }
    LClip* DropsLabel() const { return dropsLabel_; }
    LClip* Slash() const { return slash_; }
    LClip* GameOverPicture() const { return gameOver_; }
    LClip* SavingText() const { return saving_; }
    LClip* DemoCursor() const { return demoCursor_; }
    LClip* DemoText() const { return demoText_; }
    LClip* ScoreBox() const { return scoreBox_; }
    LClip* DropsBox() const { return dropsBox_; }
    LClip* TargetBox() const { return targetBox_; }
    LClip* LevelBox() const { return levelBox_; }
    // The step of the panel box background the number boxes were last drawn
    // from (score digits − 1).
    int  PanelStep() const { return panelStep_; }
    bool DemoCursorMoving() const { return demoCursorMoving_; }
    void DemoTarget(int& x, int& y) const { x = demoTargetX_; y = demoTargetY_; }

    // Called with (from, to) on every change of state; for tests and tools.
    void SetStateListener(std::function<void(int, int)> listener) { listener_ = std::move(listener); }

private:
    // A change of state: previousState, then state (no check).
    void Enter(int s);
    // One pass of the state step; the caller repeats while the state changes.
    void StateStep(int ms);
    void Advance();
    // Drop adding of the four adding states.
    void AddDropStep(int ms);
    void SendToTree(GameDrop* drop);
    void AddDrops(int n);
    int  DropsPerCloudClick();
    void VerticalLightning(int column);
    void HorizontalLightning();
    void OnBonusArrived(GameDrop* drop);
    void LevelWon();
    void LevelLost();
    void NextLevel();
    void UpdatePercent(int direction);
    void ResetPanel();
    // The decisions shared by several rows of Advance.
    void Rainbow();
    void LevellingCheck();
    void OneDropWave();
    void StartRainbowSegment();
    // Enters WINDOW_OPEN over the current state.
    void OpenLevelMapOver();
    // A colour from the tree's free ends by the two-way draw (negative: any).
    int  DrawFreeEnd() const;
    // The top layer holds a drop of a free-end colour.
    bool TopHasFreeEnd();
    void Blink(int ms);
    void HidePrompt();
    void StartAddWave(int n);
    void RemoveGameOver();
    void ShowPanel(bool show);
    // Panel and hints.
    void UpdateNumbers(int n);
    void ShowIdleHints();
    void ShowMoveHint();
    void DemoStep(int ms);
    void FillLevelBox();
    void Hover();
    void PlaySound(int id);
    int  CloudCentreY() const;
    // Picture helpers: a new clip of id added to the window (shown or hidden).
    LClip* NewPicture(int id, bool visible);
    LClip* NewBox(int w, int h, int x, int y, int depth);
    void   DestroyPicture(LClip*& clip);

    LEngine*  window_;                       // borrowed: the main window
    GameHost* host_;                         // borrowed, may be null
    std::unique_ptr<GameTarget>     tree_;
    std::unique_ptr<Tips>           tips_;
    std::unique_ptr<GameField>      field_;
    std::unique_ptr<GameBackground> background_;
    std::unique_ptr<SparkPool>      sparks_;
    std::unique_ptr<BallPool>       balls_;       // the halo balls of every drop
    std::unique_ptr<GameDrop>       indicator_;   // the move-to-rain spark
    std::unique_ptr<BitmapFont>     scoreFont_;
    std::list<std::unique_ptr<GameDrop>> flightList_;   // bonus drops flying to the cloud
    std::vector<int>     strikeColumns_;     // columns still to strike in a lost level
    std::function<void(int, int)> listener_;

    int32_t state_          = NONE;
    int32_t returnState_    = NONE;
    int32_t previousState_  = NONE;
    int32_t level_          = 0;
    bool    needNewGame_    = true;
    int32_t percent_        = 0;
    int32_t beginDrops_     = 0;
    int32_t score_          = 0;
    bool    lostFlag_       = false;
    bool    animated_       = true;
    bool    exiting_        = false;
    bool    demo_           = false;
    bool    percentPending_ = false;
    int32_t badClicks_      = 0;
    bool    helpAtStart_    = false;
    bool    demoCursorMoving_ = false;
    int32_t demoTargetX_    = 0;
    int32_t demoTargetY_    = 0;
    int32_t mouseX_         = -1;
    int32_t mouseY_         = -1;
    int32_t panelStep_      = 0;

    // Counters. The first ten are saved (kSavedCounterNames order).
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
    GameCounter idleHint_;
    GameCounter moveHint_;
    GameCounter ambient_;
    GameCounter removal_;            // a won level: the next top drop rises
    GameCounter endWait_;            // the end screens
    GameCounter blink_;              // click-to-continue
    GameCounter demoTimer_;
    GameCounter demoTextBlink_;

    // Pictures, owned; in the window's draw list while they exist.
    LClip* lightV_        = nullptr;
    LClip* lightH_        = nullptr;
    LClip* prompt_        = nullptr;
    LClip* clickContinue_ = nullptr;
    LClip* dropsLabel_    = nullptr;
    LClip* slash_         = nullptr;
    LClip* gameOver_      = nullptr;   // only on the lost end screen
    LClip* saving_        = nullptr;
    LClip* demoCursor_    = nullptr;
    LClip* demoText_      = nullptr;
    LClip* panelBox_      = nullptr;   // never shown: the boxes copy its steps
    LClip* scoreBox_      = nullptr;
    LClip* dropsBox_      = nullptr;
    LClip* targetBox_     = nullptr;
    LClip* levelBox_      = nullptr;
};

#endif // GAME_GAME_H
