/*
 * Checks LSaveStore, which keeps an ordered list of text keys and values and saves it as one
 * enciphered file. A single Exchange call serves both ways: direction 1 appends a variable's text,
 * direction 0 looks the key up and fills the variable. A save runs from OpenWrite through the
 * exchanges to Close, which puts the new file in place; OpenRead parses a whole file before
 * anything is loaded from it. The tests also read the deciphered text to pin the format, and feed
 * in damaged files. The store is shared by the whole process, so the fixture closes it after each
 * test.
 */
#include "resources/LSaveStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ResourceTestUtil.h"

namespace {

using testutil::Bytes;
using testutil::TempDir;
using testutil::ToBytes;
using Entries = std::vector<std::pair<std::string, std::string>>;

class LSaveStoreTest : public ::testing::Test {
protected:
    // Close also commits a save that a test left in progress, so it has to run while dir still
    // exists.
    void TearDown() override { LSaveStore::Close(); }

    // Saves entries as given (through the string exchange) to path.
    static void Save(const std::string& path, const Entries& entries)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // next line.
        ASSERT_TRUE(LSaveStore::OpenWrite(path));
        // The entry is copied because Exchange takes its value by a reference that it can also
        // write to, and entries is const.
        for (auto entry : entries)
            LSaveStore::Exchange("", entry.first, entry.second, 1);
        ASSERT_TRUE(LSaveStore::Close());
    }

    // The plain text of a store file.
    static std::string PlainText(const std::string& path)
    {
        const Bytes coded = testutil::ReadFile(path);
        const BlowfishContext ctx = testutil::TitleContext();
        // The spare 100 bytes keep the output capacity from being the reason a decode fails.
        Bytes plain(coded.size() + 100);
        int n = DecodeBlock(coded.data(), coded.size(), plain.data(), plain.size(), &ctx);
        // A failed decode becomes a text that no expected content equals, so the caller's
        // comparison reports it.
        return n < 0 ? std::string("decode error") : std::string(plain.begin(), plain.begin() + n);
    }

    // Writes a store file whose plain text is text.
    static void WritePlainText(const std::string& path, const std::string& text)
    {
        testutil::WriteFile(path, testutil::Encode(ToBytes(text), testutil::TitleContext()));
    }

    TempDir dir;
};

TEST_F(LSaveStoreTest, SavesAndLoadsEveryType)
{
    const std::string path = dir / "game.sav";
    std::string name = "Manager";
    double x = 123.456789;
    int level = -42;
    // Below 2147483647, so the value fits even where long has 32 bits.
    long score = 2000000000L;
    bool sound = true;
    SavePoint pos = {-5, 600};

    ASSERT_TRUE(LSaveStore::OpenWrite(path));
    EXPECT_TRUE(LSaveStore::Exchange("Game.", "Name", name, 1));
    EXPECT_TRUE(LSaveStore::Exchange("Game.", "x", x, 1));
    EXPECT_TRUE(LSaveStore::Exchange("Game.", "Level", level, 1));
    EXPECT_TRUE(LSaveStore::Exchange("Game.", "Score", score, 1));
    EXPECT_TRUE(LSaveStore::Exchange("Game.", "Sound", sound, 1));
    EXPECT_TRUE(LSaveStore::Exchange("Game.", "Pos", pos, 1));
    EXPECT_TRUE(LSaveStore::IsOk());
    ASSERT_TRUE(LSaveStore::Close());

    // The targets start out different from the saved values, so a load that reports success
    // without writing is caught.
    std::string name2;
    double x2 = 0;
    int level2 = 0;
    long score2 = 0;
    bool sound2 = false;
    SavePoint pos2 = {0, 0};
    ASSERT_TRUE(LSaveStore::OpenRead(path));
    EXPECT_TRUE(LSaveStore::Exchange("Game.", "Name", name2, 0));
    EXPECT_TRUE(LSaveStore::Exchange("Game.", "x", x2, 0));
    EXPECT_TRUE(LSaveStore::Exchange("Game.", "Level", level2, 0));
    EXPECT_TRUE(LSaveStore::Exchange("Game.", "Score", score2, 0));
    EXPECT_TRUE(LSaveStore::Exchange("Game.", "Sound", sound2, 0));
    EXPECT_TRUE(LSaveStore::Exchange("Game.", "Pos", pos2, 0));
    EXPECT_TRUE(LSaveStore::IsOk());
    EXPECT_EQ(name2, name);
    EXPECT_DOUBLE_EQ(x2, x);
    EXPECT_EQ(level2, level);
    EXPECT_EQ(score2, score);
    EXPECT_EQ(sound2, sound);
    EXPECT_EQ(pos2.x, pos.x);
    EXPECT_EQ(pos2.y, pos.y);
    LSaveStore::Close();
    // No temporary file is left beside the save.
    struct stat st;
    EXPECT_NE(stat((path + ".tmp").c_str(), &st), 0);
}

