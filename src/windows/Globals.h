#ifndef WINDOWS_GLOBALS_H
#define WINDOWS_GLOBALS_H

#include <string>

// The player's settings. Every field is kept in "save/globals.sav" under
// "Globals." + its name and starts at its default before main runs. What the
// shell only knows while it runs (the screen, the focus, a drag) is the main
// loop's (ShellState in app/MainLoop.h).
struct GlobalSettings {
    // Stored, in the order of the settings file.
    std::string PlayerName = "Manager";  // names the saved game "savep/" + name + ".sav"
    int SoundVolume = 64;                // sound effects, mixer scale 0..128
    int MusicVolume = 64;                // music, mixer scale 0..128
    bool AutoSave = true;                // stored only
    int Speed = 0;                       // stored only
    int KindGame = 0;                    // stored only
    bool DirectSound = true;             // stored only
    bool FullScreen = true;              // full screen instead of the frameless window
    bool DemoMode = false;               // stored only
    bool SoundOn = true;                 // sound effects on
    bool MusicOn = true;                 // music on
    bool DontShowBeginHelp = false;      // the help does not open by itself
    int MainWindowPosX = -1;             // desktop x of the frameless window; -1 centres it
    int MainWindowPosY = -1;             // desktop y; -1 centres it
    int MaxLevelPuzzle = 0;              // stored only
    int MaxLevelStrateg = 0;             // stored only
    bool ShowTips = true;                // tips shown during play

    // Stored outside the list above.
    std::string Version = "1.0";  // "Globals.ver": the whole text of ver.txt
    int GameType = 1;             // "Globals.GameType": stored only
    std::string Language;         // "Globals.Language": a language code, "" follows the desktop
    bool SharpPixels = false;     // "Globals.SharpPixels": whole-number scaling instead of filling the screen
    int CalmEffects = -1;         // "Globals.CalmEffects": 1 on, 0 off, -1 (no key) follows the desktop

    // Not stored: known while the game runs.
    bool DesktopReducedMotion = false;  // the desktop asks for less motion (set at start-up)
};

extern GlobalSettings Globals;

// Name used when the settings hold no usable player name.
extern const char* const kDefaultPlayerName;

// The folder of the players' saved games, "savep".
extern const char* const kPlayersFolder;

// True when name can be its own file name: 1 to 64 bytes, no path
// separator, no "..", no control bytes (PlayerRegistry::IsPlainFileName).
bool IsSafePlayerName(const std::string& name);
// True when name can be a player's: 1 to PlayerRegistry::kMaxNameChars
// characters. Any other name is kept inside its file (PlayerRegistry).
bool IsUsablePlayerName(const std::string& name);

// The saved game of the current player: "savep/" + Globals.PlayerName + ".sav"
// for a name that can be a file name, the file that holds the name for any
// other (PlayerRegistry::FileFor), the default player's for a name that
// cannot be a player's. Always inside "savep/".
std::string PlayerSaveFile();

// The calm effects are on: as chosen, else as the desktop asks.
bool CalmEffectsOn();

// The settings file, "save/globals.sav".
extern const char* const kSettingsFile;

// Reads "save/globals.sav". A file of another version (or of none) is read
// as well, with one log line naming both versions: every version so far
// keeps the same keys. A player name that cannot be a player's is replaced by the default
// with one log line, a language the game does not know by "" (the
// desktop's) with one log line.
void LoadGlobals();

// Writes "save/globals.sav": "Globals.ver", the seventeen settings, "Globals.GameType",
// "Globals.Language" and "Globals.SharpPixels" when they are set.
// The file before is kept as "save/globals.sav.bak" (SaveWriter). A save that
// fails leaves the file as it was, writes one log line with what the writer
// ran into ("Settings not saved to save/globals.sav: " + SaveWriter::Failure())
// and returns false, with the line's text in failure when given.
bool SaveGlobals(std::string* failure = nullptr);
// The same while the game is played: written on the save queue's thread
// (resources/SaveQueue.h); a failure goes to the log only.
void SaveGlobalsWhilePlaying();

#endif
