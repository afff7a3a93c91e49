// The tick and the state machine of Game: entering states, the level
// flow, and the step each state takes per tick (Advance carries out where
// the rules send a finished state).
#include "game/Game.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "content/ClipId.h"
#include "engine/LClip.h"
#include "game/Demonstration.h"
#include "game/GameBackground.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/GameHost.h"
#include "game/GamePanel.h"
#include "game/objects/DropHalo.h"
#include "game/objects/GameRain.h"
#include "game/objects/GameTarget.h"
#include "game/objects/SparkPool.h"
#include "game/objects/Tips.h"
#include "content/SoundTable.h"
#include "platform/Random.h"

namespace {

// The state step of one tick repeats while the state changes. Every chain
// of changes ends within a few passes; the cap only keeps a fault in the
// rules from hanging the program.
constexpr int kMaxStatePasses = 64;

}  // namespace

// --- states ---------------------------------------------------------------

bool Game::SetState(GameState s)
{
    if (s == State())
        return false;
    if (s == GameState::LEVEL_MAP) {
        if (animated_ && !IsDemo() && host_ != nullptr)
            host_->ShowLevelMap(Level());
    } else if (s == GameState::NEW_GAME) {
        tips_->Clear();
        if (saving_ != nullptr)
            saving_->SetVisible(false);
        exiting_ = false;
        RemoveGameOver();
        indicator_->SetState(GameDrop::HIDDEN);
        rules_.NewGame();
        RecordCount(PlayerStats::kGames);
    }
    Enter(s);
    return true;
}

void Game::OpenLevelMapOver()
{
    if (animated_ && !IsDemo() && host_ != nullptr)
        host_->ShowLevelMap(Level());
    rules_.EnterOver(GameState::WINDOW_OPEN);
}

bool Game::OpenHelp()
{
    if (State() == GameState::HELP || helpAtStart_) {
        helpAtStart_ = false;
        return false;
    }
    rules_.EnterOver(GameState::HELP);
    if (host_ != nullptr)
        host_->ShowHelp();
    return true;
}

// --- level flow -----------------------------------------------------------

void Game::StartLevel()
{
    rules_.StartLevel(IsDemo());
    badClicks_ = 0;
    ResetPanel();

    tips_->NewLevel(Level());
    field_->Init(this, rules_.Row().columns);
    tree_->ResetAll();
    if (animated_)
        background_->SetLevel(Level());

    UpdateNumbers(-1);
    Enter(GameState::LEVEL_START);
    autoSave_.LevelStarted();
    if (PlayerStats* stats = Recording())
        stats->LevelStarted();
}

void Game::ResetPanel()
{
    // A level that starts while the window is closing (quitting on the won
    // screens goes on to the next level's start) keeps running fast with the
    // saving text up, so the close does not wait for an animated filling.
    SetAnimated(!exiting_);
    if (saving_ != nullptr)
        saving_->SetVisible(exiting_);
    RemoveGameOver();
    indicator_->SetState(GameDrop::HIDDEN);
    indicator_->Halo()->Reset();
    rules_.ClearLost();
    badClicks_ = 0;
    if (lightV_ != nullptr)
        lightV_->SetVisible(false);
    if (lightH_ != nullptr)
        lightH_->SetVisible(false);
    panel_->Show(true);
    if (clickContinue_ != nullptr)
        clickContinue_->SetVisible(false);
    demonstration_->HideText();
    sparks_->Clear();
    sparks_->Create(window_, SparkCount());
}

void Game::NextLevel()
{
    rules_.NextLevel();
}

void Game::GoBackAfterLoss()
{
    if (rules_.StepBack())
        SetState(GameState::NEW_GAME);
    else
        NextLevel();
}

void Game::LevelLost()
{
    Enter(GameState::PRE_END_LEVEL_BAD);
    RecordLevelEnd(false);
    autoSave_.LevelEnded();
    UpdatePercent(0);
    PlaySound(kSoundBadGameOver);
    ShowEndCard(false);
    panel_->Show(false);
    rules_.PlanStrikes(field_->Columns());
}

void Game::LevelWon()
{
    rules_.WinLevel();
    RecordLevelEnd(true);
    autoSave_.LevelEnded();
    UpdatePercent(0);
    PlaySound(kSoundBadGameOver);
    ShowEndCard(true);
    panel_->Show(false);
    tree_->FadeMarkers();
    tree_->SendDropsToRainbow();
    HidePrompt();
    demonstration_->ParkCursor(animated_);
}

void Game::UpdatePercent(int direction)
{
    const int n = field_->CountDrops();
    const int change = rules_.UpdatePercent(n);
    if (direction == 0 || change == direction)
        background_->SetPercent(Percent());
    UpdateNumbers(n);
}

