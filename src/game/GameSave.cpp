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
#include "resources/LSaveStore.h"
#include "platform/Log.h"

namespace {

// Save and Load must pass the same prefix, or stored values are not found again.
const char* const kPrefix = "Game.";

// The text of a game that could not be written (the file the game was saved
// to before stays as it was). error: errno of the failure, 0 when there is none.
std::string SaveFailureText(const std::string& path, const char* what, int error)
{
    // Gives, for example, "Game not saved to a.sav: the file cannot be written (No space left on
    // device)".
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
    // Runs even when there is no save file to write.
    rules_.MarkFinishedForSave();
    if (saveFile_.empty())
        return;
    saveFailure_.clear();
    // Successful library calls do not reset errno, so an old error could otherwise be reported as
    // this one's cause.
    errno = 0;
    if (!LSaveStore::OpenWrite(saveFile_)) {
        ReportSaveFailure(SaveFailureText(saveFile_, "the file cannot be created", errno));
        return;
    }
    const std::string p = kPrefix;
    // The same Exchange serves both directions: 1 writes here, 0 reads in Load.
    rules_.Exchange(kPrefix, 1);
    field_->Save(kPrefix);
    tree_->Save(p);
    background_->Save(p);
    tips_->Save(kPrefix);
    errno = 0;
    if (!LSaveStore::Close())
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
    if (!LSaveStore::OpenRead(saveFile_))
        return false;
    // The rules are read first: NeedNewGame, the column count, the level and the percentage below
    // depend on them.
    rules_.Exchange(kPrefix, 0);
    if (NeedNewGame()) {
        LSaveStore::Close();
        return false;
    }

    const std::string p = kPrefix;
    // The field is set up with the restored column count before its contents are loaded.
    field_->Init(this, rules_.Row().columns);
    field_->Load(kPrefix);
    tree_->Load(p);
    indicator_->SetState(GameDrop::HIDDEN);
    background_->SetLevel(Level());
    background_->SetPercent(Percent());
    const bool tipsOk = tips_->Load(kPrefix);
    // The store's status is taken before Close. A bad read does not stop the steps below; the
    // caller learns of it only from the result.
    const bool ok = LSaveStore::IsOk() && tipsOk;
    LSaveStore::Close();

    moveHint_.Start(kMoveHintMs, true);
    ambient_.Start(AmbientPeriod(), true);
    SetAnimated(true);
    ResetPanel();
    UpdateNumbers(-1);
    return ok;
}
