/*
 * Checks that PlayerRegistry keeps its list of players and the save files in one folder in step
 * through adding, finding, renaming, removing and scanning. Each test works in a scratch folder of
 * its own and looks at both sides: the list the registry gives, and the files on disk, read back
 * with SaveReader or listed with AllFiles. Files that the registry did not write are put in place
 * before it is created, then picked up from the folder. Names a file system could not take as they
 * are get special attention.
 */
#include "resources/PlayerRegistry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "ResourceTestUtil.h"
#include "resources/PlayerStats.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

namespace fs = std::filesystem;

namespace {

using testutil::TempDir;

// Every file under the scratch folder, as paths relative to it.
std::set<std::string> AllFiles(const std::string& root)
{
    // A set makes the result independent of the order in which the folder is walked, so two
    // listings can be compared directly. Folders themselves are not listed.
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files.insert(fs::relative(e.path(), root).string());
    return files;
}

// A saved game as the game wrote it before there were players.
void WriteOldSave(const std::string& path, int level)
{
    // No player name is stored, so a registry reading this file has to get the name from somewhere
    // else. The score is there to show later that the game's own entries survive.
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(path));
    writer.Put("Game.", "CurrentRound", level);
    writer.Put("Game.", "NeedNewGame", false);
    writer.Put("Game.", "Score", 77);
    ASSERT_TRUE(writer.Commit());
}

// The registry's folder lies one level below the scratch folder, so a file that lands beside it
// still shows up in AllFiles(dir_.Path()).
class PlayerRegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = dir_ / "savep";
        ASSERT_EQ(0, mkdir(folder_.c_str(), 0755));
    }
    TempDir dir_;
    std::string folder_;
};

TEST_F(PlayerRegistryTest, AddChooseAndRemoveAPlayer)
{
    PlayerRegistry registry(folder_);
    ASSERT_EQ(PlayerRegistry::Result::kOk, registry.Add("Ann"));
    ASSERT_EQ(PlayerRegistry::Result::kOk, registry.Add("Ben"));
    ASSERT_EQ(2u, registry.Players().size());
    EXPECT_EQ("Ben", registry.Players()[0].name) << "newest first";
    EXPECT_EQ(folder_ + "/Ann.sav", registry.FileFor("Ann"));
    // Ann is second because Ben was added after her. A player who has not played yet has level 0.
    EXPECT_EQ(0, registry.Players()[1].level);

    EXPECT_EQ(PlayerRegistry::Result::kTaken, registry.Add("Ann"));
    EXPECT_EQ(PlayerRegistry::Result::kEmpty, registry.Add(""));
    // 301 characters is one too many: the next test adds a name of 300 and expects it to be
    // accepted.
    EXPECT_EQ(PlayerRegistry::Result::kTooLong, registry.Add(std::string(301, 'x')));
    EXPECT_EQ(PlayerRegistry::Result::kMissing, registry.Remove("Cy"));

    ASSERT_EQ(PlayerRegistry::Result::kOk, registry.Remove("Ann"));
    // One player left also shows that the refused calls above added no rows.
    ASSERT_EQ(1u, registry.Players().size());
    EXPECT_FALSE(fs::exists(folder_ + "/Ann.sav"));
}

TEST_F(PlayerRegistryTest, EveryNameStaysInsideTheFolderAndComesBack)
{
    // Several of these cannot serve as file names: a slash splits a path, ".." is the parent
    // folder, and 300 letters exceed the 255 bytes common file systems allow. The registry must
    // choose another file name and still find the player by the name as typed.
    const std::string names[] = {
        "a/b",
        "../../escape",
        "..",
        std::string(300, 'n'),
        std::string(150, 'x') + "/" + std::string(149, 'y'),
        "Мария",
        std::string("Rain ") + "\xF0\x9F\x8C\xA7",  // an emoji
        "tab\there",
        "player-0123456789abcdef",  // looks like a made file name
        " ",
    };
    const std::set<std::string> before = AllFiles(dir_.Path());
    PlayerRegistry registry(folder_);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_EQ(PlayerRegistry::Result::kOk, registry.Add(name));
        const PlayerEntry* p = registry.Find(name);
        ASSERT_NE(nullptr, p);
        const std::string file = p->file;
        EXPECT_EQ(file, registry.FileFor(name));
        // One file in the folder, with a name of its own.
        const fs::path inside = fs::relative(fs::weakly_canonical(file), fs::canonical(folder_));
        // A relative path equals its own last part only when it has a single part. "../escape"
        // would differ from "escape" and fail, as would a file in a subfolder.
        EXPECT_EQ(inside.filename(), inside) << file;
        EXPECT_NE(inside.string().find(".sav"), std::string::npos);
        EXPECT_TRUE(fs::exists(file));
        // The name as typed is inside the file.
        SaveReader reader;
        ASSERT_TRUE(reader.Open(file));
        std::string stored;
        ASSERT_TRUE(reader.Get("Player.", "Name", stored));
        EXPECT_EQ(name, stored);
    }
    // All the names are present at once here, so none may have replaced another, for instance by
    // sharing its file.
    EXPECT_EQ(std::size(names), registry.Players().size());
    for (const std::string& name : names)
        ASSERT_EQ(PlayerRegistry::Result::kOk, registry.Remove(name)) << name;
    EXPECT_TRUE(registry.Players().empty());
    // Compares the whole scratch folder, so a backup or temporary file left by Remove would fail
    // too.
    EXPECT_EQ(before, AllFiles(dir_.Path())) << "nothing left anywhere";
}

