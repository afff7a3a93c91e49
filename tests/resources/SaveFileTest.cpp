#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ResourceTestUtil.h"

namespace {

using testutil::Bytes;
using testutil::TempDir;
using testutil::ToBytes;
using Entries = SaveEntries;

class SaveFileTest : public ::testing::Test {
protected:
    // Saves entries as given (as strings) to path.
    static void Save(const std::string& path, const Entries& entries)
    {
        SaveWriter writer;
        // A failed ASSERT returns from this helper only, not from the calling test; the macro also
        // requires the function to return void.
        ASSERT_TRUE(writer.Open(path));
        for (const auto& entry : entries)
            writer.Put("", entry.first, entry.second);
        ASSERT_TRUE(writer.Commit());
    }

    // The plain text of a save file.
    static std::string PlainText(const std::string& path)
    {
        const Bytes coded = testutil::ReadFile(path);
        const BlowfishContext ctx = testutil::TitleContext();
        Bytes plain(coded.size() + 100);
        int n = DecodeBlock(coded.data(), coded.size(), plain.data(), plain.size(), &ctx);
        // A failed decode is returned as readable text, so the comparison in the calling test
        // shows the cause in its message.
        return n < 0 ? std::string("decode error") : std::string(plain.begin(), plain.begin() + n);
    }

    static bool Exists(const std::string& path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }

    // The entries of a save file, or "does not decode".
    static Entries Load(const std::string& path)
    {
        SaveReader reader;
        testing::internal::CaptureStdout();
        const bool ok = reader.Open(path);
        testing::internal::GetCapturedStdout();
        return ok ? reader.Entries() : Entries{{"does not decode", ""}};
    }

    // The names of the temporary files in folder.
    static std::vector<std::string> Temporaries(const std::string& folder)
    {
        std::vector<std::string> names;
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr)
            return {"cannot list " + folder};
        while (const dirent* entry = readdir(dir)) {
            if (std::strstr(entry->d_name, ".tmp") != nullptr)
                names.push_back(entry->d_name);
        }
        closedir(dir);
        return names;
    }

    TempDir dir;
};

TEST_F(SaveFileTest, SavesAndLoadsEveryType)
{
    const std::string path = dir / "game.sav";
    std::string name = "Manager";
    double x = 123.456789;
    int level = -42;
    long score = 2000000000L;
    bool sound = true;
    SavePoint pos = {-5, 600};

    SaveWriter writer;
    ASSERT_TRUE(writer.Open(path));
    EXPECT_TRUE(writer.Put("Game.", "Name", name));
    EXPECT_TRUE(writer.Put("Game.", "x", x));
    EXPECT_TRUE(writer.Put("Game.", "Level", level));
    EXPECT_TRUE(writer.Put("Game.", "Score", score));
    EXPECT_TRUE(writer.Put("Game.", "Sound", sound));
    EXPECT_TRUE(writer.Put("Game.", "Pos", pos));
    EXPECT_TRUE(writer.IsOk());
    ASSERT_TRUE(writer.Commit());

    std::string name2;
    double x2 = 0;
    int level2 = 0;
    long score2 = 0;
    bool sound2 = false;
    SavePoint pos2 = {0, 0};
    SaveReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_TRUE(reader.Get("Game.", "Name", name2));
    EXPECT_TRUE(reader.Get("Game.", "x", x2));
    EXPECT_TRUE(reader.Get("Game.", "Level", level2));
    EXPECT_TRUE(reader.Get("Game.", "Score", score2));
    EXPECT_TRUE(reader.Get("Game.", "Sound", sound2));
    EXPECT_TRUE(reader.Get("Game.", "Pos", pos2));
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(name2, name);
    EXPECT_DOUBLE_EQ(x2, x);
    EXPECT_EQ(level2, level);
    EXPECT_EQ(score2, score);
    EXPECT_EQ(sound2, sound);
    EXPECT_EQ(pos2.x, pos.x);
    EXPECT_EQ(pos2.y, pos.y);
    // No temporary file is left beside the save.
    EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>());
}

