#include "game/Game.h"

#include <cstdlib>

#include "content/ClipId.h"
#include "engine/FocusRing.h"
#include "engine/EngineServices.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/Demonstration.h"
#include "game/GameBackground.h"
#include "game/GameConstants.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/GamePanel.h"
#include "game/objects/BallPool.h"
#include "game/objects/GameRain.h"
#include "game/objects/GameTarget.h"
#include "game/objects/RingOffsetTable.h"
#include "game/objects/SparkPool.h"
#include "game/objects/Tips.h"
#include "platform/Random.h"

Game::Game(LEngine* window, GameHost* host, const GameSettings& settings)
    : window_(window), host_(host), helpAtStart_(settings.dontShowBeginHelp),
      developerKeys_(settings.developerKeys), saveFile_(settings.saveFile), stats_(settings.stats),
      calm_(settings.calmEffects)
{
    PrepareRingTable();

    tree_ = std::make_unique<GameTarget>(window_, true, this);
    tips_ = std::make_unique<Tips>(window_, this);
    keyRing_ = std::make_unique<FocusRing>(window_, kKeyFocusDepth);
    tips_->SetShown(settings.showTips);
    autoSave_.SetEnabled(settings.autoSave);
    field_ = std::make_unique<GameField>(window_);
    background_ = std::make_unique<GameBackground>();
    background_->Init(window_, true);

    idleHint_.Start(kIdleHintMs, true);
    moveHint_.Start(kMoveHintMs, true);
    ambient_.Start(AmbientPeriod(), true);
    blink_.Start(kBlinkMs, true);

    // Pictures of equal depth are drawn in the order they were made.
    lightV_ = NewWindowPicture(window_, kClipLightVertical, false);
    if (lightV_ != nullptr)
        lightV_->Stop();  // hidden until a strike plays it: nothing to step for
    lightH_ = NewWindowPicture(window_, kClipLightHorizontal, false);
    SoftenFlashes();
    prompt_ = NewWindowPicture(window_, kClipCloudPrompt, false);
    clickContinue_ = NewWindowPicture(window_, kClipClickContinue, false);
    panel_ = std::make_unique<GamePanel>(window_);
    saving_ = NewWindowPicture(window_, kClipSaving, false);
    demonstration_ = std::make_unique<Demonstration>(window_);

    // The halo balls and the sparks come before the first drop: its halo
    // takes its balls from the one and bursts them into the other.
    balls_ = std::make_unique<BallPool>(window_, BallPool::kBalls);
    sparks_ = std::make_unique<SparkPool>();
    sparks_->Create(window_, SparkCount());

    indicator_ = std::make_unique<GameDrop>(window_, true, this);
    indicator_->SetState(GameDrop::HIDDEN);

    tree_->ResetAll();
}

// The order is spelled out because members are otherwise destroyed in reverse order of
// declaration, which would release balls_ and sparks_ before the field and the tree.
// demonstration_ outlives the drops, the field and the tree, so IsDemo can still be answered while
// they go.
Game::~Game()
{
    keyRing_.reset();
    flightList_.clear();
    indicator_.reset();
    field_.reset();
    tree_.reset();
    tips_.reset();
    background_.reset();
    lightV_.reset();
    lightH_.reset();
    prompt_.reset();
    clickContinue_.reset();
    gameOver_.reset();
    saving_.reset();
    demonstration_.reset();
    panel_.reset();
    sparks_.reset();
    balls_.reset();  // after every drop: their halos give their balls back
}

void Game::PrepareRingTable()
{
    FillRingOffsetTableOnce();
}

int Game::AmbientPeriod()
{
    return 1 + EffectsRandom().Next() % (kAmbientMaxMs - 1);
}

// --- pictures -------------------------------------------------------------

void Game::RemoveGameOver()
{
    gameOver_.reset();
    newBest_.reset();
    endCardMs_ = -1;
}

void Game::ShowEndCard(bool won)
{
    // The card's frames: 0 lost on the first level (a new game follows),
    // 1..5 lost (back to that level), 6..11 level 1..6 cleared. Levels past
    // the sixth replay its row, so the sixth card serves them too.
    const int last = kEndCardLevels - 1;
    const int level = Level();
    const int index = level < 0 ? 0 : (level > last ? last : level);
    RemoveGameOver();
    endCardMs_ = 0;
    if (clickContinue_ != nullptr)
        clickContinue_->SetVisible(false);
    gameOver_ = NewWindowPicture(window_, kClipGameOver, true);
    const int frame = won ? kEndCardLevels + index : index;
    if (gameOver_ == nullptr)
        return;
    gameOver_->Stop();  // one card, not a slide show
    if (frame < gameOver_->FrameCount())
        gameOver_->SetFrame(frame);
    ShowNewBest();
}

