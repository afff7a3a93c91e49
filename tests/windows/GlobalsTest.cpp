#include "windows/Globals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestKit.h"
#include "resources/LPackFile.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Positions matter as well as names: the save test indexes the stored entries by them, so
// FullScreen is entry 8 and GameType entry 18. Language comes last and is left out of the file
// when none is chosen, which gives 19 entries instead of 20.
const std::vector<std::string> kKeysInOrder = {"Globals.ver",
                                               "Globals.PlayerName",
                                               "Globals.SoundVolume",
                                               "Globals.MusicVolume",
                                               "Globals.AutoSave",
                                               "Globals.Speed",
                                               "Globals.KindGame",
                                               "Globals.DirectSound",
                                               "Globals.FullScreen",
                                               "Globals.DemoMode",
                                               "Globals.SoundOn",
                                               "Globals.MusicOn",
                                               "Globals.DontShowBeginHelp",
                                               "Globals.MainWindowPosX",
                                               "Globals.MainWindowPosY",
                                               "Globals.MaxLevelPuzzle",
                                               "Globals.MaxLevelStrateg",
                                               "Globals.ShowTips",
                                               "Globals.GameType",
                                               "Globals.Language"};

// Runs each test in a fresh folder laid out like the game's: run/ is the
// working folder (with save/ and savep/), _800/ beside it holds loose data.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to exist before a test touches a file, because the tests use paths
        // relative to the working folder.
        folder_ = std::make_unique<testkit::RunFolder>("settings");
        Globals = GlobalSettings();
        ASSERT_FALSE(LPackFile::IsOpen()) << "these tests read loose files";
    }
    void TearDown() override
    {
        folder_.reset();
        // Other tests in the same program share this object, so changed settings must not outlive
        // the test.
        Globals = GlobalSettings();
    }
    // Writes save/globals.sav holding exactly these entries.
    static void WriteSettings(const Entries& entries)
    {
        SaveWriter writer;
        // A failed ASSERT leaves only this helper; the calling test carries on and then fails on
        // its own checks.
        ASSERT_TRUE(writer.Open("save/globals.sav"));
        for (const auto& entry : entries) {
            writer.Put("", entry.first, entry.second);
        }
        ASSERT_TRUE(writer.Commit());
    }
    static Entries ReadSettings()
    {
        SaveReader reader;
        // EXPECT rather than ASSERT, because fatal assertions need a function that returns void
        // and this one returns the entries.
        EXPECT_TRUE(reader.Open("save/globals.sav"));
        return reader.Entries();
    }

    std::unique_ptr<testkit::RunFolder> folder_;
};

TEST_F(SettingsTest, DefaultsBeforeAnythingIsLoaded)
{
    // A local record shows the values a new object starts with, whatever has been done to the
    // shared Globals.
    GlobalSettings g;
    EXPECT_EQ("Manager", g.PlayerName);
    EXPECT_EQ(64, g.SoundVolume);
    EXPECT_EQ(64, g.MusicVolume);
    EXPECT_TRUE(g.AutoSave && g.DirectSound && g.FullScreen && g.SoundOn && g.MusicOn && g.ShowTips);
    EXPECT_FALSE(g.DemoMode || g.DontShowBeginHelp);
    EXPECT_EQ(0, g.Speed + g.KindGame + g.MaxLevelPuzzle + g.MaxLevelStrateg);
    EXPECT_EQ(-1, g.MainWindowPosX);
    EXPECT_EQ(-1, g.MainWindowPosY);
    EXPECT_EQ("1.0", g.Version);
    EXPECT_EQ(1, g.GameType);
}

TEST_F(SettingsTest, SavedFileHoldsExactlyTheTwentyKeysInOrder)
{
    // The line break belongs to the version and must survive the round trip, since loading
    // compares versions exactly.
    Globals.Version = "1.1\n";
    Globals.PlayerName = "Ann";
    Globals.MusicVolume = 9;
    Globals.FullScreen = false;
    Globals.MainWindowPosX = 120;
    Globals.GameType = 3;
    Globals.Language = "pt_BR";
    SaveGlobals();
    Entries entries = ReadSettings();
    std::vector<std::string> keys;
    for (const auto& e : entries)
        keys.push_back(e.first);
    EXPECT_EQ(kKeysInOrder, keys);
    // Fatal, because the checks below index up to entry 19 and would read past the end of a
    // shorter list.
    ASSERT_EQ(20u, entries.size());
    EXPECT_EQ("1.1\n", entries[0].second);
    EXPECT_EQ("Ann", entries[1].second);
    EXPECT_EQ("9", entries[3].second);
    // Flags are stored as digits: FullScreen was set to false above, so its entry reads "0".
    EXPECT_EQ("0", entries[8].second);
    EXPECT_EQ("120", entries[13].second);
    EXPECT_EQ("-1", entries[14].second);
    EXPECT_EQ("3", entries[18].second);
    EXPECT_EQ("pt_BR", entries[19].second);

    // Everything comes back into a fresh record of the same version.
    Globals = GlobalSettings();
    // A fresh record has version "1.0"; without this line the file's "1.1\n" would not match and
    // nothing would be loaded.
    Globals.Version = "1.1\n";
    LoadGlobals();
    EXPECT_EQ("Ann", Globals.PlayerName);
    EXPECT_EQ(9, Globals.MusicVolume);
    EXPECT_FALSE(Globals.FullScreen);
    EXPECT_EQ(120, Globals.MainWindowPosX);
    EXPECT_EQ(-1, Globals.MainWindowPosY);
    EXPECT_EQ(3, Globals.GameType);
    EXPECT_EQ("pt_BR", Globals.Language);
}

