/*
 * Checks LPackFile in its two modes: with a pack open, names are looked up in the pack's
 * directory, and with none open the same calls reach loose files on disk. Packs are built in
 * memory, written to a temporary folder and opened with the title key; then the sizes, bytes and
 * name lists that come back are compared with what went in. Bad packs are made by changing bytes
 * at known offsets in a good one, or by laying out a directory by hand. The open pack is state
 * shared by the whole process, so the fixture closes it after each test.
 */
#include "resources/LPackFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include "ResourceTestUtil.h"

namespace {

using testutil::Bytes;
using testutil::PackEntry;
using testutil::TempDir;
using testutil::ToBytes;

class LPackFileTest : public ::testing::Test {
protected:
    // A pack left open would outlive the fixture object and turn later loose-file tests into pack
    // lookups. gtest runs TearDown before it destroys dir.
    void TearDown() override { LPackFile::Close(); }

    // Writes pack to the temporary folder and opens it.
    bool OpenPack(const Bytes& pack)
    {
        testutil::WriteFile(dir / "data.dat", pack);
        return LPackFile::Open(dir / "data.dat", kGameTitle);
    }

    TempDir dir;
};

TEST_F(LPackFileTest, ReadsResourcesFromThePack)
{
    const Bytes icon = ToBytes("BM icon bytes, twenty-nine.");
    const Bytes track = ToBytes("MThd");
    ASSERT_TRUE(OpenPack(testutil::MakePack({{"../_800/icon.bmp", icon}, {"../_800/midi/a.mid", track}})));
    EXPECT_TRUE(LPackFile::IsOpen());

    EXPECT_EQ(LPackFile::GetSize("../_800/icon.bmp"), static_cast<int>(icon.size()));
    Bytes buffer(100);
    // The capacity has to hold the coded entry, which is longer than the plain bytes, hence 100;
    // the return value is the plain length.
    ASSERT_EQ(LPackFile::Read("../_800/icon.bmp", buffer.data(), 100), static_cast<int>(icon.size()));
    EXPECT_TRUE(std::equal(icon.begin(), icon.end(), buffer.begin()));

    PackBytes data;
    ASSERT_EQ(LPackFile::Load("../_800/midi/a.mid", data), 4);
    EXPECT_EQ(Bytes(data.get(), data.get() + 4), track);
    EXPECT_EQ(data[4], 0);  // room for a text reader's terminator

    // A capacity below the coded length is refused.
    EXPECT_EQ(LPackFile::Read("../_800/icon.bmp", buffer.data(), static_cast<int>(icon.size())), -1);
}

TEST_F(LPackFileTest, NamesMatchExactlyAndCaseSensitively)
{
    ASSERT_TRUE(OpenPack(testutil::MakePack({{"../_800/icon.bmp", ToBytes("icon")}})));
    PackBytes data;
    // Each name misses the stored one by a small difference, such as letter case, a cut end, a
    // trailing space or a doubled slash. None may be trimmed or normalised into a match.
    for (const char* name : {"../_800/Icon.bmp", "../_800/icon.bm", "../_800/icon.bmp ", "_800/icon.bmp",
                             "../_800//icon.bmp", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LPackFile::GetSize(name), -1);
        Bytes buffer(100);
        EXPECT_EQ(LPackFile::Read(name, buffer.data(), 100), -1);
        data.reset(new unsigned char[1]);  // a failed load empties it
        EXPECT_EQ(LPackFile::Load(name, data), -1);
        EXPECT_EQ(data, nullptr);
    }
}

TEST_F(LPackFileTest, EntryCodedWholeBufferIsNeverReadButSuchADirectoryOpens)
{
    ASSERT_TRUE(OpenPack(
        testutil::MakePack({{"../_800/a.txt", ToBytes("plain"), true}, {"../_800/b.txt", ToBytes("plain")}},
                           /*directoryWholeBuffer=*/true)));
    Bytes buffer(200);
    // The size is reported without decoding the entry, so a valid size does not promise that Read
    // will succeed.
    EXPECT_EQ(LPackFile::GetSize("../_800/a.txt"), 5);
    EXPECT_EQ(LPackFile::Read("../_800/a.txt", buffer.data(), 200), -1);
    EXPECT_EQ(LPackFile::Read("../_800/b.txt", buffer.data(), 200), 5);
}

TEST_F(LPackFileTest, DuplicateNamesFallThroughToTheNextDecodableRecord)
{
    // The first entry starts at 12 + 2 * 168 + 17 = 365: the header, two records and the 17 bytes
    // that coding adds to the directory. The index below is 366, its second byte.
    Bytes pack = testutil::MakePack({{"../_800/x", ToBytes("first one")}, {"../_800/x", ToBytes("second")}});
    // Damage the first entry's enciphered bytes (it starts after the header and directory).
    pack[12 + 2 * 168 + 17 + 1] ^= 0x40;
    ASSERT_TRUE(OpenPack(pack));
    EXPECT_EQ(LPackFile::GetSize("../_800/x"), 6);  // the last matching record
    Bytes buffer(100);
    // Read passes over the record that no longer decodes and takes the next one of the same name;
    // 9 would be the length of "first one".
    ASSERT_EQ(LPackFile::Read("../_800/x", buffer.data(), 100), 6);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 6), ToBytes("second"));
}