TEST_F(LSaveStoreTest, StoredTextForms)
{
    ASSERT_TRUE(LSaveStore::OpenWrite(dir / "forms.sav"));
    double d = 0.1;
    int i = -7;
    long l = 123456789L;
    bool t = true, f = false;
    SavePoint p = {3, -4};
    LSaveStore::Exchange("", "d", d, 1);
    LSaveStore::Exchange("", "i", i, 1);
    LSaveStore::Exchange("", "l", l, 1);
    LSaveStore::Exchange("", "t", t, 1);
    LSaveStore::Exchange("", "f", f, 1);
    LSaveStore::Exchange("", "p", p, 1);
    // Doubles are stored with 15 significant digits in scientific form, bools as 1 or 0, and a
    // point as x and y with one space between. The list is checked before Close, while the save is
    // still in progress.
    const Entries expected = {{"d", "1.00000000000000e-01"}, {"i", "-7"}, {"l", "123456789"},
                              {"t", "1"}, {"f", "0"}, {"p", "3 -4"}};
    EXPECT_EQ(LSaveStore::Entries(), expected);
}

TEST_F(LSaveStoreTest, FileFormat)
{
    Save(dir / "one.sav", {{"Globals.SoundOn", "1"}});
    const std::string text = PlainText(dir / "one.sav");
    // Every number is right-aligned in 8 characters: the entry count, then for each entry the key
    // length, key, value length and value. The final "11" is the length 1 followed by the value
    // "1". In all 8 + 8 + 15 + 8 + 1 = 40.
    EXPECT_EQ(text, "       1      15Globals.SoundOn       11");
    EXPECT_EQ(text.size(), 40u);

    Save(dir / "empty.sav", {});
    EXPECT_EQ(PlainText(dir / "empty.sav"), "       0");
    // The 8 plain characters of the count grow by 17 bytes when coded.
    EXPECT_EQ(testutil::ReadFile(dir / "empty.sav").size(), 25u);
    ASSERT_TRUE(LSaveStore::OpenRead(dir / "empty.sav"));
    EXPECT_TRUE(LSaveStore::IsOk());
    EXPECT_TRUE(LSaveStore::Entries().empty());
}

TEST_F(LSaveStoreTest, DuplicateKeys)
{
    // The same key twice with different values keeps both; a load finds the first.
    Save(dir / "a.sav", {{"k", "1"}, {"k", "2"}});
    ASSERT_TRUE(LSaveStore::OpenRead(dir / "a.sav"));
    EXPECT_EQ(LSaveStore::Entries().size(), 2u);
    std::string v;
    EXPECT_TRUE(LSaveStore::Exchange("", "k", v, 0));
    EXPECT_EQ(v, "1");

    // Adjacent identical entries are written once, separated ones twice.
    Save(dir / "b.sav", {{"k", "1"}, {"k", "1"}, {"k", "1"}, {"j", "0"}, {"k", "1"}});
    ASSERT_TRUE(LSaveStore::OpenRead(dir / "b.sav"));
    // A new entry is compared only with the one just before it. The second and third "k" are
    // dropped, but the last follows "j" and is kept.
    const Entries expected = {{"k", "1"}, {"j", "0"}, {"k", "1"}};
    EXPECT_EQ(LSaveStore::Entries(), expected);
}

