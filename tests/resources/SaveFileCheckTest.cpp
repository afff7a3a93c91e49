// The start's look at a settings file or saved game: a damaged file is moved
// aside and its backup takes its place; a file the game may not use is left
// alone and never saved over.
#include "resources/SaveFileCheck.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "ResourceTestUtil.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

namespace {

using testutil::Bytes;
using testutil::ToBytes;

const char* const kRootSkip =
    "running as root: root reads and writes every file and folder whatever its mode, so the permission "
    "cannot be tested here (a folder or a broken link in the file's place is, in "
    "AFileTheGameCannotUseIsLeftAlone)";

class SaveFileCheckTest : public testing::Test {
protected:
    static void Save(const std::string& path, const SaveEntries& entries)
    {
        SaveWriter writer;
        ASSERT_TRUE(writer.Open(path));
        for (const auto& entry : entries)
            writer.Put("", entry.first, entry.second);
        ASSERT_TRUE(writer.Commit()) << writer.Failure();
    }

    // The entries of a save file, or "does not decode".
    static SaveEntries Load(const std::string& path)
    {
        SaveReader reader;
        testing::internal::CaptureStdout();
        const bool ok = reader.Open(path);
        testing::internal::GetCapturedStdout();
        return ok ? reader.Entries() : SaveEntries{{"does not decode", ""}};
    }

    static bool Exists(const std::string& path)
    {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }

    // The names in the test's folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        DIR* folder = opendir(dir.Path().c_str());
        while (const dirent* entry = folder != nullptr ? readdir(folder) : nullptr) {
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        }
        if (folder != nullptr)
            closedir(folder);
        std::sort(names.begin(), names.end());
        return names;
    }

    // 3 January 2027, 15:45:00 local time: "20270103-154500" in a name.
    static std::time_t Moment()
    {
        struct tm local = {};
        local.tm_year = 2027 - 1900;
        local.tm_mon = 0;
        local.tm_mday = 3;
        local.tm_hour = 15;
        local.tm_min = 45;
        local.tm_isdst = -1;
        return std::mktime(&local);
    }

    testutil::TempDir dir;
    const Bytes damaged = ToBytes("these bytes do not decode as a save file");
};

TEST_F(SaveFileCheckTest, ADamagedFileIsMovedAsideAndItsBackupTakesItsPlace)
{
    const std::string path = dir / "Manager.sav";
    const std::string backup = path + ".bak";
    Save(path, {{"Game.Level", "7"}});
    Save(path, {{"Game.Level", "8"}});  // keeps level 7 as the backup
    testutil::WriteFile(path, damaged);

    SaveFileCheck check(path);
    EXPECT_EQ(check.Run(Moment()), SaveFileState::kDamaged);
    const std::string moved = path + ".damaged-20270103-154500";
    EXPECT_EQ(check.MovedTo(), moved);
    EXPECT_EQ(testutil::ReadFile(moved), damaged) << "the damaged bytes are kept as they were";
    EXPECT_TRUE(check.Restored());
    EXPECT_EQ(Load(path), (SaveEntries{{"Game.Level", "7"}}));
    EXPECT_EQ(Load(backup), (SaveEntries{{"Game.Level", "7"}}))
        << "the backup stays until a save goes through";
    EXPECT_EQ(check.Notice().Text(false), "The file " + path + " was damaged. It was moved to " + moved +
                                              ", and its last good copy, " + backup +
                                              ", was put in its place.");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Manager.sav", "Manager.sav.bak",
                                                 "Manager.sav.damaged-20270103-154500"}));

    // Damaged again within the same second: the first one moved aside stays.
    testutil::WriteFile(path, ToBytes("other bytes"));
    EXPECT_EQ(check.Run(Moment()), SaveFileState::kDamaged);
    EXPECT_EQ(check.MovedTo(), moved + "-2");
    EXPECT_EQ(testutil::ReadFile(moved), damaged);
    EXPECT_EQ(testutil::ReadFile(moved + "-2"), ToBytes("other bytes"));
    EXPECT_EQ(Load(path), (SaveEntries{{"Game.Level", "7"}}));

    // Once it is good, there is nothing to do or to tell.
    EXPECT_EQ(check.Run(Moment()), SaveFileState::kGood);
    EXPECT_TRUE(check.MovedTo().empty());
    EXPECT_TRUE(check.Notice().IsEmpty());
    EXPECT_EQ(check.Notice().Text(false), "");
}

