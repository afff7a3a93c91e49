// Reading and writing the settings file "save/globals.sav".
#include "windows/Globals.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "resources/SaveQueue.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"
#include "platform/Language.h"
#include "platform/Log.h"

const char* const kSettingsFile = "save/globals.sav";

namespace {
const char* const kPrefix = "Globals.";

// The seventeen listed settings, in the order of the file.
void PutSettings(SaveWriter& writer, const GlobalSettings& g)
{
    writer.Put(kPrefix, "PlayerName", g.PlayerName);
    writer.Put(kPrefix, "SoundVolume", g.SoundVolume);
    writer.Put(kPrefix, "MusicVolume", g.MusicVolume);
    writer.Put(kPrefix, "AutoSave", g.AutoSave);
    writer.Put(kPrefix, "Speed", g.Speed);
    writer.Put(kPrefix, "KindGame", g.KindGame);
    writer.Put(kPrefix, "DirectSound", g.DirectSound);
    writer.Put(kPrefix, "FullScreen", g.FullScreen);
    writer.Put(kPrefix, "DemoMode", g.DemoMode);
    writer.Put(kPrefix, "SoundOn", g.SoundOn);
    writer.Put(kPrefix, "MusicOn", g.MusicOn);
    writer.Put(kPrefix, "DontShowBeginHelp", g.DontShowBeginHelp);
    writer.Put(kPrefix, "MainWindowPosX", g.MainWindowPosX);
    writer.Put(kPrefix, "MainWindowPosY", g.MainWindowPosY);
    writer.Put(kPrefix, "MaxLevelPuzzle", g.MaxLevelPuzzle);
    writer.Put(kPrefix, "MaxLevelStrateg", g.MaxLevelStrateg);
    writer.Put(kPrefix, "ShowTips", g.ShowTips);
}

// A missing key keeps its field.
void GetSettings(SaveReader& reader, GlobalSettings& g)
{
    reader.Get(kPrefix, "PlayerName", g.PlayerName);
    reader.Get(kPrefix, "SoundVolume", g.SoundVolume);
    reader.Get(kPrefix, "MusicVolume", g.MusicVolume);
    reader.Get(kPrefix, "AutoSave", g.AutoSave);
    reader.Get(kPrefix, "Speed", g.Speed);
    reader.Get(kPrefix, "KindGame", g.KindGame);
    reader.Get(kPrefix, "DirectSound", g.DirectSound);
    reader.Get(kPrefix, "FullScreen", g.FullScreen);
    reader.Get(kPrefix, "DemoMode", g.DemoMode);
    reader.Get(kPrefix, "SoundOn", g.SoundOn);
    reader.Get(kPrefix, "MusicOn", g.MusicOn);
    reader.Get(kPrefix, "DontShowBeginHelp", g.DontShowBeginHelp);
    reader.Get(kPrefix, "MainWindowPosX", g.MainWindowPosX);
    reader.Get(kPrefix, "MainWindowPosY", g.MainWindowPosY);
    reader.Get(kPrefix, "MaxLevelPuzzle", g.MaxLevelPuzzle);
    reader.Get(kPrefix, "MaxLevelStrateg", g.MaxLevelStrateg);
    reader.Get(kPrefix, "ShowTips", g.ShowTips);
}

// A version text for the log: quoted, its line breaks and other control
// bytes written as escapes ("1.1\n").
std::string ShownVersion(const std::string& version)
{
    std::string shown = "\"";
    for (char ch : version) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", c);
            shown += escaped;
        } else {
            shown += ch;
        }
    }
    return shown + "\"";
}

}  // namespace

void LoadGlobals()
{
    SaveReader reader;
    if (!reader.Open(kSettingsFile))
        return;
    std::string version;
    const bool versioned = reader.Get(kPrefix, "ver", version, true);
    // Another version's file is read too: its version tells what would need
    // migrating, and so far every version keeps the same keys with the same
    // meaning, so an update keeps the player's settings.
    if (!versioned) {
        Log("Settings without a version read by version " + ShownVersion(Globals.Version) + "\n");
    } else if (version != Globals.Version) {
        Log("Settings of version " + ShownVersion(version) + " read by version " +
            ShownVersion(Globals.Version) + "\n");
    }
    reader.Get(kPrefix, "GameType", Globals.GameType);
    GetSettings(reader, Globals);
    reader.Get(kPrefix, "Language", Globals.Language, true);
    reader.Get(kPrefix, "SharpPixels", Globals.SharpPixels, true);
    bool calm = false;
    if (reader.Get(kPrefix, "CalmEffects", calm, true))
        Globals.CalmEffects = calm ? 1 : 0;
    // The code names a folder of pictures: only a language the game has may get there.
    if (!Globals.Language.empty() && !IsKnownLanguage(Globals.Language)) {
        Log(std::string("Unknown language in ") + kSettingsFile + ", following the desktop\n");
        Globals.Language.clear();
    }
    // Any other name is kept inside its file (PlayerRegistry), never in a path.
    if (!IsUsablePlayerName(Globals.PlayerName)) {
        Log(std::string("Unusable player name in ") + kSettingsFile + ", using \"" + kDefaultPlayerName +
            "\"\n");
        Globals.PlayerName = kDefaultPlayerName;
    }
}

namespace {

// The log line for a save that failed, with what the writer ran into.
bool ReportSaveFailure(const SaveWriter& writer, std::string* failure)
{
    const std::string text = std::string("Settings not saved to ") + kSettingsFile + ": " + writer.Failure();
    Log(text + "\n");
    if (failure != nullptr)
        *failure = text;
    return false;
}

}  // namespace

namespace {

// The settings file's entries, in their order.
void PutAll(SaveWriter& writer)
{
    writer.Put(kPrefix, "ver", Globals.Version);
    PutSettings(writer, Globals);
    writer.Put(kPrefix, "GameType", Globals.GameType);
    // Only a chosen language is written, so a file that never had one stays
    // as it was; older versions ignore the key.
    if (!Globals.Language.empty())
        writer.Put(kPrefix, "Language", Globals.Language);
    // Likewise sharp pixels only when chosen: filling the screen is the default.
    if (Globals.SharpPixels)
        writer.Put(kPrefix, "SharpPixels", Globals.SharpPixels);
    // And the calm effects: without a choice the desktop decides.
    if (Globals.CalmEffects >= 0)
        writer.Put(kPrefix, "CalmEffects", Globals.CalmEffects == 1);
}

}  // namespace

bool SaveGlobals(std::string* failure)
{
    SaveWriter writer;
    if (!writer.Open(kSettingsFile)) {
        return ReportSaveFailure(writer, failure);
    }
    PutAll(writer);
    if (!writer.Commit()) {
        return ReportSaveFailure(writer, failure);  // the file written before stays as it was
    }
    return true;
}

void SaveGlobalsWhilePlaying()
{
    auto writer = std::make_unique<SaveWriter>();
    if (!writer->Open(kSettingsFile)) {
        ReportSaveFailure(*writer, nullptr);
        return;
    }
    PutAll(*writer);
    TheSaveQueue().Submit(std::move(writer), "Settings");
}