TEST_F(LSaveStoreTest, BoolLoadsTrueOnlyFromOne)
{
    Save(dir / "b.sav", {{"one", "1"}, {"zero", "0"}, {"true", "true"}, {"empty", ""}, {"padded", "1 "}});
    ASSERT_TRUE(LSaveStore::OpenRead(dir / "b.sav"));
    const std::pair<const char*, bool> cases[] = {
        {"one", true}, {"zero", false}, {"true", false}, {"empty", false}, {"padded", false}};
    for (auto [key, expected] : cases) {
        // Starting from the opposite value shows that the load really writes, also when the result
        // is false.
        bool value = !expected;
        // The return value tells that the key was found, not that its text made sense: "true" and
        // "1 " succeed and load false.
        EXPECT_TRUE(LSaveStore::Exchange("", key, value, 0));
        EXPECT_EQ(value, expected) << key;
    }
}

TEST_F(LSaveStoreTest, NumbersAndPointsThatDoNotParse)
{
    Save(dir / "n.sav", {{"word", "abc"}, {"half", "12 x"}, {"big", "99999999999999999999"}});
    ASSERT_TRUE(LSaveStore::OpenRead(dir / "n.sav"));
    int i = 5;
    double d = 5;
    EXPECT_TRUE(LSaveStore::Exchange("", "word", i, 0));
    EXPECT_TRUE(LSaveStore::Exchange("", "word", d, 0));
    // Text that is no number overwrites the variable with 0 instead of leaving the 5.
    EXPECT_EQ(i, 0);
    EXPECT_EQ(d, 0.0);
    // A point behaves differently from a number: a coordinate that does not parse keeps its old
    // value. "abc" leaves 7 and 8 alone, and "12 x" replaces only x.
    SavePoint p = {7, 8};
    EXPECT_TRUE(LSaveStore::Exchange("", "word", p, 0));
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 8);
    EXPECT_TRUE(LSaveStore::Exchange("", "half", p, 0));
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 8);
    long l = 0;
    EXPECT_TRUE(LSaveStore::Exchange("", "big", l, 0));   // saturates, never undefined
    EXPECT_GT(l, 0);
}

TEST_F(LSaveStoreTest, MissingKeysAndStatus)
{
    Save(dir / "s.sav", {{"Game.a", "1"}});
    ASSERT_TRUE(LSaveStore::OpenRead(dir / "s.sav"));
    int value = 17;
    // A missing optional key returns false but leaves the status good, so callers can probe for
    // it; a missing required key spoils the status until the next open. Neither touches the
    // variable.
    EXPECT_FALSE(LSaveStore::Exchange("Game.", "missing", value, 0, /*optional=*/true));
    EXPECT_TRUE(LSaveStore::IsOk());
    EXPECT_FALSE(LSaveStore::Exchange("Game.", "missing", value, 0));
    EXPECT_EQ(value, 17);
    EXPECT_FALSE(LSaveStore::IsOk());
    // A later successful load does not restore it.
    EXPECT_TRUE(LSaveStore::Exchange("Game.", "a", value, 0));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(LSaveStore::IsOk());
    // Any other direction does nothing.
    EXPECT_FALSE(LSaveStore::Exchange("Game.", "a", value, 2));
    EXPECT_EQ(value, 1);
    // The next open starts afresh.
    ASSERT_TRUE(LSaveStore::OpenRead(dir / "s.sav"));
    EXPECT_TRUE(LSaveStore::IsOk());
}