TEST_F(SaveFileTest, StoredTextForms)
{
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(dir / "forms.sav"));
    writer.Put("", "d", 0.1);
    writer.Put("", "i", -7);
    writer.Put("", "l", 123456789L);
    writer.Put("", "t", true);
    writer.Put("", "f", false);
    writer.Put("", "p", SavePoint{3, -4});
    // In C++ a string literal converts to bool more readily than to std::string, so this entry
    // also checks that a literal is stored as text and not as "1".
    writer.Put("", "s", "text");
    const Entries expected = {{"d", "1.00000000000000e-01"},
                              {"i", "-7"},
                              {"l", "123456789"},
                              {"t", "1"},
                              {"f", "0"},
                              {"p", "3 -4"},
                              {"s", "text"}};
    EXPECT_EQ(writer.Entries(), expected);
}

TEST_F(SaveFileTest, FileFormat)
{
    Save(dir / "one.sav", {{"Globals.SoundOn", "1"}});
    const std::string text = PlainText(dir / "one.sav");
    // Numbers are right-aligned in fields of eight characters: the entry count 1, the key length
    // 15, the key, the value length 1, then the value "1". That makes 8 + 8 + 15 + 8 + 1 = 40
    // characters.
    EXPECT_EQ(text, "       1      15Globals.SoundOn       11");
    EXPECT_EQ(text.size(), 40u);

    Save(dir / "empty.sav", {});
    EXPECT_EQ(PlainText(dir / "empty.sav"), "       0");
    // The plain text is just the eight-character count, so coding adds 17 bytes here.
    EXPECT_EQ(testutil::ReadFile(dir / "empty.sav").size(), 25u);
    SaveReader reader;
    ASSERT_TRUE(reader.Open(dir / "empty.sav"));
    EXPECT_TRUE(reader.IsOk());
    EXPECT_TRUE(reader.Entries().empty());
}

TEST_F(SaveFileTest, DuplicateKeys)
{
    // The same key twice with different values keeps both; a load finds the first.
    Save(dir / "a.sav", {{"k", "1"}, {"k", "2"}});
    SaveReader reader;
    ASSERT_TRUE(reader.Open(dir / "a.sav"));
    EXPECT_EQ(reader.Entries(), (Entries{{"k", "1"}, {"k", "2"}}));
    std::string v;
    EXPECT_TRUE(reader.Get("", "k", v));
    EXPECT_EQ(v, "1");

    // Adjacent identical entries are written once, separated ones twice.
    Save(dir / "b.sav", {{"k", "1"}, {"k", "1"}, {"k", "1"}, {"j", "0"}, {"k", "1"}});
    ASSERT_TRUE(reader.Open(dir / "b.sav"));
    // Five entries went in. The second and third equal their predecessor and are dropped; the last
    // k follows j, so it stays although the same pair occurs earlier.
    const Entries expected = {{"k", "1"}, {"j", "0"}, {"k", "1"}};
    EXPECT_EQ(reader.Entries(), expected);
}

TEST_F(SaveFileTest, BoolLoadsTrueOnlyFromOne)
{
    Save(dir / "b.sav", {{"one", "1"}, {"zero", "0"}, {"true", "true"}, {"empty", ""}, {"padded", "1 "}});
    SaveReader reader;
    ASSERT_TRUE(reader.Open(dir / "b.sav"));
    const std::pair<const char*, bool> cases[] = {
        {"one", true}, {"zero", false}, {"true", false}, {"empty", false}, {"padded", false}};
    for (auto [key, expected] : cases) {
        // Starting from the opposite value proves that Get writes the result in both directions.
        bool value = !expected;
        EXPECT_TRUE(reader.Get("", key, value));
        EXPECT_EQ(value, expected) << key;
    }
}

TEST_F(SaveFileTest, NumbersAndPointsThatDoNotParse)
{
    Save(dir / "n.sav", {{"word", "abc"}, {"half", "12 x"}, {"big", "99999999999999999999"}});
    SaveReader reader;
    ASSERT_TRUE(reader.Open(dir / "n.sav"));
    int i = 5;
    double d = 5;
    EXPECT_TRUE(reader.Get("", "word", i));
    EXPECT_TRUE(reader.Get("", "word", d));
    // Get reports whether the key was found, not whether its text was a number: "abc" still
    // returns true, and the old 5 is replaced by 0.
    EXPECT_EQ(i, 0);
    EXPECT_EQ(d, 0.0);
    SavePoint p = {7, 8};
    EXPECT_TRUE(reader.Get("", "word", p));
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 8);
    EXPECT_TRUE(reader.Get("", "half", p));
    // Unlike plain numbers, a point keeps each coordinate that does not parse. "abc" left 7 and 8
    // alone, while "12 x" sets x to 12 and leaves y at 8.
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 8);
    long l = 0;
    EXPECT_TRUE(reader.Get("", "big", l));  // saturates, never undefined
    EXPECT_GT(l, 0);
}