TEST_F(LPackFileTest, UnusableRecordsAreSkipped)
{
    // Build a directory by hand: a name without terminator, reversed offsets,
    // an end past the file, and one good record last.
    const BlowfishContext ctx = testutil::TitleContext();
    const Bytes good = testutil::Encode(ToBytes("good"), ctx);
    // Header, four 168-byte records and 17 bytes of coding overhead: the entry starts at 701. Its
    // four plain bytes take 17 bytes when coded, so it ends at 718.
    const uint32_t entryAt = 12 + 4 * 168 + 17;
    Bytes records(4 * 168, 0);
    // A record holds the name in its first 152 bytes, then the begin offset, end offset and plain
    // size as little-endian 32-bit values. No terminator is written; a shorter name gets one from
    // the zero-filled buffer.
    auto record = [&](int i, const std::string& name, uint32_t begin, uint32_t end, uint32_t size) {
        std::copy(name.begin(), name.end(), records.begin() + i * 168);
        testutil::PutLittleEndian(&records, i * 168 + 152, begin);
        testutil::PutLittleEndian(&records, i * 168 + 156, end);
        testutil::PutLittleEndian(&records, i * 168 + 160, size);
    };
    // 152 characters fill the whole name field, so no zero byte is left to end it.
    record(0, std::string(152, 'n'), entryAt, entryAt + 17, 4);
    record(1, "../_800/reversed", entryAt + 17, entryAt, 4);
    record(2, "../_800/outside", entryAt, entryAt + 1000000, 4);
    record(3, "../_800/good", entryAt, entryAt + 17, 4);
    Bytes codedDir = testutil::Encode(records, ctx);
    Bytes pack(12, 0);
    // The header is the directory's coded length, the record count and the stored length. Both
    // lengths are equal here because nothing follows the coded bytes within the directory.
    testutil::PutLittleEndian(&pack, 0, static_cast<uint32_t>(codedDir.size()));
    testutil::PutLittleEndian(&pack, 4, 4);
    testutil::PutLittleEndian(&pack, 8, static_cast<uint32_t>(codedDir.size()));
    pack.insert(pack.end(), codedDir.begin(), codedDir.end());
    pack.insert(pack.end(), good.begin(), good.end());

    ASSERT_TRUE(OpenPack(pack));
    // Skipped records stay in the table with usable false, so indexes still match the directory;
    // List and GetSize pass over them.
    ASSERT_EQ(LPackFile::Records().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(LPackFile::Records()[i].usable, i == 3) << i;
    EXPECT_EQ(LPackFile::List("*"), std::vector<std::string>{"../_800/good"});
    EXPECT_EQ(LPackFile::GetSize("../_800/outside"), -1);
    Bytes buffer(100);
    EXPECT_EQ(LPackFile::Read("../_800/good", buffer.data(), 100), 4);
}

TEST_F(LPackFileTest, ListWithThePackKeepsDirectoryOrderAndDeeperFolders)
{
    ASSERT_TRUE(OpenPack(testutil::MakePack({{"../_800/midi/b.mid", ToBytes("b")},
                                             {"../_800/icon.bmp", ToBytes("i")},
                                             {"../_800/midi/sub/c.mid", ToBytes("c")},
                                             {"../_800/midi/a.mid", ToBytes("a")},
                                             {"../_800/midiother", ToBytes("o")}})));
    const std::vector<std::string> expected = {"../_800/midi/b.mid", "../_800/midi/sub/c.mid",
                                               "../_800/midi/a.mid"};
    // The slash before the star belongs to the prefix, which keeps "midiother" out, while deeper
    // paths match. b.mid stays ahead of a.mid because nothing is sorted.
    EXPECT_EQ(LPackFile::List("../_800/midi/*"), expected);
    EXPECT_EQ(LPackFile::List("../_800/*").size(), 5u);
    EXPECT_TRUE(LPackFile::List("../_800/none/*").empty());
}

TEST_F(LPackFileTest, FailedOpensReportAndFallBackToLooseFiles)
{
    struct Case {
        const char* what;
        Bytes pack;
        bool decodeMessage;
    };
    Bytes good = testutil::MakePack({{"../_800/a", ToBytes("abc")}});
    Bytes shortHeader(good.begin(), good.begin() + 10);
    // The 12-byte header is whole, but only 28 bytes of the directory follow.
    Bytes shortDirectory(good.begin(), good.begin() + 40);
    Bytes codedAboveStored = good;
    // One record codes to 168 + 17 = 185 bytes; the header now claims 193, more than is stored.
    testutil::PutLittleEndian(&codedAboveStored, 0, 168 + 17 + 8);
    Bytes wrongCount = good;
    testutil::PutLittleEndian(&wrongCount, 4, 2);
    Bytes hugeCount = good;
    // Multiplied by the record size this count no longer fits 32 bits, so it must not pass by
    // wrapping around.
    testutil::PutLittleEndian(&hugeCount, 4, 0x7fffffff);
    Bytes negativeCount = good;
    testutil::PutLittleEndian(&negativeCount, 4, 0xffffffff);
    Bytes damagedDirectory = good;
    // Byte 20 lies 8 bytes into the coded directory.
    damagedDirectory[20] ^= 1;
    Bytes wrongKey = good;

    const Case cases[] = {
        {"short header", shortHeader, false},
        {"short directory", shortDirectory, false},
        {"coded length above stored length", codedAboveStored, false},
        {"count does not match", wrongCount, true},
        {"huge count", hugeCount, true},
        {"negative count", negativeCount, true},
        {"damaged directory", damagedDirectory, true},
    };
    // Cases refused before decoding print nothing; those that fail at decoding or at the count
    // check share one message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::WriteFile(dir / "data.dat", c.pack);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(LPackFile::Open(dir / "data.dat", kGameTitle));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  c.decodeMessage ? "Error decode. ReadLen/sizeof(TYPE_FILE_INFO) != FileNumbers\n" : "");
        EXPECT_FALSE(LPackFile::IsOpen());
    }

    testutil::WriteFile(dir / "data.dat", good);
    testing::internal::CaptureStdout();
    // A wrong key looks the same as a damaged directory: same result, same message.
    EXPECT_FALSE(LPackFile::Open(dir / "data.dat", "another key"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error decode. ReadLen/sizeof(TYPE_FILE_INFO) != FileNumbers\n");

    testing::internal::CaptureStdout();
    EXPECT_FALSE(LPackFile::Open(dir / "missing.dat", kGameTitle));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error open file " + (dir / "missing.dat") + "\n");

    // Closed: the same names reach loose files.
    testutil::WriteFile(dir / "loose.txt", ToBytes("loose"));
    Bytes buffer(10);
    EXPECT_EQ(LPackFile::Read(dir / "loose.txt", buffer.data(), 10), 5);
}

TEST_F(LPackFileTest, EmptyPackOpensWithNoRecords)
{
    ASSERT_TRUE(OpenPack(testutil::MakePack({})));
    EXPECT_TRUE(LPackFile::List("*").empty());
    EXPECT_EQ(LPackFile::GetSize(dir / "data.dat"), -1);  // no loose fallback while open
}

TEST_F(LPackFileTest, LooseFiles)
{
    ASSERT_FALSE(LPackFile::IsOpen());
    testutil::WriteFile(dir / "text.txt", ToBytes("hello"));
    testutil::WriteFile(dir / "empty.txt", Bytes());
    ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);

    EXPECT_EQ(LPackFile::GetSize(dir / "text.txt"), 5);
    EXPECT_EQ(LPackFile::GetSize(dir / "empty.txt"), 0);
    EXPECT_EQ(LPackFile::GetSize(dir / "missing.txt"), -1);
    EXPECT_EQ(LPackFile::GetSize(dir / "folder"), -1);

    Bytes buffer(16);
    // A loose file is not coded, so a capacity equal to its size is enough, unlike for a pack
    // entry.
    EXPECT_EQ(LPackFile::Read(dir / "text.txt", buffer.data(), 5), 5);
    EXPECT_EQ(LPackFile::Read(dir / "text.txt", buffer.data(), 4), -1);    // does not fit
    EXPECT_EQ(LPackFile::Read(dir / "empty.txt", buffer.data(), 16), -1);  // a zero-length read fails
    EXPECT_EQ(LPackFile::Read(dir / "text.txt", buffer.data(), -1), -1);

    PackBytes data;
    EXPECT_EQ(LPackFile::Load(dir / "empty.txt", data), -1);
    EXPECT_EQ(data, nullptr);
    ASSERT_EQ(LPackFile::Load(dir / "text.txt", data), 5);
    // Building the string from a bare pointer relies on the zero byte that Load puts after the
    // data.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get())), "hello");
}

TEST_F(LPackFileTest, ListWithoutThePackListsTheFolder)
{
    ASSERT_EQ(mkdir((dir / "midi").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "midi/sub").c_str(), 0755), 0);
    testutil::WriteFile(dir / "midi/a.mid", ToBytes("a"));
    testutil::WriteFile(dir / "midi/b.mid", ToBytes("b"));
    std::vector<std::string> names = LPackFile::List(dir / "midi/*");
    // The order in which a folder's entries are read is not defined, so sort before comparing.
    std::sort(names.begin(), names.end());
    // A subfolder is listed under its own name here, whereas a pack lists only its entries.
    const std::vector<std::string> expected = {dir / "midi/a.mid", dir / "midi/b.mid", dir / "midi/sub"};
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(LPackFile::List(dir / "none/*").empty());
}

}  // namespace