// Without a backup that decodes, the damaged file is moved aside all the
// same: the game starts without it (defaults, a new game), and a damaged
// backup is left as it is.
TEST_F(SaveFileCheckTest, ADamagedFileWithoutAGoodBackupIsMovedAside)
{
    const std::string path = dir / "globals.sav";
    const std::string backup = path + ".bak";
    const struct {
        const char* what;
        const char* backupBytes;  // null: no backup
    } cases[] = {{"no backup", nullptr}, {"damaged backup", "damaged backup"}, {"empty backup", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        unlink(backup.c_str());
        if (c.backupBytes != nullptr)
            testutil::WriteFile(backup, ToBytes(c.backupBytes));
        testutil::WriteFile(path, damaged);

        SaveFileCheck check(path);
        EXPECT_EQ(check.Run(Moment()), SaveFileState::kDamaged);
        EXPECT_FALSE(check.Restored());
        EXPECT_FALSE(Exists(path));
        ASSERT_FALSE(check.MovedTo().empty());
        EXPECT_EQ(testutil::ReadFile(check.MovedTo()), damaged);
        if (c.backupBytes != nullptr) {
            EXPECT_EQ(testutil::ReadFile(backup), ToBytes(c.backupBytes));
        }
        EXPECT_EQ(check.Notice().Text(false), "The file " + path + " was damaged. It was moved to " +
                                                  check.MovedTo() + ", and the game starts without it.");
        ASSERT_EQ(unlink(check.MovedTo().c_str()), 0);
    }
}

// A file the game cannot use is neither moved nor saved over, and the notice
// names it with the reason. These ways hold for root too.
TEST_F(SaveFileCheckTest, AFileTheGameCannotUseIsLeftAlone)
{
    const struct {
        const char* what;
        void (*make)(const std::string& path);
        const char* reason;
    } cases[] = {
        {"a folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); }, "Is a directory"},
        {"a link in a loop", [](const std::string& p) { ASSERT_EQ(symlink(p.c_str(), p.c_str()), 0); },
         "Too many levels of symbolic links"},
        {"a link that leads nowhere",
         [](const std::string& p) { ASSERT_EQ(symlink("no/such/file.sav", p.c_str()), 0); },
         "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir / "Manager.sav";
        c.make(path);
        struct stat before;
        ASSERT_EQ(lstat(path.c_str(), &before), 0);

        SaveFileCheck check(path);
        EXPECT_EQ(check.Run(Moment()), SaveFileState::kNotAccessible);
        EXPECT_TRUE(check.MovedTo().empty());
        EXPECT_EQ(check.Notice().Text(false),
                  "The game may not read or change the file " + path + " (" + c.reason +
                      "). It is left as it is, and the game will not save over it.");
        // The save that follows fails and leaves it as it is.
        SaveWriter writer;
        testing::internal::CaptureStdout();
        const bool saved = writer.Open(path) && writer.Put("", "k", "v") && writer.Commit();
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(saved);
        struct stat after;
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(Names(), std::vector<std::string>{"Manager.sav"});
        if (S_ISDIR(after.st_mode))
            ASSERT_EQ(rmdir(path.c_str()), 0);
        else
            ASSERT_EQ(unlink(path.c_str()), 0);
    }
}

// Files and a folder the game may not read or write: as the files of another
// user, or of a player who made them read-only.
TEST_F(SaveFileCheckTest, PermissionsThatKeepTheGameOut)
{
    if (geteuid() == 0)
        GTEST_SKIP() << kRootSkip;
    const std::string path = dir / "Manager.sav";
    for (mode_t mode : {0000, 0200, 0444}) {
        SCOPED_TRACE(mode);
        Save(path, {{"Game.Level", "9"}});
        const Bytes bytes = testutil::ReadFile(path);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        SaveFileCheck check(path);
        EXPECT_EQ(check.Run(Moment()), SaveFileState::kNotAccessible);
        EXPECT_EQ(check.Notice().Text(false),
                  "The game may not read or change the file " + path +
                      " (Permission denied). It is left as it is, and the game will "
                      "not save over it.");
        SaveWriter writer;
        ASSERT_TRUE(writer.Open(path));
        writer.Put("Game.", "Level", 1);
        EXPECT_FALSE(writer.Commit());
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        ASSERT_EQ(chmod(path.c_str(), 0644), 0);
        EXPECT_EQ(testutil::ReadFile(path), bytes);
        EXPECT_EQ(Names(), std::vector<std::string>{"Manager.sav"});
        ASSERT_EQ(unlink(path.c_str()), 0);
    }

    const std::string folder = dir / "savep";
    ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);
    EXPECT_EQ(SaveFileCheck::CheckFolder(folder).Text(false),
              "The game cannot write to the folder " + folder +
                  " (Permission denied), so nothing can be saved there.");
}

// Folders are named from the root of the file system, so that the player
// finds them; a folder the game can write to needs no notice.
TEST_F(SaveFileCheckTest, FoldersThatCannotTakeASave)
{
    testkit::RunFolder run("check");  // the working folder, with save/
    char* cwd = getcwd(nullptr, 0);
    ASSERT_NE(cwd, nullptr);
    const std::string here = cwd;
    std::free(cwd);
    EXPECT_TRUE(SaveFileCheck::CheckFolder("save").IsEmpty());
    EXPECT_TRUE(SaveFileCheck::CheckFolder("save/").IsEmpty());
    EXPECT_EQ(SaveFileCheck::CheckFolder("savep/").Text(false),
              "The game cannot write to the folder " + here +
                  "/savep (No such file or directory), so nothing can be saved there.");
    testutil::WriteFile("savep", ToBytes("a file"));
    EXPECT_EQ(SaveFileCheck::CheckFolder("savep/").Text(false),
              "The game cannot write to the folder " + here +
                  "/savep (Not a directory), so nothing can be saved there.");
}

// Temporary files of saves whose process is gone are removed; those of a
// process that still runs may belong to a save under way and stay.
TEST_F(SaveFileCheckTest, TemporariesOfSavesThatDiedAreRemoved)
{
    const std::string path = dir / "Manager.sav";
    Save(path, {{"Game.Level", "3"}});
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = path + ".tmp-" + std::to_string(child) + "-0";
    const std::string running = path + ".tmp-" + std::to_string(getpid()) + "-4";
    const std::string other = dir / "Other.sav.tmp-" + std::to_string(child) + "-0";
    for (const std::string& name : {dead, running, other})
        testutil::WriteFile(name, ToBytes("half a save"));

    SaveFileCheck check(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(check.Run(Moment()), SaveFileState::kGood);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Removed " + dead + ", left by a save that did not finish\n");
    EXPECT_FALSE(Exists(dead));
    EXPECT_TRUE(Exists(running));
    EXPECT_TRUE(Exists(other)) << "another file's temporaries are its own check's";
    EXPECT_TRUE(check.Notice().IsEmpty());

    // Nothing there at all is a fresh start: nothing to tell.
    SaveFileCheck missing(dir / "New.sav");
    EXPECT_EQ(missing.Run(Moment()), SaveFileState::kMissing);
    EXPECT_TRUE(missing.Notice().IsEmpty());
}

// A saved game that is a symbolic link is mended where it leads: the damaged
// file beside its target is moved aside and the backup there put back, and
// the link stays.
TEST_F(SaveFileCheckTest, ALinkIsMendedWhereItLeads)
{
    ASSERT_EQ(mkdir((dir / "cloud").c_str(), 0755), 0);
    const std::string real = dir / "cloud/Manager.sav";
    const std::string link = dir / "Manager.sav";
    Save(real, {{"Game.Level", "4"}});
    Save(real, {{"Game.Level", "5"}});
    ASSERT_EQ(symlink("cloud/Manager.sav", link.c_str()), 0);
    testutil::WriteFile(real, damaged);

    SaveFileCheck check(link);
    EXPECT_EQ(check.Run(Moment()), SaveFileState::kDamaged);
    EXPECT_TRUE(check.Restored());
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Load(link), (SaveEntries{{"Game.Level", "4"}}));
    EXPECT_EQ(testutil::ReadFile(real + ".damaged-20270103-154500"), damaged);
}

}  // namespace