TEST_F(SaveFileTest, MissingKeysAndStatus)
{
    Save(dir / "s.sav", {{"Game.a", "1"}});
    SaveReader reader;
    ASSERT_TRUE(reader.Open(dir / "s.sav"));
    int value = 17;
    // An optional key that is missing returns false without touching the status. The same miss
    // without the flag, just below, marks the reader as failed until its next Open.
    EXPECT_FALSE(reader.Get("Game.", "missing", value, /*optional=*/true));
    EXPECT_TRUE(reader.IsOk());
    EXPECT_FALSE(reader.Get("Game.", "missing", value));
    EXPECT_EQ(value, 17);
    EXPECT_FALSE(reader.IsOk());
    // A later successful load does not restore it.
    EXPECT_TRUE(reader.Get("Game.", "a", value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(reader.IsOk());
    // The next open starts afresh.
    ASSERT_TRUE(reader.Open(dir / "s.sav"));
    EXPECT_TRUE(reader.IsOk());
}

TEST_F(SaveFileTest, DamagedFilesFailSilently)
{
    Save(dir / "good.sav", {{"Game.a", "1"}, {"Game.b", "2"}});
    const Bytes good = testutil::ReadFile(dir / "good.sav");

    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes altered = good;
    // Flipping a single bit near the start keeps the length right, so the refusal has to come from
    // the content and not from the size.
    altered[3] ^= 0x20;
    std::vector<Case> cases = {{"empty", {}}, {"truncated", truncated}, {"altered", altered}};
    // Plain texts that decode but whose counts or lengths run past the text.
    for (const char* text : {"", "       ", "       1", "       2       1a       1b",
                             "       1     999a       1b", "       1       1a     999b", "99999999",
                             "      -1", "       1   +   1a       1b", "       1       1a"}) {
        // Coding the bad text properly gets it through decoding, so the refusal must come from
        // parsing. "       2       1a       1b" promises two entries but ends after one; "   +
        // 1" fills a length field of the right width, yet is not accepted as a number.
        Bytes file = testutil::Encode(ToBytes(text), testutil::TitleContext());
        cases.push_back({text, file});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::WriteFile(dir / "bad.sav", c.file);
        SaveReader reader;
        // A damaged file must print nothing, whereas a file that cannot be opened prints a
        // message, as OpenErrorsAreReported checks. Each capture has to be ended before the next
        // begins, because gtest allows only one at a time.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(reader.Open(dir / "bad.sav"));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_FALSE(reader.IsOk());
        EXPECT_TRUE(reader.Entries().empty());
        int value = 9;
        EXPECT_FALSE(reader.Get("Game.", "a", value));
        EXPECT_EQ(value, 9);
    }
}

TEST_F(SaveFileTest, OpenErrorsAreReported)
{
    SaveReader reader;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(reader.Open(dir / "missing.sav"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error open file " + (dir / "missing.sav") + "\n");

    SaveWriter writer;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(writer.Open(dir / "no/such/folder.sav"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error open file " + (dir / "no/such/folder.sav") + "\n");
    EXPECT_FALSE(writer.IsOk());
    // Commit after a failed Open must fail as well, so a caller that checks only the last step
    // still learns that nothing was saved.
    EXPECT_FALSE(writer.Commit());
}

TEST_F(SaveFileTest, SavingNeverDestroysThePreviousFile)
{
    const std::string path = dir / "game.sav";
    Save(path, {{"k", "old"}});

    {
        // While a save is in progress the old file is untouched; a writer
        // dropped without Commit leaves it so and takes its temporary file.
        SaveWriter writer;
        ASSERT_TRUE(writer.Open(path));
        writer.Put("", "k", "new");
        EXPECT_EQ(PlainText(path), "       1       1k       3old");
        const std::vector<std::string> open = Temporaries(dir.Path());
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0], "game.sav.tmp-" + std::to_string(getpid()) + "-0");
    }
    EXPECT_EQ(PlainText(path), "       1       1k       3old");
    EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>());

    // A temporary file of that name already there (left by a copy of the game
    // that was killed, or a folder in the way) is neither used nor touched.
    const std::string stale = path + ".tmp-" + std::to_string(getpid()) + "-0";
    ASSERT_EQ(mkdir(stale.c_str(), 0755), 0);
    Save(path, {{"k", "newer"}});
    EXPECT_EQ(Load(path), (Entries{{"k", "newer"}}));
    EXPECT_EQ(Temporaries(dir.Path()),
              std::vector<std::string>{"game.sav.tmp-" + std::to_string(getpid()) + "-0"});
    ASSERT_EQ(rmdir(stale.c_str()), 0);

    // A save whose target is a folder refuses to replace it and leaves no
    // temporary file.
    const std::string folder = dir / "folder.sav";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    testutil::WriteFile(folder + "/keep", ToBytes("x"));
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(folder));
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(writer.Failure(),
              "the file there may not be read or replaced (Is a directory); it is left as it is");
    EXPECT_TRUE(Exists(folder + "/keep"));
    EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>());
}

// Two copies of the game saving the same file at once: each writes a whole
// file of its own and reports success; the last rename wins, whatever the
// order and lengths.
TEST_F(SaveFileTest, TwoWritersOfOneFileLeaveOneWholeFile)
{
    const std::string path = dir / "Manager.sav";
    const std::string longText(5000, 'L');
    const struct {
        const char* how;
        bool longFirst;  // the long save is committed first
    } orders[] = {{"long, then short", true}, {"short, then long", false}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.how);
        Save(path, {{"k", "before"}});
        SaveWriter a;  // opened first, holds the short save
        SaveWriter b;
        ASSERT_TRUE(a.Open(path));
        ASSERT_TRUE(b.Open(path));
        a.Put("", "k", "short");
        b.Put("", "k", longText);
        SaveWriter& first = order.longFirst ? b : a;
        SaveWriter& second = order.longFirst ? a : b;
        EXPECT_TRUE(first.Commit()) << first.Failure();
        EXPECT_TRUE(second.Commit()) << second.Failure();
        EXPECT_EQ(Load(path), (Entries{{"k", order.longFirst ? "short" : longText}}));
        // The backup is the file the last save replaced: whole too.
        EXPECT_EQ(Load(SaveWriter::BackupOf(path)), (Entries{{"k", order.longFirst ? longText : "short"}}));
        EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>());
    }
}

