#include "game/Game.h"

#include <cstdlib>

#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/CurrentGame.h"
#include "game/Demonstration.h"
#include "game/GameBackground.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/GamePanel.h"
#include "game/LevelTable.h"
#include "game/objects/GameRain.h"
#include "game/objects/GameTarget.h"
#include "game/objects/ObjectSound.h"
#include "game/objects/RingOffsetTable.h"
#include "game/objects/SparkPool.h"
#include "game/objects/Tips.h"

Game::Game(LEngine* window, GameHost* host, const GameSettings& settings)
    : window_(window), host_(host), helpAtStart_(settings.dontShowBeginHelp),
      saveFile_(settings.saveFile)
{
    PrepareRingTable();
    CurrentGame = this;

    tree_.reset(new GameTarget(window_, true));
    tips_.reset(new Tips(window_));
    field_.reset(new GameField(window_));
    background_.reset(new GameBackground());
    background_->Init(window_, true);

    idleHint_.Start(kIdleHintMs, true);
    moveHint_.Start(kMoveHintMs, true);
    ambient_.Start(AmbientPeriod(), true);
    addDrop_.Start(kAddDropMs, true);
    blink_.Start(kBlinkMs, true);

    // Pictures of equal depth are drawn in the order they were made.
    lightV_        = NewWindowPicture(window_, kClipLightVertical, false);
    lightH_        = NewWindowPicture(window_, kClipLightHorizontal, false);
    prompt_        = NewWindowPicture(window_, kClipCloudPrompt, false);
    clickContinue_ = NewWindowPicture(window_, kClipClickContinue, false);
    panel_.reset(new GamePanel(window_));
    saving_        = NewWindowPicture(window_, kClipSaving, false);
    demonstration_.reset(new Demonstration(window_));

    indicator_.reset(new GameDrop(window_, true));
    indicator_->SetState(GameDrop::HIDDEN);

    sparks_.reset(new SparkPool());
    sparks_->Create(window_, kSparkCount);

    tree_->ResetAll();
}

Game::~Game()
{
    for (GameDrop* d : flightList_)
        delete d;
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
    if (CurrentGame == this)
        CurrentGame = nullptr;
}

void Game::PrepareRingTable()
{
    static bool filled = false;
    if (filled)
        return;
    FillRingOffsetTable();
    filled = true;
}

int Game::AmbientPeriod()
{
    return 1 + std::rand() % (kAmbientMaxMs - 1);
}

// --- pictures -------------------------------------------------------------

void Game::RemoveGameOver()
{
    gameOver_.reset();
}

void Game::HidePrompt()
{
    if (prompt_ != nullptr)
        prompt_->SetVisible(false);
}

void Game::PlaySound(int id)
{
    PlayObjectSound(id);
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
    if (rain == nullptr || rain->Clip() == nullptr)
        return -1;
    return rain->BandY(x, -1);
}

int Game::TargetDrops() const
{
    return LevelTable::Row(level_).TargetDrops();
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
    indicator_->SetVisible(a);
    field_->SetVisible(a);
    tree_->SetVisible(a);
    background_->SetVisible(a);
    for (GameDrop* d : flightList_)
        d->SetVisible(a);
    if (a)
        sparks_->Create(window_, kSparkCount);
    else
        sparks_->Clear();
}

void Game::BeginClosing()
{
    if (saving_ != nullptr)
        saving_->SetVisible(true);
    exiting_ = true;
    SetAnimated(false);
}

bool Game::IsReadyToClose()
{
    if (!IsDemo() && (state_ == PRE_END_LEVEL_BAD || state_ == END_LEVEL_BAD)) {
        needNewGame_ = true;
        return true;
    }
    if (exiting_ && (state_ == PLAYER_TURN || state_ == NONE))
        return true;
    return IsDemo();
}

// --- the demonstration ----------------------------------------------------

void Game::StartDemo()
{
    demonstration_->Start();
    SetState(NEW_GAME);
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
        SetState(NEW_GAME);
}