TEST_F(PlayerRegistryTest, TheSavedGameOfBeforePlayersIsManagers)
{
    WriteOldSave(folder_ + "/Manager.sav", 6);
    PlayerRegistry registry(folder_);
    registry.Scan();
    ASSERT_EQ(1u, registry.Players().size());
    EXPECT_EQ("Manager", registry.Players()[0].name);
    // The level comes from the CurrentRound entry that WriteOldSave stored.
    EXPECT_EQ(6, registry.Players()[0].level);
    EXPECT_EQ(folder_ + "/Manager.sav", registry.FileFor("Manager"));

    // A player added later is listed first; Manager keeps the game.
    ASSERT_EQ(PlayerRegistry::Result::kOk, registry.Add("Zoe"));
    EXPECT_EQ("Zoe", registry.Players()[0].name);
    EXPECT_EQ("Manager", registry.Players()[1].name);
    EXPECT_EQ(6, registry.Players()[1].level);
}

// A file whose stored name is empty (written by hand, or by a broken copy)
// is listed under its file's name, never as a blank row.
TEST_F(PlayerRegistryTest, AnEmptyNameInsideIsTheFilesName)
{
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(folder_ + "/records.sav"));
    writer.Put("", "Player.Name", std::string());
    writer.Put("Game.", "CurrentRound", 2);
    ASSERT_TRUE(writer.Commit());
    PlayerRegistry registry(folder_);
    registry.Scan();
    ASSERT_EQ(1u, registry.Players().size());
    EXPECT_EQ("records", registry.Players()[0].name);
    EXPECT_EQ(folder_ + "/records.sav", registry.FileFor("records"));
}

// Renaming has to move the file, keep the game's entries and leave nothing under the old name.
// Scan is not called here, yet Manager must be known by the time of the first Rename.
TEST_F(PlayerRegistryTest, RenamingTakesTheGameAndRecordsAlong)
{
    WriteOldSave(folder_ + "/Manager.sav", 6);
    PlayerRegistry registry(folder_);
    ASSERT_EQ(PlayerRegistry::Result::kOk, registry.Add("Ann"));
    EXPECT_EQ(PlayerRegistry::Result::kTaken, registry.Rename("Manager", "Ann"));
    EXPECT_EQ(PlayerRegistry::Result::kMissing, registry.Rename("Nobody", "X"));
    EXPECT_EQ(PlayerRegistry::Result::kEmpty, registry.Rename("Manager", ""));

    struct Step {
        std::string from;
        // Each step starts from the name the one before gave. The slash in the first new name
        // rules out a file named just like the player, the second goes back to a plain name, and
        // the third renames a player to the same name, which must succeed rather than count as
        // taken.
        std::string to;
    } steps[] = {{"Manager", "Мария/2"}, {"Мария/2", "Maria"}, {"Maria", "Maria"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.to);
        ASSERT_EQ(PlayerRegistry::Result::kOk, registry.Rename(s.from, s.to));
        const PlayerEntry* p = registry.Find(s.to);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(6, p->level);
        EXPECT_EQ(2u, registry.Players().size());
        SaveReader reader;
        ASSERT_TRUE(reader.Open(p->file));
        int score = 0;
        // Read from the file itself, since the registry's list would not show that the score was
        // lost.
        EXPECT_TRUE(reader.Get("Game.", "Score", score));
        EXPECT_EQ(77, score);
    }
    EXPECT_EQ(folder_ + "/Maria.sav", registry.FileFor("Maria"));
    EXPECT_FALSE(fs::exists(folder_ + "/Manager.sav"));
    EXPECT_FALSE(fs::exists(folder_ + "/Manager.sav.bak"));
    // A leftover Manager.sav would be listed as a player of its own at the next Scan. The exact
    // set also rules out files left from the name in between.
    EXPECT_EQ(std::set<std::string>({"savep/Ann.sav", "savep/Maria.sav"}), AllFiles(dir_.Path()));
    EXPECT_EQ("Ann", registry.Players()[0].name) << "the renamed player keeps its place";
}

TEST_F(PlayerRegistryTest, ADamagedFileIsStillAPlayerNamedAfterIt)
{
    testutil::WriteFile(folder_ + "/Broken.sav", testutil::ToBytes("not a coded block"));
    testutil::WriteFile(folder_ + "/Keep.sav.bak", testutil::ToBytes("a backup is no player"));
    PlayerRegistry registry(folder_);
    registry.Scan();
    ASSERT_EQ(1u, registry.Players().size());
    EXPECT_EQ("Broken", registry.Players()[0].name);
    EXPECT_EQ(folder_ + "/Broken.sav", registry.FileFor("Broken"));
}

}  // namespace
