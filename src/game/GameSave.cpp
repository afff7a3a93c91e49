// Saving and restoring a game in progress.
#include "game/Game.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "game/GameBackground.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/LevelTable.h"
#include "game/objects/GameTarget.h"
#include "game/objects/Tips.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"
#include "platform/Log.h"

namespace {

const char* const kPrefix = "Game.";

// The text of a game that could not be written (the file the game was saved
// to before stays as it was). error: errno of the failure, 0 when there is none.
std::string SaveFailureText(const std::string& path, const char* what, int error)
{
    std::string text = "Game not saved to " + path + ": " + what;
    if (error != 0)
        text += std::string(" (") + std::strerror(error) + ")";
    return text;
}

// A state a restored game can go on from. The window states are left out:
// the state they return to is not saved (a restored HELP, LEVEL_MAP or
// WINDOW_OPEN would wait for ever behind the level map), nor is NONE.
bool IsResumableState(int s)
{
    switch (s) {
    case Game::CHECK_MOVES:
    case Game::NEW_GAME:
    case Game::LEVELLING:
    case Game::LEVEL_START:
    case Game::PRE_END_LEVEL_BAD:
    case Game::PRE_END_LEVEL_GOOD:
    case Game::END_LEVEL_GOOD:
    case Game::END_LEVEL_BAD:
    case Game::PLAYER_TURN:
    case Game::NO_MOVES:
    case Game::BONUS_FLIGHT:
    case Game::DROP_TO_TREE:
    case Game::LIGHTNING_HORIZONTAL:
    case Game::LIGHTNING_VERTICAL:
    case Game::NEXT_LEVEL:
    case Game::WAIT_FIRST_ON_TREE:
    case Game::RAINBOW_SEGMENT:
    case Game::ADD_ONE_DROP:
    case Game::INITIAL_FILL:
    case Game::ADD_DROPS:
    case Game::ADD_DROPS_AFTER_RAINBOW:
        return true;
    default:
        return false;
    }
}

}  // namespace

// clang-format off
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
// clang-format on

// The saved counters, in kSavedCounterNames order.
GameCounter Game::*const Game::kSavedCounterMembers[kSavedCounters] = {
    &Game::addDropWave_,      &Game::addDropWaveNumber_, &Game::addDrop_,       &Game::addBonusLight_,
    &Game::addBonusLightGor_, &Game::addBonusDrops_,     &Game::numberAddDrop_, &Game::cloudBlink_,
    &Game::cloudWait_,        &Game::waitFirstOnTree_};

const GameCounter& Game::SavedCounter(int i) const
{
    if (i < 0 || i >= kSavedCounters)
        i = 0;
    return this->*kSavedCounterMembers[i];
}

void Game::SaveValues(SaveWriter& writer) const
{
    const std::string p = kPrefix;
    writer.Put(p, "CurrentRound", level_);
    writer.Put(p, "NeedNewGame", needNewGame_);
    writer.Put(p, "Percent", percent_);
    writer.Put(p, "BeginDrops", beginDrops_);
    writer.Put(p, "Score", score_);
    writer.Put(p, "SetPRE_END_LEVEL_BAD_AfterLIGHT", lostFlag_);
    writer.Put(p, "iGameState", static_cast<int>(state_));
    for (int i = 0; i < kSavedCounters; ++i)
        (this->*kSavedCounterMembers[i]).Save(writer, kPrefix, kSavedCounterNames[i]);
}

void Game::LoadValues(SaveReader& reader)
{
    const std::string p = kPrefix;
    int state = state_;
    reader.Get(p, "CurrentRound", level_);
    reader.Get(p, "NeedNewGame", needNewGame_);
    reader.Get(p, "Percent", percent_);
    reader.Get(p, "BeginDrops", beginDrops_);
    reader.Get(p, "Score", score_);
    reader.Get(p, "SetPRE_END_LEVEL_BAD_AfterLIGHT", lostFlag_);
    reader.Get(p, "iGameState", state);
    // The file comes from outside: a state the game does not know or cannot
    // go on from would leave it waiting for ever, and a level outside the
    // table has no row.
    Enter(IsResumableState(state) ? state : CHECK_MOVES);
    level_ = LevelTable::ClampIndex(level_);
    if (percent_ < 0)
        percent_ = 0;
    if (percent_ > 100)
        percent_ = 100;
    // Nothing more of a finished game is restored.
    if (needNewGame_)
        return;
    for (int i = 0; i < kSavedCounters; ++i)
        (this->*kSavedCounterMembers[i]).Load(reader, kPrefix, kSavedCounterNames[i]);
}

void Game::Save()
{
    if (IsDemo())
        return;
    if (state_ == NEW_GAME || state_ == END_LEVEL_GOOD || state_ == END_LEVEL_BAD)
        needNewGame_ = true;
    if (saveFile_.empty())
        return;
    saveFailure_.clear();
    errno = 0;
    SaveWriter writer;
    if (!writer.Open(saveFile_)) {
        ReportSaveFailure(SaveFailureText(saveFile_, "the file cannot be created", errno));
        return;
    }
    const std::string p = kPrefix;
    SaveValues(writer);
    field_->Save(writer, kPrefix);
    tree_->Save(writer, p);
    background_->Save(p);
    tips_->Save(writer, kPrefix);
    errno = 0;
    if (!writer.Commit())
        ReportSaveFailure(SaveFailureText(saveFile_, "the file cannot be written", errno));
}

void Game::ReportSaveFailure(const std::string& text)
{
    saveFailure_ = text;
    Log(text + "\n");
}

bool Game::Load()
{
    if (IsDemo() || saveFile_.empty())
        return false;
    SaveReader reader;
    if (!reader.Open(saveFile_))
        return false;
    LoadValues(reader);
    if (needNewGame_)
        return false;

    const std::string p = kPrefix;
    field_->Init(this, LevelTable::Row(level_).columns);
    field_->Load(reader, kPrefix);
    tree_->Load(reader, p);
    indicator_->SetState(GameDrop::HIDDEN);
    background_->SetLevel(level_);
    background_->SetPercent(percent_);
    const bool tipsOk = tips_->Load(reader, kPrefix);
    const bool ok = reader.IsOk() && tipsOk;

    moveHint_.Start(kMoveHintMs, true);
    ambient_.Start(AmbientPeriod(), true);
    SetAnimated(true);
    ResetPanel();
    UpdateNumbers(-1);
    return ok;
}