// --- the state machine ----------------------------------------------------

void Game::Rainbow()
{
    if (State() == GameState::RAINBOW_SEGMENT)
        return;
    tree_->SendToRainbow();
    RecordCount(PlayerStats::kRainbows);
    Enter(GameState::RAINBOW_SEGMENT);
}

void Game::LevellingCheck()
{
    if (field_->NeedsLevelling()) {
        Enter(GameState::LEVELLING);
        field_->LevelStep();
    } else {
        Enter(GameState::CHECK_MOVES);
    }
}

void Game::OneDropWave()
{
    // Also inside ADD_ONE_DROP: the wave is restarted for one more drop,
    // one at a time, until a move exists (without the restart the state
    // would wait for drops that never come).
    StartAddWave(1);
    if (State() != GameState::ADD_ONE_DROP)
        Enter(GameState::ADD_ONE_DROP);
}

void Game::StartRainbowSegment()
{
    int ex = GameTarget::kRainbowX;
    int ey = GameTarget::kRainbowY;
    if (background_->Rain() != nullptr)
        background_->Rain()->EndPoint(Percent(), ex, ey);
    std::vector<HaloBall*> balls;
    tree_->TakeCollectedBalls(balls);
    indicator_->Halo()->AddBalls(balls);
    indicator_->LaunchToRainbow(kClipIndicator, GameTarget::kRainbowX, GameTarget::kRainbowY, ex, ey,
                                kIndicatorSpeed);
    percentPending_ = true;
    StartAddWave(rules_.Row().rainbowRefill);
    Enter(GameState::ADD_DROPS_AFTER_RAINBOW);
}

void Game::Advance()
{
    switch (State()) {
    case GameState::CHECK_MOVES:
        AdvanceCheckMoves();
        break;
    case GameState::LEVEL_MAP:
        StartLevel();
        break;
    case GameState::WINDOW_OPEN:
    case GameState::HELP:
        rules_.ReturnFromWindow();
        break;
    case GameState::NEW_GAME:
    case GameState::NEXT_LEVEL:
        SetState(GameState::LEVEL_MAP);
        break;
    case GameState::LEVEL_START:
        AdvanceLevelStart();
        break;
    case GameState::PRE_END_LEVEL_BAD:
        AdvanceEndScreen(false);
        break;
    case GameState::PRE_END_LEVEL_GOOD:
        AdvanceEndScreen(true);
        break;
    case GameState::END_LEVEL_GOOD:
        NextLevel();
        break;
    case GameState::NO_MOVES:
        HidePrompt();
        AddDrops(rules_.DropsPerCloudClick());
        break;
    case GameState::BONUS_FLIGHT:
    case GameState::WAIT_FIRST_ON_TREE:
        Enter(GameState::CHECK_MOVES);
        break;
    case GameState::DROP_TO_TREE:
    case GameState::LIGHTNING_VERTICAL:
    case GameState::LIGHTNING_HORIZONTAL:
        AdvanceStrike();
        break;
    case GameState::LEVELLING:
        LevellingCheck();
        break;
    case GameState::RAINBOW_SEGMENT:
        StartRainbowSegment();
        break;
    case GameState::ADD_ONE_DROP:
    case GameState::ADD_DROPS:
    case GameState::INITIAL_FILL:
    case GameState::ADD_DROPS_AFTER_RAINBOW:
        AdvanceWave();
        break;
    default:
        break;
    }
}

// The moves are checked: bonus drops on top fly to the cloud first; then the
// player's turn when a top drop fits a free end, else the cloud prompt.
void Game::AdvanceCheckMoves()
{
    if (field_->ReleaseTopBonuses(flightList_)) {
        for (const std::unique_ptr<GameDrop>& d : flightList_)
            d->SetAnimated(animated_);
        Enter(GameState::BONUS_FLIGHT);
    } else if (rules_.CheckMoves(*this)) {
        if (animated_ && prompt_ != nullptr)
            prompt_->SetVisible(true);
    }
}

// The level's counters start and the cloud rains the first rows.
void Game::AdvanceLevelStart()
{
    HidePrompt();
    PlaySound(kSoundRain);
    PlaySound(kSoundLightLong);
    rules_.StartInitialFill();
}

// The end screen of a won or lost level. Its card is up since the level
// ended; a game loaded in the end sequence shows it only now.
void Game::AdvanceEndScreen(bool won)
{
    rules_.EnterEndScreen(won);
    if (gameOver_ == nullptr)
        ShowEndCard(won);
    if (!won)
        background_->Whiten();
}