TEST_F(LSaveStoreTest, DamagedFilesFailSilently)
{
    Save(dir / "good.sav", {{"Game.a", "1"}, {"Game.b", "2"}});
    const Bytes good = testutil::ReadFile(dir / "good.sav");

    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes altered = good;
    altered[3] ^= 0x20;
    std::vector<Case> cases = {{"empty", {}}, {"truncated", truncated}, {"altered", altered}};
    // Plain texts that decode but whose counts or lengths run past the text.
    for (const char* text : {"", "       ", "       1", "       2       1a       1b", "       1     999a       1b",
                             "       1       1a     999b", "99999999", "      -1", "       1   +   1a       1b",
                             "       1       1a"}) {
        // The texts are properly enciphered, so only the parser can refuse them. For example, "
        // 2       1a       1b" promises two entries and holds one, and "     999a" gives a key
        // length far beyond the end.
        Bytes file = testutil::Encode(ToBytes(text), testutil::TitleContext());
        cases.push_back({text, file});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::WriteFile(dir / "bad.sav", c.file);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(LSaveStore::OpenRead(dir / "bad.sav"));
        // Damaged content is reported through the return value and status only; the printed
        // message is kept for files that cannot be opened.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_FALSE(LSaveStore::IsOk());
        // No part of a bad file may remain, not even entries parsed before the fault was met, so
        // the lookup below fails and leaves value at 9.
        EXPECT_TRUE(LSaveStore::Entries().empty());
        int value = 9;
        EXPECT_FALSE(LSaveStore::Exchange("Game.", "a", value, 0));
        EXPECT_EQ(value, 9);
    }
}

TEST_F(LSaveStoreTest, OpenErrorsAreReported)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LSaveStore::OpenRead(dir / "missing.sav"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error open file " + (dir / "missing.sav") + "\n");

    testing::internal::CaptureStdout();
    // The parent folders do not exist, and the store does not create them.
    EXPECT_FALSE(LSaveStore::OpenWrite(dir / "no/such/folder.sav"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error open file " + (dir / "no/such/folder.sav") + "\n");
    EXPECT_FALSE(LSaveStore::IsOk());
}

TEST_F(LSaveStoreTest, SavingNeverDestroysThePreviousFile)
{
    const std::string path = dir / "game.sav";
    Save(path, {{"k", "old"}});

    // While a save is in progress the old file is untouched.
    ASSERT_TRUE(LSaveStore::OpenWrite(path));
    std::string v = "new";
    LSaveStore::Exchange("", "k", v, 1);
    // One entry with a key of length 1 and a value of length 3: still the earlier save, since the
    // new one reaches this name only when it is committed.
    EXPECT_EQ(PlainText(path), "       1       1k       3old");

    // Opening another file commits the save in progress first.
    ASSERT_TRUE(LSaveStore::OpenRead(path));
    EXPECT_TRUE(LSaveStore::Exchange("", "k", v, 0));
    // "old" here would mean that the file was read before the pending save was committed.
    EXPECT_EQ(v, "new");

    // A save whose rename fails (the target is a folder) leaves no temporary file.
    const std::string folder = dir / "folder.sav";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // The file inside keeps the folder from being empty, so simply removing the target could not
    // clear the way for the rename either.
    testutil::WriteFile(folder + "/keep", ToBytes("x"));
    ASSERT_TRUE(LSaveStore::OpenWrite(folder));
    // OpenWrite succeeded on the same path, so a failure to replace the target shows up only here;
    // callers must check the result of Close before counting a save as done.
    EXPECT_FALSE(LSaveStore::Close());
    struct stat st;
    EXPECT_NE(stat((folder + ".tmp").c_str(), &st), 0);
}

TEST_F(LSaveStoreTest, LengthsThatWouldNotFitTheirFieldsAreRefused)
{
    ASSERT_TRUE(LSaveStore::OpenWrite(dir / "big.sav"));
    // A value of exactly the limit is already too long. Lengths have 8 characters in the file, and
    // a longer number would shift everything after it.
    std::string huge(LSaveStore::kLengthLimit, 'x');
    EXPECT_FALSE(LSaveStore::Exchange("", "k", huge, 1));
    EXPECT_FALSE(LSaveStore::IsOk());
    // The refused entry is left out entirely, not stored cut short.
    EXPECT_TRUE(LSaveStore::Entries().empty());
}

} // namespace
