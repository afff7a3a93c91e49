// Saving and restoring a game in progress.
#include "game/Game.h"

#include <memory>
#include <string>
#include <utility>

#include "game/GameBackground.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/objects/GameTarget.h"
#include "game/objects/Tips.h"
#include "content/LevelTable.h"
#include "resources/SaveQueue.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"
#include "platform/Log.h"

namespace {

const char* const kPrefix = "Game.";

}  // namespace

void Game::Save()
{
    Write(false);
}

void Game::SaveWhilePlaying()
{
    Write(true);
}

// Fills one writer with the rules, field, tree, tips and statistics, then either queues it or
// commits it on the spot. The demonstration and an empty file name write nothing.
void Game::Write(bool inBackground)
{
    if (IsDemo())
        return;
    const bool levelOver = rules_.IsLevelOver();
    if (!levelOver)
        rules_.MarkFinishedForSave();
    if (saveFile_.empty())
        return;
    // Held by pointer so that ownership can pass to the save queue below.
    auto writer = std::make_unique<SaveWriter>();
    if (!writer->Open(saveFile_)) {
        ReportSaveFailure("Game not saved to " + saveFile_ + ": " + writer->Failure());
        return;
    }
    const std::string p = kPrefix;
    if (levelOver) {
        // The end screens' outcome: the next start goes on where clicking
        // through them would have led, with an empty field and tree.
        const int outcome = rules_.SaveOutcomeValues(*writer, kPrefix);
        GameField::SaveEmpty(*writer, kPrefix, LevelTable::Row(outcome).columns);
        GameTarget::SaveEmpty(*writer, p);
    } else {
        rules_.SaveValues(*writer, kPrefix);
        field_->Save(*writer, kPrefix);
        tree_->Save(*writer, p);
    }
    tips_->Save(*writer, kPrefix);
    if (stats_ != nullptr)
        stats_->Put(*writer);
    // Reset before the commit's result is known, so a failed commit is not asked for again at the
    // next tick but after the next level event or period.
    autoSave_.Saved();
    if (inBackground) {
        // The queue logs a failure; the save at close reports its own.
        TheSaveQueue().Submit(std::move(writer), "Game");
        return;
    }
    saveFailure_.clear();
    if (!writer->Commit())
        ReportSaveFailure("Game not saved to " + saveFile_ + ": " + writer->Failure());
}

// Reads and clears the flag Tick raises, so one request is reported once.
bool Game::TakeSaveRequest()
{
    const bool due = saveDue_;
    saveDue_ = false;
    return due;
}

void Game::ReportSaveFailure(const std::string& text)
{
    saveFailure_ = text;
    Log(text + "\n");
}

// The early false returns leave field and tree untouched; a false at the end comes after the game
// was set up from what was read.
bool Game::Load()
{
    if (IsDemo() || saveFile_.empty())
        return false;
    SaveReader reader;
    if (!reader.Open(saveFile_))
        return false;
    // The rules come first, because NeedNewGame and the column count for the field depend on them.
    rules_.LoadValues(reader, kPrefix);
    if (NeedNewGame())
        return false;

    const std::string p = kPrefix;
    field_->Init(this, rules_.Row().columns);
    field_->Load(reader, kPrefix);
    tree_->Load(reader, p);
    indicator_->SetState(GameDrop::HIDDEN);
    background_->SetLevel(Level());
    background_->SetPercent(Percent());
    // Called before the test below, so the tips are read whatever the reader's state, and IsOk
    // covers their reads too.
    const bool tipsOk = tips_->Load(reader, kPrefix);
    const bool ok = reader.IsOk() && tipsOk;

    autoSave_.Saved();  // what is on disk is what plays now
    moveHint_.Start(kMoveHintMs, true);
    ambient_.Start(AmbientPeriod(), true);
    SetAnimated(true);
    ResetPanel();
    UpdateNumbers(-1);
    return ok;
}
