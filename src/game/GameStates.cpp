// The tick and the state machine of Game: entering states, the level
// flow, and the step each state takes per tick (Advance decides where a
// finished state goes).
#include "game/Game.h"

#include <cstdlib>
#include <utility>

#include "engine/ClipId.h"
#include "engine/LClip.h"
#include "game/Demonstration.h"
#include "game/GameBackground.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/GameHost.h"
#include "game/GamePanel.h"
#include "game/LevelTable.h"
#include "game/objects/DropHalo.h"
#include "game/objects/GameRain.h"
#include "game/objects/GameTarget.h"
#include "game/objects/SparkPool.h"
#include "game/objects/Tips.h"
#include "resources/LSound.h"
#include "platform/Random.h"

namespace {

// The state step of one tick repeats while the state changes. Every chain
// of changes ends within a few passes; the cap only keeps a fault in the
// rules from hanging the program.
constexpr int kMaxStatePasses = 64;

}  // namespace

// --- states ---------------------------------------------------------------

void Game::Enter(int s)
{
    const int from = state_;
    state_ = s;
    if (listener_ && from != s)
        listener_(from, s);
}

bool Game::SetState(int s)
{
    if (s == state_)
        return false;
    if (s == LEVEL_MAP) {
        if (animated_ && !IsDemo() && host_ != nullptr)
            host_->ShowLevelMap(level_);
    } else if (s == NEW_GAME) {
        tips_->Clear();
        if (saving_ != nullptr)
            saving_->SetVisible(false);
        exiting_ = false;
        RemoveGameOver();
        indicator_->SetState(GameDrop::HIDDEN);
        level_ = 0;
        score_ = 0;
    }
    Enter(s);
    return true;
}

void Game::OpenLevelMapOver()
{
    if (state_ != HELP && state_ != LEVEL_MAP)
        returnState_ = state_;
    if (animated_ && !IsDemo() && host_ != nullptr)
        host_->ShowLevelMap(level_);
    Enter(WINDOW_OPEN);
}

bool Game::OpenHelp()
{
    if (state_ == HELP || helpAtStart_) {
        helpAtStart_ = false;
        return false;
    }
    if (state_ != WINDOW_OPEN && state_ != LEVEL_MAP)
        returnState_ = state_;
    Enter(HELP);
    if (host_ != nullptr)
        host_->ShowHelp();
    return true;
}

// --- level flow -----------------------------------------------------------

void Game::StartLevel()
{
    if (IsDemo())
        level_ = TheRandom().Next() % 5;
    level_ = LevelTable::ClampIndex(level_);
    const LevelRow& row = LevelTable::Row(level_);

    addDropWave_.Start(row.waveCycle, true);
    addDropWaveNumber_.Start(2, true);

    badClicks_ = 0;
    ResetPanel();
    percent_ = 0;
    score_ = 0;

    tips_->NewLevel(level_);
    field_->Init(this, row.columns);
    tree_->ResetAll();
    if (animated_)
        background_->SetLevel(level_);

    UpdateNumbers(-1);
    Enter(LEVEL_START);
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
    lostFlag_ = false;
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
    sparks_->Create(window_, kSparkCount);
}

void Game::NextLevel()
{
    ++level_;
    Enter(NEXT_LEVEL);
}

void Game::LevelLost()
{
    Enter(PRE_END_LEVEL_BAD);
    UpdatePercent(0);
    PlaySound(kSoundBadGameOver);
    if (clickContinue_ != nullptr)
        clickContinue_->SetVisible(true);
    panel_->Show(false);
    lostFlag_ = true;
    strikeColumns_.clear();
    for (int c = 0; c < field_->Columns(); ++c)
        strikeColumns_.push_back(c);
    for (int i = static_cast<int>(strikeColumns_.size()) - 1; i > 0; --i) {
        const int j = TheRandom().Next() % (i + 1);
        std::swap(strikeColumns_[i], strikeColumns_[j]);
    }
}

void Game::LevelWon()
{
    Enter(PRE_END_LEVEL_GOOD);
    UpdatePercent(0);
    PlaySound(kSoundBadGameOver);
    if (clickContinue_ != nullptr)
        clickContinue_->SetVisible(true);
    panel_->Show(false);
    removal_.Start(kRemovalMs, true);
    tree_->FadeMarkers();
    tree_->SendDropsToRainbow();
    HidePrompt();
    demonstration_->ParkCursor(animated_);
}