// A lightning has struck or a drop reached the tree: the rainbow when the
// tree is full, else the field levels (the indicator's rain counts a
// lightning's strike). The last strike of a lost level ends it.
void Game::AdvanceStrike()
{
    switch (rules_.AfterStrike(*this)) {
    case GameRules::STRIKES_DONE:
        background_->Whiten();
        Enter(GameState::PRE_END_LEVEL_BAD);
        break;
    case GameRules::RAINBOW:
        Rainbow();
        break;
    default:
        if (State() != GameState::DROP_TO_TREE && indicator_->State() == GameDrop::HIDDEN) {
            PlaySound(kSoundAddRain);
            UpdatePercent(+1);
        }
        LevellingCheck();
        break;
    }
}

void Game::AdvanceWave()
{
    if (!tree_->IsFull() && indicator_->State() == GameDrop::HIDDEN)
        UpdatePercent(-1);
    switch (rules_.AfterWave(*this)) {
    case GameRules::LOSE_LEVEL:
        LevelLost();
        break;
    case GameRules::FIRST_ON_TREE:
        rules_.EnterWaitFirstOnTree(animated_);
        break;
    case GameRules::RAINBOW:
        Rainbow();
        break;
    case GameRules::ONE_MORE_DROP:
        OneDropWave();
        break;
    default:
        LevellingCheck();
        break;
    }
}

void Game::Blink(int ms)
{
    // Calm: the text stays, without the blink.
    if (blink_.Step(ms) && clickContinue_ != nullptr && !calm_ && !EndCardJustShown())
        clickContinue_->SetVisible(!clickContinue_->IsVisible());
}

void Game::AddDropStep(int ms)
{
    const bool fired = rules_.StepAddTimer(ms);
    if (!fired && animated_)
        return;
    if (rules_.WaveDone()) {
        if (State() == GameState::ADD_ONE_DROP || !field_->AnyFalling())
            Advance();
        return;
    }
    const int kind = rules_.NextDropKind(field_->Columns(), *this);
    if (field_->AddDrop(CloudCentreY(), 1, kind)) {
        rules_.DropAdded();
        UpdateNumbers(-1);
    } else {
        Advance();
    }
}

void Game::StateStep(int ms)
{
    switch (State()) {
    case GameState::CHECK_MOVES:
    case GameState::NEW_GAME:
    case GameState::LEVEL_START:
    case GameState::NEXT_LEVEL:
        Advance();
        break;
    case GameState::LEVEL_MAP:
    case GameState::WINDOW_OPEN:
        if (IsDemo() || !animated_)
            Advance();
        break;
    case GameState::HELP:
        if (!animated_)
            Advance();
        break;
    case GameState::LEVELLING:
    case GameState::LIGHTNING_HORIZONTAL:
        if (field_->SettleDone())
            Advance();
        break;
    case GameState::PRE_END_LEVEL_BAD:
        // Handled by Tick: it ends the state step.
        break;
    case GameState::PRE_END_LEVEL_GOOD:
        StepClearWonField(ms);
        break;
    case GameState::END_LEVEL_GOOD:
        if (rules_.StepEndWait(ms) || !animated_)
            NextLevel();
        else
            Blink(ms);
        break;
    case GameState::END_LEVEL_BAD:
        StepLostLevelEnd(ms);
        break;
    case GameState::PLAYER_TURN:
        if (moveHint_.Step(ms))
            ShowMoveHint();
        break;
    case GameState::NO_MOVES:
        StepNoMoves(ms);
        break;
    case GameState::BONUS_FLIGHT:
        if (flightList_.empty())
            Advance();
        break;
    case GameState::DROP_TO_TREE:
        if (flightList_.empty() && (!tree_->IsFull() || tree_->AllArrived()))
            Advance();
        break;
    case GameState::LIGHTNING_VERTICAL:
        if (field_->StrikeDone())
            Advance();
        break;
    case GameState::WAIT_FIRST_ON_TREE:
        if (rules_.StepWaitFirstOnTree(ms))
            Advance();
        break;
    case GameState::RAINBOW_SEGMENT:
        if (!tree_->IsCollecting())
            Advance();
        break;
    case GameState::ADD_ONE_DROP:
    case GameState::INITIAL_FILL:
    case GameState::ADD_DROPS:
    case GameState::ADD_DROPS_AFTER_RAINBOW:
        AddDropStep(ms);
        break;
    default:
        break;
    }
}

// A won level: the top drops rise one by one until the field is empty.
void Game::StepClearWonField(int ms)
{
    if (field_->IsEmpty() || !animated_) {
        Advance();
    } else {
        if (rules_.StepRemoval(ms))
            field_->RemoveRandomTopDrop();
        Blink(ms);
    }
}

// A lost level's end card waits; then the game goes two levels back (a new
// game before the first level).
void Game::StepLostLevelEnd(int ms)
{
    if (rules_.StepEndWait(ms) || !animated_) {
        GoBackAfterLoss();
    } else {
        Blink(ms);
    }
}

