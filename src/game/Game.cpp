#include "game/Game.h"

#include <cstdlib>
#include <string>

#include "engine/BitmapFont.h"
#include "engine/ClipLib.h"
#include "engine/EngineConstants.h"
#include "engine/EngineServices.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/GameBackground.h"
#include "game/GameConstants.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/GameHost.h"
#include "game/LevelTable.h"
#include "game/objects/BallPool.h"
#include "game/objects/DropHalo.h"
#include "game/objects/GameRain.h"
#include "game/objects/GameTarget.h"
#include "game/objects/SparkPool.h"
#include "game/objects/Tips.h"
#include "resources/LSaveStore.h"
#include "resources/LSound.h"
#include "windows/Globals.h"
#include "windows/GWndHelp.h"
#include "windows/GWndMap.h"

namespace {

const char* const kPrefix = "Game.";

constexpr int kResultCancel = -2;   // a child window closed with Cancel / No / Escape

// Tips the game itself asks for or hides.
constexpr int kTipMoveHint  = 2;
constexpr int kTipUpper     = 4;
constexpr int kTipCloud     = 8;

// The state step of one tick repeats while the state changes. Every chain
// of changes ends within a few passes; the cap only keeps a fault in the
// rules from hanging the program.
constexpr int kMaxStatePasses = 64;

// The four scripts of the vertical lightning picture and their sounds.
struct LightningScript {
    const char* script;
    int         sound;
};
const LightningScript kVerticalScripts[4] = {
    {"0,1,2,3,4,i", kSoundLight},
    {"0,1,2,1,0,1,2,3,2,3,4,i", kSoundLightLong},
    {"0,1,2,1,2,3,4,i", kSoundLight},
    {"0,1,2,3,2,3,4,i", kSoundLight},
};

// A state a restored game can go on from. The window states are left out:
// the state they return to is not saved (a restored HELP, LEVEL_MAP or
// WINDOW_OPEN would wait for ever behind the level map), nor is NONE.
bool IsResumableState(int s)
{
    switch (s) {
    case Game::CHECK_MOVES: case Game::NEW_GAME: case Game::LEVELLING: case Game::LEVEL_START:
    case Game::PRE_END_LEVEL_BAD: case Game::PRE_END_LEVEL_GOOD: case Game::END_LEVEL_GOOD:
    case Game::END_LEVEL_BAD: case Game::PLAYER_TURN: case Game::NO_MOVES:
    case Game::BONUS_FLIGHT: case Game::DROP_TO_TREE: case Game::LIGHTNING_HORIZONTAL:
    case Game::LIGHTNING_VERTICAL: case Game::NEXT_LEVEL: case Game::WAIT_FIRST_ON_TREE:
    case Game::RAINBOW_SEGMENT: case Game::ADD_ONE_DROP: case Game::INITIAL_FILL:
    case Game::ADD_DROPS: case Game::ADD_DROPS_AFTER_RAINBOW:
        return true;
    default:
        return false;
    }
}

// A random period for the ambient sounds: below kAmbientMaxMs, never 0 (a
// counter of period 0 never signals, and the birds would fall silent for good).
int AmbientPeriod()
{
    return 1 + std::rand() % (Game::kAmbientMaxMs - 1);
}

} // namespace

const char* const Game::kSavedCounterNames[kSavedCounters] = {
    "CounterAddDropWave",
    "CounterAddDropWaveNumber",
    "CounterAddDrop",
    "CounterAddBonusLight",
    "CounterAddBonusLightGor",
    "CounterAddBonusDrops",
    "CounterNumberAddDrop",
    "CounterClickOnCloudBlink",
    "CounterClickOnCloudWait",
    "CounterWaitFirstOnTree",
};