// Each save keeps the file it replaces as the backup, but only a file that
// decodes: a damaged one never pushes out a good backup.
TEST_F(SaveFileTest, TheLastGoodFileIsKeptAsTheBackup)
{
    const std::string path = dir / "globals.sav";
    const std::string backup = SaveWriter::BackupOf(path);
    EXPECT_EQ(backup, path + ".bak");
    Save(path, {{"k", "1"}});
    EXPECT_FALSE(Exists(backup)) << "nothing to keep before the first save";
    Save(path, {{"k", "2"}});
    EXPECT_EQ(Load(backup), (Entries{{"k", "1"}}));
    Save(path, {{"k", "3"}});
    EXPECT_EQ(Load(backup), (Entries{{"k", "2"}}));
    EXPECT_EQ(Load(path), (Entries{{"k", "3"}}));

    testutil::WriteFile(path, ToBytes("not a coded block"));
    Save(path, {{"k", "4"}});
    EXPECT_EQ(Load(path), (Entries{{"k", "4"}}));
    EXPECT_EQ(Load(backup), (Entries{{"k", "2"}}));
    EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>());

    // A backup that cannot be kept (a folder is in its way) costs the backup
    // only: the save goes through and the log says why.
    ASSERT_EQ(unlink(backup.c_str()), 0);
    ASSERT_EQ(mkdir(backup.c_str(), 0755), 0);
    testutil::WriteFile(backup + "/keep", ToBytes("x"));
    testing::internal::CaptureStderr();
    Save(path, {{"k", "5"}});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "No backup kept of " + path + ": Is a directory\n");
    EXPECT_EQ(Load(path), (Entries{{"k", "5"}}));
    EXPECT_TRUE(Exists(backup + "/keep"));
    EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>());
}