// The cloud prompt blinks until its wait is over (or at once when nothing
// is animated).
void Game::StepNoMoves(int ms)
{
    if (rules_.StepPromptBlink(ms) && prompt_ != nullptr)
        prompt_->SetVisible(!prompt_->IsVisible());
    if (rules_.StepCloudWait(ms) || !animated_)
        Advance();
}

void Game::RepeatStateSteps(int ms)
{
    for (int pass = 0; pass < kMaxStatePasses; ++pass) {
        const GameState before = State();
        int column = 0;
        if (State() == GameState::PRE_END_LEVEL_BAD) {
            if (animated_ && rules_.NextStrike(column)) {
                VerticalLightning(column);
                if (clickContinue_ != nullptr && !calm_ && !EndCardJustShown())
                    clickContinue_->SetVisible(!clickContinue_->IsVisible());
            } else {
                Advance();
                break;
            }
        } else {
            StateStep(ms);
        }
        if (State() == before)
            break;
    }
}

void Game::Tick(int ms)
{
    RecordPlayTime(ms);
    // 1. The player's turn: the level number goes, the idle hints come.
    if (State() == GameState::PLAYER_TURN) {
        panel_->ShowLevel(false);
        if (idleHint_.Step(ms))
            ShowIdleHints();
    }
    // 2.-3. Tips and the birds.
    tips_->Tick(ms);
    if (ambient_.Step(ms)) {
        PlaySound(kSoundCricket + EffectsRandom().Next() % 7);
        ambient_.Start(AmbientPeriod(), true);
    }
    // 4. The demonstration plays.
    if (IsDemo())
        PlayDemoStep(ms);
    // 5. Closing skips the end screens, as a click on them does; the end
    // card's first second runs.
    if (exiting_) {
        const GameState state = State();
        if (state == GameState::PRE_END_LEVEL_BAD || state == GameState::END_LEVEL_BAD)
            GoBackAfterLoss();
        else if (state == GameState::PRE_END_LEVEL_GOOD || state == GameState::END_LEVEL_GOOD)
            NextLevel();
    }
    StepEndCard(ms);
    // 6. Sparks and the move-to-rain indicator.
    sparks_->Tick();
    indicator_->Tick(ms);
    if (indicator_->State() == GameDrop::DEAD) {
        indicator_->SetState(GameDrop::HIDDEN);
        if (rules_.HasWon()) {
            LevelWon();
            return;
        }
    } else if (percentPending_ && indicator_->State() == GameDrop::PATH) {
        UpdatePercent(+1);
        PlaySound(kSoundAddRain);
        percentPending_ = false;
    }
    // 7. Bonus drops that reached the cloud fire.
    for (auto it = flightList_.begin(); it != flightList_.end();) {
        GameDrop* d = it->get();
        if (d->State() == GameDrop::BONUS_ARRIVED) {
            const std::unique_ptr<GameDrop> arrived = std::move(*it);
            it = flightList_.erase(it);
            OnBonusArrived(d);
            d->Release(false);
        } else {
            d->Tick(ms);
            ++it;
        }
    }
    // 8. The field, the tree and the arc.
    field_->Tick(ms);
    tree_->Tick(ms);
    if (background_->Rain() != nullptr)
        background_->Rain()->Step(ms);
    // 9. The state step, repeated while the state changes.
    RepeatStateSteps(ms);
    // 10. The pointer (or the demonstration cursor, or the keyboard focus)
    // highlights drops.
    FollowKeyFocus();
    Hover();
    // 11. Saving while playing (never in the demonstration or while closing,
    // which saves by itself).
    if (!IsDemo() && animated_ && autoSave_.Step(ms, IsQuietTurn()))
        saveDue_ = true;
}

int Game::MsUntilDue() const
{
    if (IsDemo() || exiting_ || !IsQuietTurn() || keyFocus_.Shown() || sparks_->AnyFlying())
        return 0;
    if (field_->Contains(mouseX_, mouseY_))
        return 0;  // the drop under the pointer is hovered every tick
    int due = std::min({idleHint_.UntilSignal(), moveHint_.UntilSignal(), ambient_.UntilSignal(),
                        tips_->MsUntilDue(), field_->MsUntilDue(), tree_->MsUntilDue(mouseX_, mouseY_),
                        indicator_->MsUntilDue(), autoSave_.MsUntilSave(true)});
    if (background_->Rain() != nullptr)
        due = std::min(due, background_->Rain()->MsUntilDue());
    return due;
}

bool Game::IsQuietTurn() const
{
    return State() == GameState::PLAYER_TURN && flightList_.empty() && !percentPending_ &&
           indicator_->State() == GameDrop::HIDDEN && tree_->AllArrived();
}