// The card is read first: "Click to continue" and the click that goes on
// wait until it has been up for kEndCardReadMs.
void Game::StepEndCard(int ms)
{
    if (!EndCardJustShown())
        return;
    endCardMs_ += ms;
    if (EndCardJustShown())
        return;
    blink_.Start(kBlinkMs, true);  // a whole blink period in sight first
    if (clickContinue_ != nullptr)
        clickContinue_->SetVisible(true);
}

bool Game::EndCardJustShown() const
{
    return endCardMs_ >= 0 && endCardMs_ < kEndCardReadMs;
}

void Game::HidePrompt()
{
    if (prompt_ != nullptr)
        prompt_->SetVisible(false);
}

void Game::PlaySound(int id)
{
    Sound().Play(id, kSoundAnyChannel);
}

int Game::CloudCentreY() const
{
    return background_->Cloud().CentreY();
}

// --- RunningGame ----------------------------------------------------------

Tips* Game::GetTips()
{
    return tips_.get();
}

bool Game::IsDemo() const
{
    // Also asked while the game's objects are being built or released.
    return demonstration_ != nullptr && demonstration_->IsOn();
}

void Game::TreeFreeEnds(int& lower, int& upper) const
{
    tree_->FreeEnds(lower, upper);
}

void Game::ShowTreeHint(bool force)
{
    tree_->ShowHint(force);
}

int Game::RainBandMiddle(int x) const
{
    const GameRain* rain = background_->Rain();
    // -1 means there is no arc picture to measure, so a caller has to test for it before using the
    // result as a height.
    if (rain == nullptr || rain->Clip() == nullptr)
        return -1;
    return rain->BandY(x, -1);
}

// --- RulesBoard -----------------------------------------------------------

bool Game::TopHasFreeEnd()
{
    // More than a question: the tree gives its two free ends, and the field marks the top drops
    // that fit them while finding the answer.
    int lower = 0, upper = 0;
    tree_->FreeEnds(lower, upper);
    return field_->MarkTopLayer(lower, upper);
}

bool Game::FieldFull() const
{
    return field_->IsFull();
}

bool Game::TreeFull() const
{
    return tree_->IsFull();
}

// --- the demonstration ----------------------------------------------------

void Game::PlayDemoStep(int ms)
{
    const bool continueShown = clickContinue_ != nullptr && clickContinue_->IsVisible();
    int x = 0;
    int y = 0;
    switch (demonstration_->Step(ms, State(), continueShown)) {
    case Demonstration::Command::kClick:
        demonstration_->Target(x, y);
        OnClick(x, y);
        demonstration_->Clicked();
        break;
    case Demonstration::Command::kAimAtCloud:
        x = background_->Cloud().CentreX();
        y = background_->Cloud().CentreY();
        demonstration_->SetOff(x, y, animated_);
        break;
    case Demonstration::Command::kAimAtDrop:
        field_->MovableDropPoint(true, x, y);  // a random drop and point: the rules' draws
        demonstration_->SetOff(x, y, animated_);
        break;
    case Demonstration::Command::kNone:
        break;
    }
}

// --- the closing handshake ------------------------------------------------

void Game::SetAnimated(bool a)
{
    animated_ = a;
    if (!a) {
        if (lightV_ != nullptr)
            lightV_->SetVisible(false);
        if (lightH_ != nullptr)
            lightH_->SetVisible(false);
        HidePrompt();
    }
    indicator_->SetAnimated(a);
    field_->SetAnimated(a);
    tree_->SetVisible(a);
    background_->SetAnimated(a);
    for (const std::unique_ptr<GameDrop>& d : flightList_)
        d->SetAnimated(a);
    if (a)
        sparks_->Create(window_, SparkCount());
    else
        sparks_->Clear();
}

void Game::BeginClosing()
{
    // SetAnimated leaves this text alone, so it stays up while the rest of the play is hidden.
    if (saving_ != nullptr)
        saving_->SetVisible(true);
    exiting_ = true;
    SetAnimated(false);
}

bool Game::IsReadyToClose()
{
    return rules_.IsReadyToClose(IsDemo(), exiting_);
}

// --- the demonstration ----------------------------------------------------

void Game::StartDemo()
{
    demonstration_->Start();
    SetState(GameState::NEW_GAME);
}

void Game::StopDemo()
{
    demonstration_->Stop();
}

void Game::EndDemo()
{
    StopDemo();
    if (Load())
        OpenLevelMapOver();
    else
        SetState(GameState::NEW_GAME);
}