Game::Game(LEngine* window, GameHost* host, bool showTips)
    : window_(window), host_(host)
{
    tree_.reset(new GameTarget(window_, true, this));
    tips_.reset(new Tips(window_, this));
    tips_->SetShown(showTips);
    field_.reset(new GameField(window_));
    background_.reset(new GameBackground());
    background_->Init(window_, true);

    idleHint_.Start(kIdleHintMs, true);
    moveHint_.Start(kMoveHintMs, true);
    ambient_.Start(AmbientPeriod(), true);
    addDrop_.Start(kAddDropMs, true);
    blink_.Start(kBlinkMs, true);
    demoTextBlink_.Start(kBlinkMs, true);
    demoTimer_.Start(kDemoStepMs, true);

    lightV_        = NewPicture(kClipLightVertical, false);
    lightH_        = NewPicture(kClipLightHorizontal, false);
    prompt_        = NewPicture(kClipCloudPrompt, false);
    clickContinue_ = NewPicture(kClipClickContinue, false);
    dropsLabel_    = NewPicture(kClipDropsLabel, true);
    slash_         = NewPicture(kClipSlash, true);
    saving_        = NewPicture(kClipSaving, false);
    demoCursor_    = NewPicture(kClipDemoCursor, false);
    demoText_      = NewPicture(kClipDemoText, false);

    panelBox_ = ClipLib::CreateClip(kClipPanelBox, false);
    scoreFont_.reset(new BitmapFont(kClipScoreFont, kFontCharsetDigits));
    const int boxW = panelBox_ != nullptr ? panelBox_->PicW : 0;
    const int boxH = panelBox_ != nullptr ? panelBox_->PicH : 0;
    scoreBox_  = NewBox(boxW, boxH, kScoreBoxX, kScoreBoxY, -25);
    dropsBox_  = NewBox(boxW, boxH, kDropsBoxX, kDropsBoxY, -25);
    targetBox_ = NewBox(boxW, boxH, kTargetBoxX, kTargetBoxY, -25);
    levelBox_  = NewBox(kLevelBoxW, kLevelBoxH, 0, 0, kLevelBoxDepth);
    if (levelBox_ != nullptr)
        levelBox_->SetVisible(false);

    // The halo balls and the sparks come before the first drop: its halo
    // takes its balls from the one and bursts them into the other.
    balls_.reset(new BallPool(window_, BallPool::kBalls));
    sparks_.reset(new SparkPool());
    sparks_->Create(window_, kSparkCount);

    indicator_.reset(new GameDrop(window_, true, this));
    indicator_->SetState(GameDrop::HIDDEN);

    tree_->ResetAll();
    helpAtStart_ = Globals.DontShowBeginHelp;
}

Game::~Game()
{
    flightList_.clear();
    indicator_.reset();
    field_.reset();
    tree_.reset();
    tips_.reset();
    background_.reset();
    scoreFont_.reset();
    DestroyPicture(lightV_);
    DestroyPicture(lightH_);
    DestroyPicture(prompt_);
    DestroyPicture(clickContinue_);
    DestroyPicture(dropsLabel_);
    DestroyPicture(slash_);
    DestroyPicture(gameOver_);
    DestroyPicture(saving_);
    DestroyPicture(demoCursor_);
    DestroyPicture(demoText_);
    DestroyPicture(scoreBox_);
    DestroyPicture(dropsBox_);
    DestroyPicture(targetBox_);
    DestroyPicture(levelBox_);
    delete panelBox_;   // never in the window
    panelBox_ = nullptr;
    sparks_.reset();
    balls_.reset();   // after every drop: their halos give their balls back
}

// --- pictures -------------------------------------------------------------

LClip* Game::NewPicture(int id, bool visible)
{
    LClip* c = ClipLib::CreateClip(id, false);
    if (c == nullptr)
        return nullptr;
    c->SetVisible(visible);
    if (window_ != nullptr)
        window_->AddClip(c);
    return c;
}

LClip* Game::NewBox(int w, int h, int x, int y, int depth)
{
    LClip* c = new LClip();
    c->PicW = w > 0 ? w : 1;
    c->PicH = h > 0 ? h : 1;
    c->CreateBlank(true);
    c->SetPos(x, y);
    c->z = depth;
    if (window_ != nullptr)
        window_->AddClip(c);
    return c;
}

void Game::DestroyPicture(LClip*& clip)
{
    if (clip == nullptr)
        return;
    if (window_ == nullptr || !window_->RemoveClip(clip, true))
        delete clip;
    clip = nullptr;
}

void Game::RemoveGameOver()
{
    DestroyPicture(gameOver_);
}

void Game::HidePrompt()
{
    if (prompt_ != nullptr)
        prompt_->SetVisible(false);
}

