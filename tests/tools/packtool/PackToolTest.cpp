// packtool end to end: the real binary builds, verifies, extracts and dumps,
// and the game's own reader reads what it built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "resources/LPackFile.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"
#include "resources/ResourceTestUtil.h"

namespace {

using testutil::Bytes;
using testutil::TempDir;
using testutil::ToBytes;

// The status is the exit code, or -1 when the process did not exit by itself, for example when a
// signal ended it. The text is what the tool wrote to standard output; its standard error is
// thrown away.
struct RunResult {
    int status;
    std::string out;
};

// Runs packtool with args (no shell), standard input from the file input
// (none when empty); collects its standard output.
RunResult RunPackTool(const std::vector<std::string>& args, const TempDir& scratch,
                      const std::string& input = "")
{
    // Without the variable the path is taken relative to the working directory, which must then be
    // one level below the folder that holds tools.
    const char* binaryDir = std::getenv("RAINTREE_BINARY_DIR");
    const std::string tool = std::string(binaryDir ? binaryDir : "..") + "/tools/packtool/packtool";
    const std::string outPath = scratch / "packtool.out";
    pid_t pid = fork();
    if (pid == 0) {
        // Output goes to a file instead of a pipe, so the child cannot block on a full pipe while
        // the parent waits for it. Each run in the same scratch folder reuses this file, and
        // O_TRUNC drops what the run before left there.
        int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        if (!input.empty())
            dup2(open(input.c_str(), O_RDONLY), 0);
        // The pointers refer to the strings of tool and args, which stay alive until execv
        // replaces the process. The list must end with a null pointer, since execv takes no count.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(tool.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(tool.c_str(), argv.data());
        // Reached only when execv fails. _exit leaves without running the exit handlers or
        // flushing the stdio buffers copied from the test process, and 127 reaches the caller as
        // the status.
        _exit(127);
    }
    int status = 0;
    // The wait must come before the read: the output file is complete only once the child has
    // ended.
    waitpid(pid, &status, 0);
    Bytes out = testutil::ReadFile(outPath);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(out.begin(), out.end())};
}

// Counts the lines that begin with start. For "FAIL a\nok\n" and "FAIL " the first line matches,
// pos moves from 0 to 7, "ok" does not match, pos reaches 10, the size of the text, and the result
// is 1. A last line without a break is counted too, and empty text gives 0.
int CountLines(const std::string& text, const std::string& start)
{
    int n = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (text.compare(pos, start.size(), start) == 0)
            ++n;
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return n;
}

class PackToolTest : public ::testing::Test {
protected:
    // The pack is opened through static calls and so outlives the test body. Closing it here also
    // covers a test that leaves early on a failed ASSERT.
    void TearDown() override { LPackFile::Close(); }

    TempDir scratch;
};