void Game::UpdatePercent(int direction)
{
    const int n = field_->CountDrops();
    const int target = TargetDrops();
    int raw = 0;
    if (beginDrops_ != target)
        raw = (n - target) * 100 / (beginDrops_ - target);
    if (raw < 0)
        raw = 0;
    if (raw > 100)
        raw = 100;
    const int old = percent_;
    percent_ = 100 - raw;
    const int change = percent_ > old ? 1 : (percent_ < old ? -1 : 0);
    if (direction == 0 || change == direction)
        background_->SetPercent(percent_);
    UpdateNumbers(n);
}

// --- the state machine ----------------------------------------------------

int Game::DrawFreeEnd() const
{
    int lower = 0, upper = 0;
    tree_->FreeEnds(lower, upper);
    if (lower == -1)
        lower = upper;
    if (upper == -1)
        upper = lower;
    return (TheRandom().Next() % 2 == 0) ? upper : lower;
}

bool Game::TopHasFreeEnd()
{
    int lower = 0, upper = 0;
    tree_->FreeEnds(lower, upper);
    return field_->MarkTopLayer(lower, upper);
}

void Game::Rainbow()
{
    if (state_ == RAINBOW_SEGMENT)
        return;
    tree_->SendToRainbow();
    Enter(RAINBOW_SEGMENT);
}

void Game::LevellingCheck()
{
    if (field_->NeedsLevelling()) {
        Enter(LEVELLING);
        field_->LevelStep();
    } else {
        Enter(CHECK_MOVES);
    }
}

void Game::OneDropWave()
{
    // Also inside ADD_ONE_DROP: the wave is restarted for one more drop,
    // one at a time, until a move exists (without the restart the state
    // would wait for drops that never come).
    StartAddWave(1);
    if (state_ != ADD_ONE_DROP)
        Enter(ADD_ONE_DROP);
}

void Game::StartRainbowSegment()
{
    int ex = GameTarget::kRainbowX;
    int ey = GameTarget::kRainbowY;
    if (background_->Rain() != nullptr)
        background_->Rain()->EndPoint(percent_, ex, ey);
    std::vector<HaloBall*> balls;
    tree_->TakeCollectedBalls(balls);
    indicator_->Halo()->AddBalls(balls);
    indicator_->LaunchToRainbow(kClipIndicator, GameTarget::kRainbowX, GameTarget::kRainbowY, ex, ey,
                                kIndicatorSpeed);
    percentPending_ = true;
    StartAddWave(LevelTable::Row(level_).rainbowRefill);
    Enter(ADD_DROPS_AFTER_RAINBOW);
}

void Game::Advance()
{
    const LevelRow& row = LevelTable::Row(level_);
    switch (state_) {
    case CHECK_MOVES:
        AdvanceCheckMoves();
        break;
    case LEVEL_MAP:
        StartLevel();
        break;
    case WINDOW_OPEN:
    case HELP:
        Enter(returnState_);
        break;
    case NEW_GAME:
    case NEXT_LEVEL:
        SetState(LEVEL_MAP);
        break;
    case LEVEL_START:
        AdvanceLevelStart(row);
        break;
    case PRE_END_LEVEL_BAD:
        Enter(END_LEVEL_BAD);
        endWait_.Start(kEndWaitMs, true);
        ShowEndCard(false);
        background_->Whiten();
        break;
    case PRE_END_LEVEL_GOOD:
        Enter(END_LEVEL_GOOD);
        endWait_.Start(kEndWaitMs, true);
        ShowEndCard(true);
        break;
    case END_LEVEL_GOOD:
        NextLevel();
        break;
    case NO_MOVES:
        HidePrompt();
        AddDrops(DropsPerCloudClick());
        break;
    case BONUS_FLIGHT:
    case WAIT_FIRST_ON_TREE:
        Enter(CHECK_MOVES);
        break;
    case DROP_TO_TREE:
        if (tree_->IsFull())
            Rainbow();
        else
            LevellingCheck();
        break;
    case LIGHTNING_VERTICAL:
        if (lostFlag_) {
            background_->Whiten();
            Enter(PRE_END_LEVEL_BAD);
            break;
        }
        [[fallthrough]];  // as the horizontal lightning
    case LIGHTNING_HORIZONTAL:
        AdvanceLightning();
        break;
    case LEVELLING:
        LevellingCheck();
        break;
    case RAINBOW_SEGMENT:
        StartRainbowSegment();
        break;
    case ADD_ONE_DROP:
    case ADD_DROPS:
        AdvanceAddDrops();
        break;
    case INITIAL_FILL:
        AdvanceInitialFill();
        break;
    case ADD_DROPS_AFTER_RAINBOW:
        AdvanceAddDropsAfterRainbow();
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
            d->SetVisible(animated_);
        Enter(BONUS_FLIGHT);
    } else if (TopHasFreeEnd()) {
        Enter(PLAYER_TURN);
    } else if (state_ != NO_MOVES) {
        if (animated_ && prompt_ != nullptr)
            prompt_->SetVisible(true);
        cloudBlink_.Start(kPromptBlinkMs, true);
        cloudWait_.Start(kNoMovesWaitMs, true);
        Enter(NO_MOVES);
    }
}