void Game::ShowPanel(bool show)
{
    for (LClip* c : {dropsLabel_, slash_, dropsBox_, targetBox_}) {
        if (c != nullptr)
            c->SetVisible(show);
    }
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

const GameCounter& Game::SavedCounter(int i) const
{
    const GameCounter* all[kSavedCounters] = {
        &addDropWave_, &addDropWaveNumber_, &addDrop_, &addBonusLight_, &addBonusLightGor_,
        &addBonusDrops_, &numberAddDrop_, &cloudBlink_, &cloudWait_, &waitFirstOnTree_};
    if (i < 0 || i >= kSavedCounters)
        i = 0;
    return *all[i];
}

// --- simple slots ---------------------------------------------------------

void Game::Pause() {}
void Game::Resume() {}

int Game::OnMouseMove(int x, int y)
{
    // Remembered for the hover highlight of the next tick.
    mouseX_ = x;
    mouseY_ = y;
    return 0;
}

int Game::OnLeftUp(int, int) { return 0; }
int Game::OnRightUp(int, int) { return 0; }
int Game::OnRightDown(int, int) { return 0; }
int Game::OnWheelDown(int, int) { return 0; }
int Game::OnWheelUp(int, int) { return 0; }
void Game::OnClipArrived(LClip*) {}
void Game::OnControlClick(LClipControl*) {}

int Game::OnLeftDown(int x, int y)
{
    if (demo_)
        EndDemo();
    else
        OnClick(x, y);
    return 0;
}

void Game::OnChildClosed(LEngine* child, int result, int)
{
    if (child == nullptr)
        return;
    GWndHelp* help = dynamic_cast<GWndHelp*>(child);
    const bool isMap = dynamic_cast<GWndMap*>(child) != nullptr;
    if (help == nullptr && !isMap)
        return;
    // The help page's box goes back into the setting, except when the page
    // was cancelled (Escape), which keeps the setting as it was.
    if (help != nullptr && result != kResultCancel)
        help->SyncDontShow(Globals.DontShowBeginHelp, false);
    if (host_ != nullptr)
        host_->SetPaused(false);
    Advance();
}

// --- states ---------------------------------------------------------------

void Game::Enter(int s)
{
    const int from = state_;
    previousState_ = state_;
    state_ = s;
    if (listener_ && from != s)
        listener_(from, s);
}

bool Game::SetState(int s)
{
    if (s == state_)
        return false;
    if (s == LEVEL_MAP) {
        if (animated_ && !demo_ && host_ != nullptr)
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
    if (animated_ && !demo_ && host_ != nullptr)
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
    for (const std::unique_ptr<GameDrop>& d : flightList_)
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
    if (!demo_ && (state_ == PRE_END_LEVEL_BAD || state_ == END_LEVEL_BAD)) {
        needNewGame_ = true;
        return true;
    }
    if (exiting_ && (state_ == PLAYER_TURN || state_ == NONE))
        return true;
    return demo_;
}

// --- level flow -----------------------------------------------------------

void Game::StartLevel()
{
    if (demo_)
        level_ = std::rand() % 5;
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
    ShowPanel(true);
    if (clickContinue_ != nullptr)
        clickContinue_->SetVisible(false);
    if (demoText_ != nullptr)
        demoText_->SetVisible(false);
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
    ShowPanel(false);
    lostFlag_ = true;
    strikeColumns_.clear();
    for (int c = 0; c < field_->Columns(); ++c)
        strikeColumns_.push_back(c);
    for (int i = static_cast<int>(strikeColumns_.size()) - 1; i > 0; --i) {
        const int j = std::rand() % (i + 1);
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
    ShowPanel(false);
    removal_.Start(kRemovalMs, true);
    tree_->FadeMarkers();
    tree_->SendDropsToRainbow();
    HidePrompt();
    if (demoCursor_ != nullptr && demoCursor_->Visible) {
        const double speed = kDemoCursorSpeed + (animated_ ? 0.0 : 1.0);
        demoCursor_->MoveTo(Waypoint(0, 0, speed), true, kKeepDepth);
    }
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

// --- actions --------------------------------------------------------------

void Game::SendToTree(GameDrop* drop)
{
    ++score_;
    Enter(DROP_TO_TREE);
    UpdateNumbers(-1);
    field_->KeepClip(drop->DetachMist());
    if (!tree_->Accept(drop)) {
        // Never expected (the field only hands out drops the tree takes);
        // the drop is out of the grid, so it goes rather than leaking.
        drop->Release(false);
        delete drop;
    }
    field_->ReleaseTopBonuses(flightList_);
}

void Game::StartAddWave(int n)
{
    HidePrompt();
    addDrop_.Start(kAddDropMs, true);
    numberAddDrop_.Start(n, false);
}

void Game::AddDrops(int n)
{
    if (state_ == LIGHTNING_HORIZONTAL || state_ == LIGHTNING_VERTICAL || state_ == ADD_DROPS)
        return;
    StartAddWave(n);
    Enter(ADD_DROPS);
}

int Game::DropsPerCloudClick()
{
    if (!addDropWaveNumber_.Step(1))
        return addDropWave_.Count() + 1;
    addDropWave_.Step(1);
    return addDropWave_.Count() + 1;
}

void Game::VerticalLightning(int column)
{
    if (state_ == LIGHTNING_HORIZONTAL || state_ == LIGHTNING_VERTICAL || state_ == ADD_DROPS)
        return;
    Enter(LIGHTNING_VERTICAL);
    const LightningScript& s = kVerticalScripts[std::rand() % 4];
    const int columns = field_->Columns();
    if (column == -1 && columns > 0)
        column = std::rand() % columns;
    // A bonus that drifted past the edge still strikes a column of the field.
    if (column < 0)
        column = 0;
    if (columns > 0 && column >= columns)
        column = columns - 1;
    if (lightV_ != nullptr) {
        lightV_->SetSequence(s.script);
        lightV_->mode = CLIP_PLAY_FORWARD;
        lightV_->SetFrame(0);
        lightV_->TimeWait = 0;
        lightV_->SetPos(GameField::kCellW * column + field_->OriginX(), 100);
        lightV_->SetVisible(true);
    }
    PlaySound(s.sound);
    field_->StrikeColumn(column);
}

void Game::HorizontalLightning()
{
    if (state_ == LIGHTNING_HORIZONTAL || state_ == LIGHTNING_VERTICAL || state_ == ADD_DROPS)
        return;
    Enter(LIGHTNING_HORIZONTAL);
    PlaySound(kSoundLightGor);
    if (lightH_ != nullptr) {
        lightH_->mode = CLIP_PLAY_FORWARD;
        lightH_->SetFrame(0);
        lightH_->TimeWait = 0;
        lightH_->SetVisible(true);
    }
    field_->AbsorbBottomRow(LevelTable::Row(level_).absorbRows);
}

void Game::OnBonusArrived(GameDrop* drop)
{
    switch (drop->Kind()) {
    case GameDrop::kBonusVertical: {
        int x = 0, y = 0;
        drop->Position(x, y);
        VerticalLightning((x - field_->OriginX()) / GameField::kCellW);
        break;
    }
    case GameDrop::kBonusAddDrops:
        AddDrops(LevelTable::Row(level_).bonusDropsAdd);
        break;
    case GameDrop::kBonusHorizontal:
        HorizontalLightning();
        break;
    default:
        break;
    }
}

void Game::OnClick(int x, int y)
{
    if (tips_->OnClick(x, y))
        return;

    if (state_ == PLAYER_TURN && field_->Contains(x, y)) {
        const int column = (x - field_->OriginX()) / GameField::kCellW;
        const int row = (y - GameField::kTop) / GameField::kCellH;
        GameDrop* drop = field_->PickDrop(column, row, badClicks_).release();   // SendToTree owns it
        if (drop != nullptr) {
            badClicks_ = 0;
            SendToTree(drop);
            tips_->Hide(kTipMoveHint);
            tips_->Hide(kTipUpper);
        }
    } else if (state_ == PRE_END_LEVEL_GOOD || state_ == END_LEVEL_GOOD) {
        Enter(END_LEVEL_GOOD);
        Advance();
    } else if (state_ == NO_MOVES) {
        Advance();
    } else if (state_ == PRE_END_LEVEL_BAD || state_ == END_LEVEL_BAD || lostFlag_) {
        level_ -= 2;
        if (level_ < -1)
            SetState(NEW_GAME);
        else
            NextLevel();
    }

    if (state_ == PLAYER_TURN && background_->Cloud().Contains(x, y)) {
        AddDrops(DropsPerCloudClick());
        tips_->Hide(kTipCloud);
    }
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
    return (std::rand() % 2 == 0) ? upper : lower;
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
    indicator_->LaunchToRainbow(kClipIndicator, GameTarget::kRainbowX, GameTarget::kRainbowY,
                                ex, ey, kIndicatorSpeed);
    percentPending_ = true;
    StartAddWave(LevelTable::Row(level_).rainbowRefill);
    Enter(ADD_DROPS_AFTER_RAINBOW);
}

void Game::Advance()
{
    const LevelRow& row = LevelTable::Row(level_);
    switch (state_) {
    case CHECK_MOVES:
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
        break;
    case PRE_END_LEVEL_BAD:
        Enter(END_LEVEL_BAD);
        endWait_.Start(kEndWaitMs, true);
        RemoveGameOver();
        gameOver_ = NewPicture(kClipGameOver, true);
        background_->Whiten();
        break;
    case PRE_END_LEVEL_GOOD:
        Enter(END_LEVEL_GOOD);
        endWait_.Start(kEndWaitMs, true);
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
        [[fallthrough]];   // as the horizontal lightning
    case LIGHTNING_HORIZONTAL:
        if (tree_->IsFull()) {
            Rainbow();
        } else {
            if (indicator_->State() == GameDrop::HIDDEN) {
                PlaySound(kSoundAddRain);
                UpdatePercent(+1);
            }
            LevellingCheck();
        }
        break;
    case LEVELLING:
        LevellingCheck();
        break;
    case RAINBOW_SEGMENT:
        StartRainbowSegment();
        break;
    case ADD_ONE_DROP:
    case ADD_DROPS:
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
        break;
    case INITIAL_FILL:
        if (!tree_->IsFull() && indicator_->State() == GameDrop::HIDDEN)
            UpdatePercent(-1);
        if (field_->IsFull()) {
            LevelLost();
        } else {
            waitFirstOnTree_.Start(animated_ ? kFirstOnTreeMs : 1, true);
            Enter(WAIT_FIRST_ON_TREE);
        }
        break;
    case ADD_DROPS_AFTER_RAINBOW:
        if (!tree_->IsFull() && indicator_->State() == GameDrop::HIDDEN)
            UpdatePercent(-1);
        if (TopHasFreeEnd())
            LevellingCheck();
        else
            OneDropWave();
        break;
    default:
        break;
    }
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
        if (demo_ || !animated_)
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
        if (field_->IsEmpty() || !animated_) {
            Advance();
        } else {
            if (removal_.Step(ms))
                field_->RemoveRandomTopDrop();
            Blink(ms);
        }
        break;
    case END_LEVEL_GOOD:
        if (endWait_.Step(ms) || !animated_)
            NextLevel();
        else
            Blink(ms);
        break;
    case END_LEVEL_BAD:
        if (endWait_.Step(ms) || !animated_) {
            level_ -= 2;
            if (level_ < -1)
                SetState(NEW_GAME);
            else
                NextLevel();
        } else {
            Blink(ms);
        }
        break;
    case PLAYER_TURN:
        if (moveHint_.Step(ms))
            ShowMoveHint();
        break;
    case NO_MOVES:
        if (cloudBlink_.Step(ms) && prompt_ != nullptr)
            prompt_->SetVisible(!prompt_->Visible);
        if (cloudWait_.Step(ms) || !animated_)
            Advance();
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

void Game::Tick(int ms)
{
    // 1. The player's turn: the level number goes, the idle hints come.
    if (state_ == PLAYER_TURN) {
        if (levelBox_ != nullptr)
            levelBox_->SetVisible(false);
        if (idleHint_.Step(ms))
            ShowIdleHints();
    }
    // 2.-3. Tips and the birds.
    tips_->Tick(ms);
    if (ambient_.Step(ms)) {
        PlaySound(kSoundCricket + std::rand() % 7);
        ambient_.Start(AmbientPeriod(), true);
    }
    // 4. The demonstration plays.
    if (demo_)
        DemoStep(ms);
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
    // 10. The pointer (or the demonstration cursor) highlights drops.
    Hover();
}

void Game::Hover()
{
    int x = mouseX_;
    int y = mouseY_;
    if (demo_ && demoCursor_ != nullptr) {
        x = TruncCoord(demoCursor_->x);
        y = TruncCoord(demoCursor_->y);
    }
    if (field_->Contains(x, y)) {
        int lower = 0, upper = 0;
        tree_->FreeEnds(lower, upper);
        field_->Hover((x - field_->OriginX()) / GameField::kCellW,
                      (y - GameField::kTop) / GameField::kCellH, lower, upper);
    }
    tree_->OnMouseMove(x, y);
}

// --- saving ---------------------------------------------------------------

void Game::Save()
{
    if (demo_)
        return;
    if (state_ == NEW_GAME || state_ == END_LEVEL_GOOD || state_ == END_LEVEL_BAD)
        needNewGame_ = true;
    if (!LSaveStore::OpenWrite(PlayerSaveFile()))
        return;
    const std::string p = kPrefix;
    int level = level_;
    bool needNew = needNewGame_;
    int percent = percent_;
    int begin = beginDrops_;
    int score = score_;
    bool lost = lostFlag_;
    int state = state_;
    LSaveStore::Exchange(p, "CurrentRound", level, 1);
    LSaveStore::Exchange(p, "NeedNewGame", needNew, 1);
    LSaveStore::Exchange(p, "Percent", percent, 1);
    LSaveStore::Exchange(p, "BeginDrops", begin, 1);
    LSaveStore::Exchange(p, "Score", score, 1);
    LSaveStore::Exchange(p, "SetPRE_END_LEVEL_BAD_AfterLIGHT", lost, 1);
    LSaveStore::Exchange(p, "iGameState", state, 1);
    for (int i = 0; i < kSavedCounters; ++i)
        SavedCounter(i).Save(kPrefix, kSavedCounterNames[i]);
    field_->Save(kPrefix);
    tree_->Save(p);
    background_->Save(p);
    tips_->Save(kPrefix);
    LSaveStore::Close();
}

bool Game::Load()
{
    if (demo_)
        return false;
    if (!LSaveStore::OpenRead(PlayerSaveFile()))
        return false;
    const std::string p = kPrefix;
    int state = state_;
    LSaveStore::Exchange(p, "iGameState", state, 0);
    LSaveStore::Exchange(p, "CurrentRound", level_, 0);
    LSaveStore::Exchange(p, "NeedNewGame", needNewGame_, 0);
    LSaveStore::Exchange(p, "Percent", percent_, 0);
    LSaveStore::Exchange(p, "BeginDrops", beginDrops_, 0);
    LSaveStore::Exchange(p, "Score", score_, 0);
    LSaveStore::Exchange(p, "SetPRE_END_LEVEL_BAD_AfterLIGHT", lostFlag_, 0);
    // The file comes from outside: a state the game does not know or cannot
    // go on from would leave it waiting for ever, and a level outside the
    // table has no row.
    Enter(IsResumableState(state) ? state : CHECK_MOVES);
    level_ = LevelTable::ClampIndex(level_);
    if (percent_ < 0)
        percent_ = 0;
    if (percent_ > 100)
        percent_ = 100;
    if (needNewGame_) {
        LSaveStore::Close();
        return false;
    }

    GameCounter* all[kSavedCounters] = {
        &addDropWave_, &addDropWaveNumber_, &addDrop_, &addBonusLight_, &addBonusLightGor_,
        &addBonusDrops_, &numberAddDrop_, &cloudBlink_, &cloudWait_, &waitFirstOnTree_};
    for (int i = 0; i < kSavedCounters; ++i)
        all[i]->Load(kPrefix, kSavedCounterNames[i]);
    field_->Init(this, LevelTable::Row(level_).columns);
    field_->Load(kPrefix);
    tree_->Load(p);
    indicator_->SetState(GameDrop::HIDDEN);
    background_->SetLevel(level_);
    background_->SetPercent(percent_);
    const bool tipsOk = tips_->Load(kPrefix);
    const bool ok = LSaveStore::IsOk() && tipsOk;
    LSaveStore::Close();

    moveHint_.Start(kMoveHintMs, true);
    ambient_.Start(AmbientPeriod(), true);
    SetAnimated(true);
    ResetPanel();
    UpdateNumbers(-1);
    return ok;
}