TEST_F(PackToolTest, BuildThenTheGameReadsEveryFileBackAndVerifyCatchesOneDamagedEntry)
{
    // Kept apart from scratch because the whole folder is packed: in scratch, the pack itself and
    // packtool.out would lie among the input files.
    TempDir data;
    Bytes binary(1000);
    // A repeatable pattern whose neighbouring bytes differ: 0, then 7919 >> 3 = 989, which is cut
    // to 221, then 1979, which is cut to 187.
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<unsigned char>((i * 7919) >> 3);
    // Sizes of 0, 1, 5, 8 and 1000 bytes, with names at the top level, in nested folders and with
    // a space.
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"links.txt", ToBytes("line\n")},
        {"Game/b.bin", binary},
        {"midi/deep/eight.mid", ToBytes("12345678")},
        {"empty", Bytes()},
        {"with space.txt", ToBytes("x")},
    };
    // mkdir creates one level at a time, so midi has to exist before midi/deep.
    ASSERT_EQ(mkdir((data / "Game").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((data / "midi").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((data / "midi/deep").c_str(), 0755), 0);
    for (const auto& f : files)
        testutil::WriteFile(data / f.first, f.second);

    const std::string pack = scratch / "data.dat";
    ASSERT_EQ(RunPackTool({"build", pack, data.Path()}, scratch).status, 0);
    EXPECT_EQ(RunPackTool({"verify", pack}, scratch).status, 0);

    ASSERT_TRUE(LPackFile::Open(pack, kGameTitle));
    for (const auto& f : files) {
        SCOPED_TRACE(f.first);
        PackBytes loaded;
        // The pack stores each path relative to the built folder behind the prefix "../_800/". The
        // result is the size in bytes, so the empty file must give 0 and not an error.
        ASSERT_EQ(LPackFile::Load("../_800/" + f.first, loaded), static_cast<int>(f.second.size()));
        EXPECT_EQ(Bytes(loaded.get(), loaded.get() + f.second.size()), f.second);
    }
    // The star also matches across a slash: the only file found lies one folder further down.
    EXPECT_EQ(LPackFile::List("../_800/midi/*"), std::vector<std::string>{"../_800/midi/deep/eight.mid"});

    // Damage one enciphered byte of one entry.
    size_t damagedBegin = 0;
    // The offset has to be read while the pack is still open. It stays 0 if no name matches, which
    // the assertion after the loop catches.
    for (const LPackRecord& r : LPackFile::Records()) {
        if (r.name == "../_800/Game/b.bin")
            damagedBegin = r.begin;
    }
    ASSERT_GT(damagedBegin, 0u);
    LPackFile::Close();
    Bytes bytes = testutil::ReadFile(pack);
    // Flipping one bit leaves the length of the pack and the bytes of the other entries as they
    // were.
    bytes[damagedBegin + 100] ^= 0x01;
    testutil::WriteFile(pack, bytes);

    RunResult verify = RunPackTool({"verify", pack}, scratch);
    EXPECT_NE(verify.status, 0);
    // The first count allows one failure of whatever kind, the second fixes its entry and reason;
    // together they show that the other four entries still pass.
    EXPECT_EQ(CountLines(verify.out, "FAIL "), 1) << verify.out;
    EXPECT_EQ(CountLines(verify.out, "FAIL ../_800/Game/b.bin: checksum mismatch"), 1) << verify.out;

    ASSERT_TRUE(LPackFile::Open(pack, kGameTitle));
    Bytes buffer(2000);
    // The buffer is larger than the 1000-byte file, so lack of room cannot be the cause of the -1.
    // The undamaged entry still reads, with 5 as the length of "line\n".
    EXPECT_EQ(LPackFile::Read("../_800/Game/b.bin", buffer.data(), 2000), -1);
    EXPECT_EQ(LPackFile::Read("../_800/links.txt", buffer.data(), 2000), 5);
}

TEST_F(PackToolTest, ExtractWritesEveryEntryAndRefusesNamesLeavingTheFolder)
{
    const std::string pack = scratch / "data.dat";
    testutil::WriteFile(pack, testutil::MakePack({{"../_800/a/b.txt", ToBytes("inside")},
                                                  {"../_800/../escaped.txt", ToBytes("no")},
                                                  {"../../escaped2.txt", ToBytes("no")},
                                                  {"/tmp/absolute.txt", ToBytes("no")},
                                                  {"../_800/a//c.txt", ToBytes("no")}}));
    const std::string out = scratch / "out";
    RunResult extract = RunPackTool({"extract", pack, out}, scratch);
    EXPECT_NE(extract.status, 0);
    // The good entry is written although the run as a whole reports failure, and the "../_800/"
    // prefix is replaced by the output folder.
    EXPECT_EQ(testutil::ReadFile(out + "/a/b.txt"), ToBytes("inside"));
    struct stat st;
    EXPECT_NE(stat((scratch / "escaped.txt").c_str(), &st), 0);
    EXPECT_NE(stat((scratch / "escaped2.txt").c_str(), &st), 0);
    EXPECT_NE(stat("/tmp/absolute.txt", &st), 0);
    // The system treats a double slash as one, so an accepted "a//c.txt" would turn up here.
    EXPECT_NE(stat((out + "/a/c.txt").c_str(), &st), 0);
}

TEST_F(PackToolTest, DumpSavePrintsEntriesInFileOrderWithEscapes)
{
    const std::string save = scratch / "game.sav";
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(save));
    writer.Put("Game.", "Level", "3");
    // The length of 8 counts the characters after unescaping: a, line break, b, backslash, c, =, d
    // and byte 1.
    writer.Put("Game.", "odd=key", std::string("a\nb\\c=d\x01", 8));
    writer.Put("Globals.", "PlayerName", "Manager");
    ASSERT_TRUE(writer.Commit());

    RunResult dump = RunPackTool({"dump-save", save}, scratch);
    EXPECT_EQ(dump.status, 0);
    // An '=' is escaped in the key, where it would end the key too early, but stays plain in the
    // value. Escaping the line break keeps one entry to a line, and escaping the backslash keeps
    // the escapes unambiguous.
    EXPECT_EQ(dump.out, "Game.Level=3\n"
                        "Game.odd\\x3dkey=a\\x0ab\\x5cc=d\\x01\n"
                        "Globals.PlayerName=Manager\n");

    Bytes bytes = testutil::ReadFile(save);
    bytes[2] ^= 0x08;
    testutil::WriteFile(save, bytes);
    EXPECT_NE(RunPackTool({"dump-save", save}, scratch).status, 0);
    EXPECT_NE(RunPackTool({"dump-save", scratch / "missing.sav"}, scratch).status, 0);
}

TEST_F(PackToolTest, WriteSaveReadsWhatDumpSavePrints)
{
    // Escaped bytes in keys and values, an '=' inside a value, an empty value,
    // a 10,000-byte value; the file has no line break at its end.
    const std::string lines = scratch / "lines.txt";
    const std::string longName(10000, 'n');
    const std::string text = "Game.odd\\x3dkey=a\\x0ab\\x5cc=d\\x01\n"
                             "\n"
                             "Game.Empty=\n"
                             "Globals.PlayerName=" +
                             longName;
    testutil::WriteFile(lines, ToBytes(text));
    const std::string save = scratch / "written.sav";
    ASSERT_EQ(RunPackTool({"write-save", save}, scratch, lines).status, 0);

    SaveReader reader;
    ASSERT_TRUE(reader.Open(save));
    // Three entries from four lines: the blank line is skipped, and the order of the lines is
    // kept.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Game.odd=key", std::string("a\nb\\c=d\x01", 8)},
        {"Game.Empty", ""},
        {"Globals.PlayerName", longName}};
    EXPECT_EQ(reader.Entries(), expected);
    // The dump gives the input back, apart from the blank line and with a break added after the
    // last entry.
    EXPECT_EQ(RunPackTool({"dump-save", save}, scratch).out,
              "Game.odd\\x3dkey=a\\x0ab\\x5cc=d\\x01\nGame.Empty=\nGlobals.PlayerName=" + longName + "\n");

    // A line that is not key=value writes nothing.
    testutil::WriteFile(lines, ToBytes("Game.Level=3\nno equals sign\n"));
    // A fresh name, so that the save written above cannot be mistaken for output of this run. The
    // first line is valid, yet not even that one may leave a file behind.
    const std::string refused = scratch / "refused.sav";
    EXPECT_NE(RunPackTool({"write-save", refused}, scratch, lines).status, 0);
    struct stat st;
    EXPECT_NE(stat(refused.c_str(), &st), 0);
}

}  // namespace