// The level's counters start and the cloud rains the first rows.
void Game::AdvanceLevelStart(const LevelRow& row)
{
    needNewGame_ = false;
    HidePrompt();
    addDrop_.Start(kAddDropMs, true);
    addBonusLight_.Start(row.lightPeriod, true);
    addBonusDrops_.Start(row.bonusDropsPeriod, true);
    addBonusLightGor_.Start(row.lightGorPeriod, true);
    beginDrops_ = row.columns * kFirstFillRows;
    PlaySound(kSoundRain);
    PlaySound(kSoundLightLong);
    numberAddDrop_.Start(beginDrops_, false);
    Enter(INITIAL_FILL);
}

// A lightning has struck: the rainbow when the tree is full, else the
// field levels (the indicator's rain counts the strike).
void Game::AdvanceLightning()
{
    if (tree_->IsFull()) {
        Rainbow();
    } else {
        if (indicator_->State() == GameDrop::HIDDEN) {
            PlaySound(kSoundAddRain);
            UpdatePercent(+1);
        }
        LevellingCheck();
    }
}

// A wave of added drops has landed.
void Game::AdvanceAddDrops()
{
    if (!tree_->IsFull() && indicator_->State() == GameDrop::HIDDEN)
        UpdatePercent(-1);
    if (field_->IsFull())
        LevelLost();
    else if (tree_->IsFull())
        Rainbow();
    else if (!TopHasFreeEnd())
        OneDropWave();
    else
        LevellingCheck();
}

// The first rows have landed: the level is lost when they fill the field,
// else the first drop goes to the tree.
void Game::AdvanceInitialFill()
{
    if (!tree_->IsFull() && indicator_->State() == GameDrop::HIDDEN)
        UpdatePercent(-1);
    if (field_->IsFull()) {
        LevelLost();
    } else {
        waitFirstOnTree_.Start(animated_ ? kFirstOnTreeMs : 1, true);
        Enter(WAIT_FIRST_ON_TREE);
    }
}

// The refill after a rainbow has landed.
void Game::AdvanceAddDropsAfterRainbow()
{
    if (!tree_->IsFull() && indicator_->State() == GameDrop::HIDDEN)
        UpdatePercent(-1);
    if (TopHasFreeEnd())
        LevellingCheck();
    else
        OneDropWave();
}

void Game::Blink(int ms)
{
    if (blink_.Step(ms) && clickContinue_ != nullptr)
        clickContinue_->SetVisible(!clickContinue_->Visible);
}

void Game::AddDropStep(int ms)
{
    const bool fired = addDrop_.Step(ms);
    if (!fired && animated_)
        return;
    if (numberAddDrop_.Stoped()) {
        if (state_ == ADD_ONE_DROP || !field_->AnyFalling())
            Advance();
        return;
    }

    int kind = -1;
    if (state_ == ADD_ONE_DROP) {
        kind = DrawFreeEnd();
    } else {
        bool bonus = false;
        const int columns = field_->Columns();
        if (state_ == INITIAL_FILL && numberAddDrop_.Count() < beginDrops_ - 2 * columns) {
            if (addBonusLight_.Step(1)) {
                kind = GameDrop::kBonusVertical;
                bonus = true;
            } else if (addBonusDrops_.Step(1)) {
                kind = GameDrop::kBonusAddDrops;
                bonus = true;
            } else if (addBonusLightGor_.Step(1)) {
                kind = GameDrop::kBonusHorizontal;
                bonus = true;
            }
        }
        if (!bonus) {
            kind = -1;
            if (addDrop_.Count() == 0 && !TopHasFreeEnd())
                kind = DrawFreeEnd();
        }
    }

    if (field_->AddDrop(CloudCentreY(), 1, kind)) {
        numberAddDrop_.Step(1);
        UpdateNumbers(-1);
    } else {
        Advance();
    }
}