// Sharp pixels are written only when chosen, after the language, and come
// back; a file without the key fills the screen.
TEST_F(SettingsTest, SharpPixelsAreKeptOnlyWhenChosen)
{
    SaveGlobals();
    for (const auto& e : ReadSettings())
        EXPECT_NE("Globals.SharpPixels", e.first);
    Globals.SharpPixels = true;
    SaveGlobals();
    const Entries entries = ReadSettings();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ("Globals.SharpPixels", entries.back().first);
    Globals = GlobalSettings();
    LoadGlobals();
    EXPECT_TRUE(Globals.SharpPixels);

    // Back to filling the screen: the key goes from the file again.
    Globals.SharpPixels = false;
    SaveGlobals();
    for (const auto& e : ReadSettings())
        EXPECT_NE("Globals.SharpPixels", e.first);
    Globals = GlobalSettings();
    LoadGlobals();
    EXPECT_FALSE(Globals.SharpPixels);
}

// The language names a folder of pictures: a stored code the game does not
// have follows the desktop instead, with one log line. A file from before the
// setting existed follows the desktop too.
TEST_F(SettingsTest, OnlyAKnownLanguageIsLoaded)
{
    // Covers a known code, an empty one, a missing key and three unknown codes. The last two
    // contain path steps, which would lead out of the picture folder if they were used as a folder
    // name.
    const struct {
        const char* stored;  // null: no such key
        const char* loaded;
        bool logged;
    } cases[] = {
        {"ru", "ru", false}, {"", "", false},         {nullptr, "", false},
        {"xx", "", true},    {"../../etc", "", true}, {"de/../..", "", true},
    };
    for (const auto& c : cases) {
        // ShowTips defaults to true, so finding it false after the load proves that a rejected
        // language does not discard the other settings.
        Entries file = {{"Globals.ver", "1.0"}, {"Globals.ShowTips", "0"}};
        if (c.stored != nullptr)
            file.push_back({"Globals.Language", c.stored});
        WriteSettings(file);
        Globals = GlobalSettings();
        testing::internal::CaptureStderr();
        LoadGlobals();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.loaded, Globals.Language) << (c.stored ? c.stored : "(none)");
        EXPECT_FALSE(Globals.ShowTips);
        // Comparing the whole captured text checks both that the line appears just once and that
        // the accepted cases log nothing.
        EXPECT_EQ(c.logged ? "Unknown language in save/globals.sav, following the desktop\n" : "", log);
    }
}

// A settings file written by the game before the save reader and writer
// existed loads into the record and is written back byte for byte.
TEST_F(SettingsTest, EarlierSettingsFileLoadsAndIsWrittenBackUnchanged)
{
    const char* source = std::getenv("RAINTREE_SOURCE_DIR");
    // Must stop here on null, since the pointer is used to build a std::string below.
    ASSERT_NE(source, nullptr);
    // Binary mode keeps line breaks unconverted, as the comparison at the end is byte for byte.
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string earlier = bytes(std::string(source) + "/tests/windows/files/globals.sav");
    // A file that could not be opened reads as an empty string, so the size check catches that as
    // well as a changed sample.
    ASSERT_EQ(705u, earlier.size());
    {
        // The inner block closes the stream, so all bytes are in the file before LoadGlobals opens
        // it.
        std::ofstream out("save/globals.sav", std::ios::binary | std::ios::trunc);
        out << earlier;
    }
    LoadGlobals();
    EXPECT_EQ("Rain Tree", Globals.PlayerName);
    EXPECT_EQ(32, Globals.SoundVolume);
    EXPECT_EQ(100, Globals.MusicVolume);
    EXPECT_FALSE(Globals.FullScreen);
    EXPECT_FALSE(Globals.MusicOn);
    EXPECT_TRUE(Globals.DontShowBeginHelp);
    EXPECT_EQ(120, Globals.MainWindowPosX);
    EXPECT_FALSE(Globals.ShowTips);

    // With the old file gone, the bytes compared below can only come from the new save.
    ASSERT_EQ(0, std::remove("save/globals.sav"));
    ASSERT_TRUE(SaveGlobals());
    // Compared inside EXPECT_TRUE so that a mismatch prints the short message instead of two
    // blocks of raw bytes.
    EXPECT_TRUE(bytes("save/globals.sav") == earlier) << "the settings file differs from the one loaded";
}

