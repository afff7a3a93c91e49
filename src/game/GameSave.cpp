// Saving and restoring a game in progress.
#include "game/Game.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "game/GameBackground.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/objects/GameTarget.h"
#include "game/objects/Tips.h"
#include "game/rules/LevelTable.h"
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

}  // namespace

void Game::Save()
{
    if (IsDemo())
        return;
    const bool levelOver = rules_.IsLevelOver();
    if (!levelOver)
        rules_.MarkFinishedForSave();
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
    if (levelOver) {
        // The end screens' outcome: the next start goes on where clicking
        // through them would have led, with an empty field and tree.
        const int outcome = rules_.SaveOutcomeValues(writer, kPrefix);
        GameField::SaveEmpty(writer, kPrefix, LevelTable::Row(outcome).columns);
        GameTarget::SaveEmpty(writer, p);
    } else {
        rules_.SaveValues(writer, kPrefix);
        field_->Save(writer, kPrefix);
        tree_->Save(writer, p);
    }
    background_->Save(p);
    tips_->Save(writer, kPrefix);
    errno = 0;
    if (!writer.Commit()) {
        ReportSaveFailure(SaveFailureText(saveFile_, "the file cannot be written", errno));
        return;
    }
    autoSave_.Saved();
}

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

bool Game::Load()
{
    if (IsDemo() || saveFile_.empty())
        return false;
    SaveReader reader;
    if (!reader.Open(saveFile_))
        return false;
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