// The file is written, but its folder went away before the rename: the
// failure says that the rename failed, not the write.
TEST_F(SaveFileTest, ARenameThatFailsIsReportedAsSuch)
{
    const std::string folder = dir / "savep";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(folder + "/game.sav"));
    writer.Put("", "k", "v");
    ASSERT_EQ(rename(folder.c_str(), (dir / "moved").c_str()), 0);
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(writer.Failure(),
              "the file was written but could not replace the old one (No such file or directory)");
}

// A file the game may not read or write is never replaced. Only a folder in
// its place holds for root, who reads and writes any file whatever its mode.
TEST_F(SaveFileTest, AFileTheGameMayNotReadOrWriteIsNotReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: root reads and writes a file whatever its mode, so the permission "
                        "cannot be tested here (the folder in a file's place is, in "
                        "SavingNeverDestroysThePreviousFile)";
    const std::string path = dir / "game.sav";
    const struct {
        mode_t mode;
        const char* reason;
    } cases[] = {{0000, "Permission denied"}, {0444, "Permission denied"}, {0200, "Permission denied"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Save(path, {{"k", "player's"}});
        const Bytes before = testutil::ReadFile(path);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        SaveWriter writer;
        ASSERT_TRUE(writer.Open(path));
        writer.Put("", "k", "new");
        EXPECT_FALSE(writer.Commit());
        EXPECT_EQ(writer.Failure(), std::string("the file there may not be read or replaced (") + c.reason +
                                        "); it is left as it is");
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        ASSERT_EQ(chmod(path.c_str(), 0644), 0);
        EXPECT_EQ(testutil::ReadFile(path), before);
        EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>());
        ASSERT_EQ(unlink(path.c_str()), 0);
    }
}

// A save that is a symbolic link is written where the link leads: the link
// stays a link, the backup goes beside the file. A link that leads nowhere
// or in a loop is not followed and nothing is made.
TEST_F(SaveFileTest, ASymbolicLinkIsWrittenThrough)
{
    ASSERT_EQ(mkdir((dir / "elsewhere").c_str(), 0755), 0);
    const std::string real = dir / "elsewhere/real.sav";
    const std::string link = dir / "game.sav";
    Save(real, {{"k", "old"}});
    ASSERT_EQ(symlink("elsewhere/real.sav", link.c_str()), 0);
    Save(link, {{"k", "new"}});
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Load(real), (Entries{{"k", "new"}}));
    EXPECT_EQ(Load(real + ".bak"), (Entries{{"k", "old"}}));
    EXPECT_FALSE(Exists(link + ".bak"));
    EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>());
    EXPECT_EQ(Temporaries(dir / "elsewhere"), std::vector<std::string>());

    const struct {
        const char* name;
        const char* leadsTo;
        const char* failure;
    } broken[] = {
        {"nowhere.sav", "missing/real.sav",
         "it is a symbolic link that leads nowhere (No such file or directory)"},
        {"loop.sav", "loop.sav", "it is a symbolic link in a loop (Too many levels of symbolic links)"},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.name);
        const std::string path = dir / b.name;
        ASSERT_EQ(symlink(b.leadsTo, path.c_str()), 0);
        SaveWriter writer;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(writer.Open(path));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error open file " + path + "\n");
        EXPECT_EQ(writer.Failure(), b.failure);
        EXPECT_FALSE(writer.Commit());
        EXPECT_EQ(writer.Failure(), b.failure);
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
    EXPECT_FALSE(Exists(dir / "missing"));
    EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>());
}

TEST_F(SaveFileTest, LengthsThatWouldNotFitTheirFieldsAreRefused)
{
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(dir / "big.sav"));
    // The limit itself is already too long: a value of exactly kLengthLimit characters is refused,
    // marks the writer as failed and leaves no entry behind.
    std::string huge(SaveFormat::kLengthLimit, 'x');
    EXPECT_FALSE(writer.Put("", "k", huge));
    EXPECT_FALSE(writer.IsOk());
    EXPECT_TRUE(writer.Entries().empty());
}

}  // namespace