// An update changes the version (ver.txt): the settings of an earlier or a
// later version are read all the same, with one log line naming both
// versions (line breaks shown as escapes), since every version so far keeps
// the same keys.
TEST_F(SettingsTest, SettingsOfAnotherVersionAreKept)
{
    struct Case {
        const char* stored;  // null: the file has no version
        const char* logged;
    } cases[] = {
        {"1.0\n", ""},
        {"0.9", "Settings of version \"0.9\" read by version \"1.0\\n\"\n"},
        {"1.1", "Settings of version \"1.1\" read by version \"1.0\\n\"\n"},
        {"1.0", "Settings of version \"1.0\" read by version \"1.0\\n\"\n"},
        {"2.0\x01\"", "Settings of version \"2.0\\x01\\x22\" read by version \"1.0\\n\"\n"},
        {nullptr, "Settings without a version read by version \"1.0\\n\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "(no version)");
        Entries file = {{"Globals.SoundVolume", "17"}, {"Globals.MusicVolume", "101"},
                        {"Globals.FullScreen", "0"},   {"Globals.MainWindowPosX", "240"},
                        {"Globals.GameType", "7"},     {"Globals.DontShowBeginHelp", "1"},
                        {"Globals.Language", "pl"}};
        if (c.stored != nullptr)
            file.insert(file.begin(), {"Globals.ver", c.stored});
        WriteSettings(file);
        Globals = GlobalSettings();
        Globals.Version = "1.0\n";
        testing::internal::CaptureStderr();
        LoadGlobals();
        EXPECT_EQ(c.logged, testing::internal::GetCapturedStderr());
        EXPECT_EQ(17, Globals.SoundVolume);
        EXPECT_EQ(101, Globals.MusicVolume);
        EXPECT_FALSE(Globals.FullScreen);
        EXPECT_EQ(240, Globals.MainWindowPosX);
        EXPECT_EQ(7, Globals.GameType);
        EXPECT_TRUE(Globals.DontShowBeginHelp);
        EXPECT_EQ("pl", Globals.Language);
        // Missing keys keep their defaults; the running version stays.
        EXPECT_EQ(-1, Globals.MainWindowPosY);
        EXPECT_EQ("Manager", Globals.PlayerName);
        EXPECT_EQ("1.0\n", Globals.Version);
        // Saved again, the file carries the running version.
        ASSERT_TRUE(SaveGlobals());
        EXPECT_EQ("1.0\n", ReadSettings()[0].second);
    }

    // The safety checks hold for every version.
    WriteSettings({{"Globals.ver", "0.9"}, {"Globals.PlayerName", ""}, {"Globals.Language", "xx"}});
    Globals = GlobalSettings();
    testing::internal::CaptureStderr();
    LoadGlobals();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ("Manager", Globals.PlayerName);
    EXPECT_EQ("", Globals.Language);
}

TEST_F(SettingsTest, MissingOrDamagedFileKeepsTheDefaults)
{
    testing::internal::CaptureStdout();
    LoadGlobals();
    // The message for a missing file goes to stdout, unlike the language and player name messages,
    // which the other tests capture from stderr.
    EXPECT_EQ("Error open file save/globals.sav\n", testing::internal::GetCapturedStdout());
    EXPECT_TRUE(Globals.FullScreen);

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream("save/globals.sav", std::ios::binary) << "not a coded block at all";
    LoadGlobals();
    EXPECT_TRUE(Globals.FullScreen);
    EXPECT_EQ(64, Globals.MusicVolume);

    // The next save writes a good file over it.
    Globals.FullScreen = false;
    SaveGlobals();
    EXPECT_EQ(19u, ReadSettings().size());  // no language chosen: no key for it
}

// A save that cannot be written is logged once with its reason and leaves
// what is there alone: the save folder is a plain file, or the settings file
// is a folder that the finished save cannot replace. Permissions would not
// stop a test run as root; these do.
TEST_F(SettingsTest, FailedSaveIsLoggedWithTheReason)
{
    struct Case {
        const char* how;
        const char* blocker;  // made where the folder or the file belongs
        bool blockerIsFolder;
        const char* reason;
    };
    const Case cases[] = {
        {"save is a file", "save", false, "the file cannot be created (Not a directory)"},
        {"globals.sav is a folder", "save/globals.sav", true,
         "the file there may not be read or replaced (Is a directory); it is left as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        fs::remove_all("save");
        if (c.blockerIsFolder) {
            fs::create_directories(c.blocker);
        } else {
            std::ofstream(c.blocker) << "kept";
        }
        testing::internal::CaptureStdout();  // the store's own open message
        testing::internal::CaptureStderr();
        SaveGlobals();
        const std::string log = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::string("Settings not saved to save/globals.sav: ") + c.reason + "\n", log);
        if (c.blockerIsFolder) {
            EXPECT_TRUE(fs::is_directory(c.blocker));
            EXPECT_TRUE(fs::is_empty(c.blocker));
        } else {
            std::ifstream in(c.blocker);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ("kept", text);
        }
        // No temporary file is left behind.
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator("save", ec))
            EXPECT_EQ(std::string::npos, e.path().filename().string().find(".tmp")) << e.path();
    }
}

