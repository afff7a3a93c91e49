// Reading and writing the settings file "save/globals.sav".
#include "windows/Globals.h"

#include <cerrno>
#include <cstring>

#include "resources/LSaveStore.h"
#include "platform/Language.h"
#include "platform/Log.h"

namespace {
const char* const kSettingsFile = "save/globals.sav";
const char* const kPrefix = "Globals.";
}  // namespace

void ExchangeGlobals(const char* prefix, int direction)
{
    const std::string p(prefix);
    GlobalSettings& g = Globals;
    LSaveStore::Exchange(p, "PlayerName", g.PlayerName, direction);
    LSaveStore::Exchange(p, "SoundVolume", g.SoundVolume, direction);
    LSaveStore::Exchange(p, "MusicVolume", g.MusicVolume, direction);
    LSaveStore::Exchange(p, "AutoSave", g.AutoSave, direction);
    LSaveStore::Exchange(p, "Speed", g.Speed, direction);
    LSaveStore::Exchange(p, "KindGame", g.KindGame, direction);
    LSaveStore::Exchange(p, "DirectSound", g.DirectSound, direction);
    LSaveStore::Exchange(p, "FullScreen", g.FullScreen, direction);
    LSaveStore::Exchange(p, "DemoMode", g.DemoMode, direction);
    LSaveStore::Exchange(p, "SoundOn", g.SoundOn, direction);
    LSaveStore::Exchange(p, "MusicOn", g.MusicOn, direction);
    LSaveStore::Exchange(p, "DontShowBeginHelp", g.DontShowBeginHelp, direction);
    LSaveStore::Exchange(p, "MainWindowPosX", g.MainWindowPosX, direction);
    LSaveStore::Exchange(p, "MainWindowPosY", g.MainWindowPosY, direction);
    LSaveStore::Exchange(p, "MaxLevelPuzzle", g.MaxLevelPuzzle, direction);
    LSaveStore::Exchange(p, "MaxLevelStrateg", g.MaxLevelStrateg, direction);
    LSaveStore::Exchange(p, "ShowTips", g.ShowTips, direction);
}

void LoadGlobals()
{
    if (!LSaveStore::OpenRead(kSettingsFile)) {
        LSaveStore::Close();
        return;
    }
    std::string version;
    LSaveStore::Exchange(kPrefix, "ver", version, 0);
    // Settings written by another version of the game are ignored.
    if (version == Globals.Version) {
        LSaveStore::Exchange(kPrefix, "GameType", Globals.GameType, 0);
        ExchangeGlobals(kPrefix, 0);
        LSaveStore::Exchange(kPrefix, "Language", Globals.Language, 0);
    }
    LSaveStore::Close();
    // The code names a folder of pictures: only a language the game has may get there.
    if (!Globals.Language.empty() && !IsKnownLanguage(Globals.Language)) {
        Log(std::string("Unknown language in ") + kSettingsFile + ", following the desktop\n");
        Globals.Language.clear();
    }
    // The name becomes part of a path: only a plain file name may get there.
    if (!IsSafePlayerName(Globals.PlayerName)) {
        Log(std::string("Unusable player name in ") + kSettingsFile + ", using \"" + kDefaultPlayerName +
            "\"\n");
        Globals.PlayerName = kDefaultPlayerName;
    }
}

namespace {

// The log line for a save that failed; errno holds the file system's reason
// (it is 0 when the settings themselves could not be coded).
bool ReportSaveFailure(std::string* failure)
{
    const int reason = errno;
    const std::string text = std::string("Settings not saved to ") + kSettingsFile + ": " +
                             (reason != 0 ? std::strerror(reason) : "the settings could not be coded");
    Log(text + "\n");
    if (failure != nullptr)
        *failure = text;
    return false;
}

}  // namespace

bool SaveGlobals(std::string* failure)
{
    errno = 0;
    if (!LSaveStore::OpenWrite(kSettingsFile)) {
        return ReportSaveFailure(failure);
    }
    std::string version = Globals.Version;
    LSaveStore::Exchange(kPrefix, "ver", version, 1);
    ExchangeGlobals(kPrefix, 1);
    LSaveStore::Exchange(kPrefix, "GameType", Globals.GameType, 1);
    LSaveStore::Exchange(kPrefix, "Language", Globals.Language, 1);
    errno = 0;
    if (!LSaveStore::Close()) {
        return ReportSaveFailure(failure);  // the file written before stays as it was
    }
    return true;
}