void Game::StateStep(int ms)
{
    switch (state_) {
    case CHECK_MOVES:
    case NEW_GAME:
    case LEVEL_START:
    case NEXT_LEVEL:
        Advance();
        break;
    case LEVEL_MAP:
    case WINDOW_OPEN:
        if (IsDemo() || !animated_)
            Advance();
        break;
    case HELP:
        if (!animated_)
            Advance();
        break;
    case LEVELLING:
    case LIGHTNING_HORIZONTAL:
        if (field_->SettleDone())
            Advance();
        break;
    case PRE_END_LEVEL_BAD:
        // Handled by Tick: it ends the state step.
        break;
    case PRE_END_LEVEL_GOOD:
        StepClearWonField(ms);
        break;
    case END_LEVEL_GOOD:
        if (endWait_.Step(ms) || !animated_)
            NextLevel();
        else
            Blink(ms);
        break;
    case END_LEVEL_BAD:
        StepLostLevelEnd(ms);
        break;
    case PLAYER_TURN:
        if (moveHint_.Step(ms))
            ShowMoveHint();
        break;
    case NO_MOVES:
        StepNoMoves(ms);
        break;
    case BONUS_FLIGHT:
        if (flightList_.empty())
            Advance();
        break;
    case DROP_TO_TREE:
        if (flightList_.empty() && (!tree_->IsFull() || tree_->AllArrived()))
            Advance();
        break;
    case LIGHTNING_VERTICAL:
        if (field_->StrikeDone())
            Advance();
        break;
    case WAIT_FIRST_ON_TREE:
        if (waitFirstOnTree_.Step(ms))
            Advance();
        break;
    case RAINBOW_SEGMENT:
        if (!tree_->IsCollecting())
            Advance();
        break;
    case ADD_ONE_DROP:
    case INITIAL_FILL:
    case ADD_DROPS:
    case ADD_DROPS_AFTER_RAINBOW:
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
        if (removal_.Step(ms))
            field_->RemoveRandomTopDrop();
        Blink(ms);
    }
}

// A lost level's end card waits; then the game goes two levels back (a new
// game before the first level).
void Game::StepLostLevelEnd(int ms)
{
    if (endWait_.Step(ms) || !animated_) {
        level_ -= 2;
        if (level_ < -1)
            SetState(NEW_GAME);
        else
            NextLevel();
    } else {
        Blink(ms);
    }
}

// The cloud prompt blinks until its wait is over (or at once when nothing
// is animated).
void Game::StepNoMoves(int ms)
{
    if (cloudBlink_.Step(ms) && prompt_ != nullptr)
        prompt_->SetVisible(!prompt_->Visible);
    if (cloudWait_.Step(ms) || !animated_)
        Advance();
}

void Game::RepeatStateSteps(int ms)
{
    for (int pass = 0; pass < kMaxStatePasses; ++pass) {
        const int before = state_;
        if (state_ == PRE_END_LEVEL_BAD) {
            if (!strikeColumns_.empty() && animated_) {
                const int column = strikeColumns_.back();
                strikeColumns_.pop_back();
                VerticalLightning(column);
                if (clickContinue_ != nullptr)
                    clickContinue_->SetVisible(!clickContinue_->Visible);
            } else {
                Advance();
                break;
            }
        } else {
            StateStep(ms);
        }
        if (state_ == before)
            break;
    }
}

void Game::Tick(int ms)
{
    // 1. The player's turn: the level number goes, the idle hints come.
    if (state_ == PLAYER_TURN) {
        panel_->ShowLevel(false);
        if (idleHint_.Step(ms))
            ShowIdleHints();
    }
    // 2.-3. Tips and the birds.
    tips_->Tick(ms);
    if (ambient_.Step(ms)) {
        PlaySound(kSoundCricket + TheRandom().Next() % 7);
        ambient_.Start(AmbientPeriod(), true);
    }
    // 4. The demonstration plays.
    if (IsDemo())
        demonstration_->Step(ms, *this);
    // 5. Closing skips the end screens.
    if (exiting_) {
        if (state_ == PRE_END_LEVEL_BAD || state_ == END_LEVEL_BAD)
            SetState(NEW_GAME);
        else if (state_ == PRE_END_LEVEL_GOOD || state_ == END_LEVEL_GOOD)
            NextLevel();
    }
    // 6. Sparks and the move-to-rain indicator.
    sparks_->Tick();
    indicator_->Tick(ms);
    if (indicator_->State() == GameDrop::DEAD) {
        indicator_->SetState(GameDrop::HIDDEN);
        if (state_ != END_LEVEL_GOOD && percent_ > 99) {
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
}