TEST_F(SettingsTest, UnsafePlayerNamesAreKeptUnderASafeFileName)
{
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"Ann", true},
        {"Player One", true},
        {std::string(64, 'n'), true},
        {"", false},
        {std::string(65, 'n'), false},
        {"../../etc/passwd", false},
        {"a/b", false},
        {"a\\b", false},
        {"..", false},
        {"x..y", false},
        {"tab\there", false},
        {std::string("nul\0x", 5), false},
        {"del\x7f", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.safe, IsSafePlayerName(c.name)) << c.name;
        WriteSettings({{"Globals.ver", "1.0"}, {"Globals.PlayerName", c.name}});
        Globals = GlobalSettings();
        testing::internal::CaptureStderr();
        LoadGlobals();
        std::string log = testing::internal::GetCapturedStderr();
        // Only the empty name is unusable; any other is kept inside a file of a safe name.
        const bool usable = !c.name.empty();
        EXPECT_EQ(usable ? c.name : "Manager", Globals.PlayerName) << c.name;
        EXPECT_EQ(usable ? "" : "Unusable player name in save/globals.sav, using \"Manager\"\n", log);
        const std::string file = PlayerSaveFile();
        if (c.safe || !usable) {
            EXPECT_EQ("savep/" + (usable ? c.name : std::string("Manager")) + ".sav", file);
        } else {
            EXPECT_EQ(0u, file.rfind("savep/player-", 0)) << file;
            EXPECT_EQ(std::string::npos, file.find("..")) << file;
            EXPECT_EQ(std::string::npos, file.find('/', 6)) << file;
        }
    }
    // A name of more than 300 characters is not a player's.
    WriteSettings({{"Globals.ver", "1.0"}, {"Globals.PlayerName", std::string(301, 'n')}});
    Globals = GlobalSettings();
    testing::internal::CaptureStderr();
    LoadGlobals();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ("Manager", Globals.PlayerName);
    // A name set at run time never reaches a path either.
    Globals.PlayerName = "../x";
    EXPECT_EQ(0u, PlayerSaveFile().rfind("savep/player-", 0));
    Globals.PlayerName = "";
    EXPECT_EQ("savep/Manager.sav", PlayerSaveFile());
}

}  // namespace

namespace {

// The calm effects follow the desktop until the player chooses; only a
// choice is written, so a file without one keeps following the desktop.
TEST_F(SettingsTest, CalmEffectsFollowTheDesktopUntilChosen)
{
    Globals.DesktopReducedMotion = true;
    EXPECT_TRUE(CalmEffectsOn());
    ASSERT_TRUE(SaveGlobals());
    for (const auto& entry : ReadSettings())
        EXPECT_NE("Globals.CalmEffects", entry.first);

    Globals.CalmEffects = 0;
    EXPECT_FALSE(CalmEffectsOn()) << "the player's choice wins";
    ASSERT_TRUE(SaveGlobals());
    Globals = GlobalSettings();
    LoadGlobals();
    EXPECT_EQ(0, Globals.CalmEffects);

    WriteSettings({{"Globals.ver", "1.0"}, {"Globals.CalmEffects", "1"}});
    Globals = GlobalSettings();
    LoadGlobals();
    EXPECT_TRUE(CalmEffectsOn());
    WriteSettings({{"Globals.ver", "1.0"}});
    Globals = GlobalSettings();
    LoadGlobals();
    EXPECT_EQ(-1, Globals.CalmEffects);
    EXPECT_FALSE(CalmEffectsOn());
}

}  // namespace
