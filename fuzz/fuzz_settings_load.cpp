// LoadGlobals on an arbitrary "save/globals.sav". Byte 0 selects how the rest
// becomes the file:
//   0: the bytes are the file as they are;
//   1: the bytes are the store's plain text (coded correctly);
//   2: the bytes are entries under the settings' own keys (coded correctly),
//      the current version entry first when bit 2 of byte 0 is set, so the
//      values reach the settings.
// Whatever loads must keep a usable player name, a file that does not decode
// must leave every default, and what loaded must survive SaveGlobals and a
// second LoadGlobals unchanged.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "resources/SaveReader.h"
#include "windows/Globals.h"

namespace {

const char* const kKeys[] = {
    "Globals.PlayerName",      "Globals.SoundVolume",    "Globals.MusicVolume",
    "Globals.AutoSave",        "Globals.Speed",          "Globals.KindGame",
    "Globals.DirectSound",     "Globals.FullScreen",     "Globals.DemoMode",
    "Globals.SoundOn",         "Globals.MusicOn",        "Globals.DontShowBeginHelp",
    "Globals.MainWindowPosX",  "Globals.MainWindowPosY", "Globals.MaxLevelPuzzle",
    "Globals.MaxLevelStrateg", "Globals.ShowTips",       "Globals.ver",
    "Globals.GameType",
};
const size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

typedef std::vector<std::pair<std::string, std::string>> Entries;

// Entries from the bytes: [key choice][value length][value bytes] ... A key
// choice past the list takes the value bytes as a key of its own; a value
// length with the top bit set writes a 32-bit number from the next 4 bytes.
Entries EntriesFrom(const uint8_t* data, size_t len, bool versionFirst, const std::string& version)
{
    Entries entries;
    if (versionFirst)
        entries.emplace_back("Globals.ver", version);
    size_t pos = 0;
    while (pos + 2 <= len && entries.size() < 64) {
        const size_t choice = data[pos] % (kKeyCount + 1);
        const uint8_t lengthByte = data[pos + 1];
        pos += 2;
        std::string value;
        if (lengthByte & 0x80) {
            uint32_t v = 0;
            for (int i = 0; i < 4 && pos < len; ++i, ++pos)
                v |= uint32_t(data[pos]) << (8 * i);
            value = std::to_string(static_cast<int32_t>(v));
        } else {
            const size_t n = std::min<size_t>(lengthByte, len - pos);
            value.assign(reinterpret_cast<const char*>(data) + pos, n);
            pos += n;
        }
        if (choice == kKeyCount)
            entries.emplace_back("Globals." + value, value);
        else
            entries.emplace_back(kKeys[choice], value);
    }
    return entries;
}

// The stored settings of a and b are the same.
bool SameSettings(const GlobalSettings& a, const GlobalSettings& b)
{
    return a.PlayerName == b.PlayerName && a.SoundVolume == b.SoundVolume && a.MusicVolume == b.MusicVolume &&
           a.AutoSave == b.AutoSave && a.Speed == b.Speed && a.KindGame == b.KindGame &&
           a.DirectSound == b.DirectSound && a.FullScreen == b.FullScreen && a.DemoMode == b.DemoMode &&
           a.SoundOn == b.SoundOn && a.MusicOn == b.MusicOn && a.DontShowBeginHelp == b.DontShowBeginHelp &&
           a.MainWindowPosX == b.MainWindowPosX && a.MainWindowPosY == b.MainWindowPosY &&
           a.MaxLevelPuzzle == b.MaxLevelPuzzle && a.MaxLevelStrateg == b.MaxLevelStrateg &&
           a.ShowTips == b.ShowTips && a.Version == b.Version && a.GameType == b.GameType;
}

// Defaults of a fresh start with the given version text.
GlobalSettings Fresh(const std::string& version)
{
    GlobalSettings g;
    g.Version = version;
    return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t* data = input + 1;
    const size_t len = size - 1;
    const std::string version = "1.1\n";

    static const std::string root = fuzz::ScratchFolder("settings");
    static const std::string save = fuzz::ScratchFolder("settings/save");
    static const std::string path = fuzz::ScratchFile(save, "globals.sav");
    static const std::string backup = fuzz::ScratchFile(save, "globals.sav.bak");
    static bool entered = (fuzz::EnterFolder(root), true);
    (void)entered;
    (void)backup;
    fuzz::QuietStdout();

    fuzz::Bytes file;
    switch (input[0] % 3) {
    case 0:
        file.assign(data, data + len);
        break;
    case 1:
        file = fuzz::Encode(data, len, (input[0] & 8) != 0);
        break;
    default: {
        std::string text;
        if (!SaveFormat::FormatText(EntriesFrom(data, len, (input[0] & 4) != 0, version), &text))
            return 0;
        file = fuzz::Encode(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        break;
    }
    }
    fuzz::WriteFile(path, file);

    // Settings of every version are read; only a file that does not decode
    // gives nothing.
    SaveReader reader;
    const bool decodes = reader.Open(path);

    Globals = Fresh(version);
    LoadGlobals();
    // Any name may be a player's; what must hold is that it is one and that
    // its saved game stays inside savep/.
    fuzz::Check(IsUsablePlayerName(Globals.PlayerName), "unusable player name after load");
    fuzz::Check(PlayerSaveFile().compare(0, 6, "savep/") == 0 &&
                    PlayerSaveFile().find('/', 6) == std::string::npos,
                "saved game outside savep/");
    if (!decodes)
        fuzz::Check(SameSettings(Globals, Fresh(version)), "settings taken from a file that does not decode");

    const GlobalSettings loaded = Globals;
    SaveGlobals();
    Globals = Fresh(version);
    LoadGlobals();
    fuzz::Check(SameSettings(Globals, loaded), "settings changed by a save and a load");
    return 0;
}
