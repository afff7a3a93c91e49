#include "content/ClipId.h"
#include "content/ClipTable.h"
#include "engine/ClipLib.h"

#include "engine/ClipTestImages.h"
#include "engine/FocusRing.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "ServiceDoubles.h"
#include "resources/LPackFile.h"
#include "platform/BuildSettings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

using cliptest::Rgba;

namespace {

Rgba Stripes(int x, int /*y*/)
{
    return {static_cast<uint8_t>(x * 10), 100, 50, 255};
}

Rgba Grey(int x, int y)
{
    const uint8_t v = static_cast<uint8_t>(1 + x * 9 + y * 3);
    return {v, v, v, 255};
}

Rgba Translucent(int x, int /*y*/)
{
    return {90, 90, 90, static_cast<uint8_t>(40 + x)};
}

// A copy of the game's table in which the rows under test point at small
// pictures in a temporary folder and every other row is reserved, so the
// library runs its real row logic (ids, flags, positions, scripts) on
// fixtures.
class ClipLibTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cliptest::EnsureVideo()) << SDL_GetError();
        LPackFile::Close();
        exits = std::make_unique<testkit::RecordingExit>();

        logo = dir.File("LogoIntro.bmp");
        logoMask = dir.File("LogoIntro_mask.bmp");
        mist = dir.File("MistBorn.tga");
        rain = dir.File("Rain.bmp");
        rainMask = dir.File("Rain_mask.bmp");
        ASSERT_TRUE(cliptest::WriteBmp(logo, 9, 4, Stripes));
        ASSERT_TRUE(cliptest::WriteBmp(logoMask, 9, 4, Grey));
        ASSERT_TRUE(cliptest::WriteTga(mist, 6, 2, Translucent));
        ASSERT_TRUE(cliptest::WriteBmp(rain, 8, 3, Stripes));
        ASSERT_TRUE(cliptest::WriteBmp(rainMask, 8, 3, Grey));

        static const ClipDef kReserved = {"", "", 0, kClipOnDemand, 0, 0, 0, 0, 0, "", "", "", 0};
        table.assign(kClipTable, kClipTable + kClipCount);
        for (ClipDef& def : table) {
            def = kReserved;
        }
        Use(3, logo, logoMask);
        Use(74, logo, logoMask);
        Use(129, mist, "");
        Use(130, mist, "");
        Use(146, rain, rainMask);
        ClipLib::UseTable(ClipTableView{table.data(), kClipCount, kClipFocusRing});
    }

    void TearDown() override
    {
        ClipLib::UseTable(GameClipTable());
        exits.reset();
    }

    // Row id as in the game, reading its pictures from the fixture folder.
    void Use(int id, const std::string& file, const std::string& mask)
    {
        names.push_back(file);
        masks.push_back(mask);
        table[id] = kClipTable[id];
        table[id].file = names.back().c_str();
        table[id].maskFile = masks.back().c_str();
    }

    // Init and LoadNext until the table is done; returns what each LoadNext
    // returned, indexed by the row it processed.
    std::vector<int> LoadAll()
    {
        std::vector<int> results(kClipCount, 0);
        EXPECT_TRUE(ClipLib::Init());
        EXPECT_EQ(ClipLib::RowsDone(), ClipLib::kInitRows);
        while (!ClipLib::IsComplete()) {
            const int row = ClipLib::RowsDone();
            results[row] = ClipLib::LoadNext();
            if (results[row] < 0) {
                ADD_FAILURE() << "row " << row << " failed";
                break;
            }
        }
        return results;
    }

    std::unique_ptr<testkit::RecordingExit> exits;
    cliptest::TempDir dir;
    std::string logo, logoMask, mist, rain, rainMask;
    std::vector<ClipDef> table;
    std::deque<std::string> names;  // a deque keeps earlier strings in place
    std::deque<std::string> masks;
};

TEST_F(ClipLibTest, LoadsRowByRowReportingPercent)
{
    ASSERT_TRUE(ClipLib::Init());
    EXPECT_FALSE(ClipLib::IsComplete());
    EXPECT_EQ(ClipLib::RowsDone(), 15);
    // Row 3 is not preloaded, so Init caches nothing.
    EXPECT_EQ(ClipLib::GetPrototype(3), nullptr);

    int percent = 0;
    while (ClipLib::RowsDone() <= 99) {
        percent = ClipLib::LoadNext();
    }
    EXPECT_EQ(percent, 100 * 100 / kClipCount);  // after row 99
    EXPECT_NE(ClipLib::GetPrototype(74), nullptr);
    EXPECT_EQ(ClipLib::GetPrototype(129), nullptr);

    while (!ClipLib::IsComplete()) {
        percent = ClipLib::LoadNext();
    }
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(ClipLib::RowsDone(), kClipCount);
    EXPECT_EQ(ClipLib::LoadNext(), 100);  // nothing more to load
    EXPECT_EQ(ClipLib::RowsDone(), kClipCount);
    for (int id : {74, 129, 130, 146}) {
        EXPECT_NE(ClipLib::GetPrototype(id), nullptr) << id;
    }
    EXPECT_TRUE(exits->codes.empty());

    // Init starts over with an empty cache.
    ASSERT_TRUE(ClipLib::Init());
    EXPECT_EQ(ClipLib::GetPrototype(74), nullptr);
}

TEST_F(ClipLibTest, RowsOfOneFileShareOneImage)
{
    LoadAll();
    LClip* born = ClipLib::GetPrototype(129);
    LClip* vanish = ClipLib::GetPrototype(130);
    ASSERT_NE(born, nullptr);
    ASSERT_NE(vanish, nullptr);
    EXPECT_EQ(born->Image(), vanish->Image());
    EXPECT_EQ(born->Image()->refCount, 2);
    EXPECT_EQ(vanish->GetPeriod(), 300);
    EXPECT_EQ(vanish->Z(), 4);

    // Row 130 plays "0,1,2,i,s2": three frames, then it hides and stops on 2.
    std::unique_ptr<LClip> clip = ClipLib::CreateClip(kClipMistVanish, false);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Image(), born->Image());
    EXPECT_EQ(clip->Image()->refCount, 3);
    EXPECT_EQ(clip->FrameRect().x, 0);
    const int picW = clip->PicW();
    EXPECT_EQ(picW, 2);
    clip->Update(300);
    EXPECT_EQ(clip->FrameRect().x, picW);
    clip->Update(300);
    EXPECT_EQ(clip->FrameRect().x, 2 * picW);
    EXPECT_TRUE(clip->IsVisible());
    clip->Update(300);
    EXPECT_FALSE(clip->IsVisible());
    clip->Update(300);
    EXPECT_EQ(clip->Mode(), CLIP_STOPPED);
    EXPECT_EQ(clip->FrameRect().x, 2 * picW);
    clip->Update(300);
    EXPECT_EQ(clip->Frame(), 4);

    // Row 129 plays its own script "2,1,0,s0" on the same image.
    std::unique_ptr<LClip> other = ClipLib::CreateClip(kClipMistBorn, false);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->FrameRect().x, 2 * picW);
    clip.reset();
    other.reset();
    EXPECT_EQ(born->Image()->refCount, 2);  // copies never free the cached image
}

TEST_F(ClipLibTest, UncachedRowCopiesCachedRowOfSameFileWithoutReading)
{
    LoadAll();
    LClip* logoProto = ClipLib::GetPrototype(74);
    ASSERT_NE(logoProto, nullptr);
    EXPECT_DOUBLE_EQ(logoProto->X(), 664);
    EXPECT_EQ(logoProto->Z(), -1201);

    // With the pictures gone, only the cached image can serve row 3.
    std::remove(logo.c_str());
    std::remove(logoMask.c_str());
    std::unique_ptr<LClip> clip = ClipLib::CreateClip(kClipIntroLogo, false);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(exits->codes.empty());
    EXPECT_EQ(clip->Image(), logoProto->Image());
    EXPECT_DOUBLE_EQ(clip->X(), 3);
    EXPECT_DOUBLE_EQ(clip->Y(), 7);
    EXPECT_EQ(clip->Z(), 0);
    EXPECT_EQ(clip->GetPeriod(), 200);
    EXPECT_EQ(clip->PicW(), 3);
    EXPECT_EQ(ClipLib::GetPrototype(3), nullptr);  // still not cached
    clip.reset();

    // A cached row is a plain copy of its prototype; ownImage gives a private
    // image with the same pixels.
    std::unique_ptr<LClip> own = ClipLib::CreateClip(kClipButtonLogo, true);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->Image(), logoProto->Image());
    EXPECT_EQ(own->Image()->refCount, 1);
    EXPECT_DOUBLE_EQ(own->X(), 664);
    const Rgba a = cliptest::ReadPixel(own->Surface(), 5, 2);
    const Rgba b = cliptest::ReadPixel(logoProto->Surface(), 5, 2);
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.a, b.a);
    EXPECT_EQ(a.a, Grey(5, 2).r);
    own.reset();
}

TEST_F(ClipLibTest, AlphaRowKeepsItsMask)
{
    LoadAll();
    LClip* arc = ClipLib::GetPrototype(146);
    ASSERT_NE(arc, nullptr);
    ASSERT_NE(arc->AlphaMask(), nullptr);
    ASSERT_EQ(arc->AlphaMask()->bytes.size(), 24u);
    EXPECT_EQ(arc->AlphaMask()->bytes[2 * 8 + 7], Grey(7, 2).r);
    EXPECT_DOUBLE_EQ(arc->X(), -2);
    EXPECT_DOUBLE_EQ(arc->Y(), -3);

    // Copies share the mask.
    std::unique_ptr<LClip> clip = ClipLib::CreateClip(kClipRain, true);
    EXPECT_EQ(clip->AlphaMask(), arc->AlphaMask());
    EXPECT_EQ(arc->AlphaMask()->refCount, 2);
    clip.reset();

    // Rows without the alpha flag keep none.
    EXPECT_EQ(ClipLib::GetPrototype(74)->AlphaMask(), nullptr);
}

TEST_F(ClipLibTest, MissingPictureIsFatal)
{
    std::remove(logo.c_str());
    ::testing::internal::CaptureStderr();
    std::unique_ptr<LClip> clip = ClipLib::CreateClip(kClipIntroLogo, false);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(clip, nullptr);
    EXPECT_EQ(exits->codes, std::vector<int>{-1});
    EXPECT_NE(log.find("Unable to load file: " + logo), std::string::npos) << log;
    EXPECT_NE(log.find("Error loading file " + logo + ". Please reinstall."), std::string::npos) << log;

    // A reserved row has no picture: the same failure.
    exits->codes.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ClipLib::CreateClip(5, false), nullptr);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(exits->codes, std::vector<int>{-1});
}

// Lets the process map only margin bytes more than it has now: a larger
// allocation fails as it does under a memory limit (ulimit -v).
void LimitAddressSpace(size_t margin)
{
    unsigned long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    ASSERT_NE(nullptr, statm);
    ASSERT_EQ(1, std::fscanf(statm, "%lu", &pages));
    std::fclose(statm);
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + margin;
    const struct rlimit address = {limit, limit};
    ASSERT_EQ(0, setrlimit(RLIMIT_AS, &address));
}

// A picture that cannot be loaded for want of memory is not damaged, and
// reinstalling would not help: the log and the message say memory ran out.
TEST_F(ClipLibTest, APictureWithoutTheMemoryToLoadItSaysSo)
{
#if defined(__SANITIZE_ADDRESS__)
    // Its allocator maps terabytes of shadow memory and does not hand back a
    // failed allocation under an address-space limit as the C library does.
    GTEST_SKIP() << "an address-space limit cannot be tested under AddressSanitizer";
#endif
    const std::string big = dir.File("Big.bmp");
    ASSERT_TRUE(cliptest::WriteBmp(big, 1200, 900, Stripes));  // 3.2 MB
    Use(146, big, "");
    EXPECT_EXIT(
        {
            LimitAddressSpace(1 << 20);
            const bool failed = ClipLib::CreateClip(kClipRain, false) == nullptr;
            std::_Exit(failed && exits->codes == std::vector<int>{-1} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "Not enough memory to read [^\n]*Big\\.bmp \\(3240054 bytes\\)(.|\n)*"
        "Not enough memory to load [^\n]*Big\\.bmp\\. Close some programs and start the game again\\.");
    ::testing::internal::CaptureStderr();
    ASSERT_NE(nullptr, ClipLib::CreateClip(kClipRain, false)) << "with the memory it loads";
    ::testing::internal::GetCapturedStderr();
}

TEST_F(ClipLibTest, PreloadFailureStopsLoading)
{
    // A missing preloaded picture among the first rows fails Init ...
    table[0] = kClipTable[0];
    const std::string gone = dir.File("fontSmall.gif");
    table[0].file = gone.c_str();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(ClipLib::Init());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(exits->codes, std::vector<int>{-1});
    EXPECT_EQ(ClipLib::RowsDone(), 0);

    // ... and a later one makes LoadNext return -1 with the table incomplete.
    table[0] = table[1];
    std::remove(rain.c_str());
    ASSERT_TRUE(ClipLib::Init());
    int result = 0;
    ::testing::internal::CaptureStderr();
    while (ClipLib::RowsDone() < 146) {
        result = ClipLib::LoadNext();
        ASSERT_GE(result, 0);
    }
    result = ClipLib::LoadNext();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(ClipLib::IsComplete());
    EXPECT_EQ(ClipLib::RowsDone(), 146);
    EXPECT_NE(log.find("Error loading file " + rain + ". Please reinstall."), std::string::npos);
}

// The engine knows no picture of the game: it reads the table it is handed,
// and with none every clip fails as a missing picture would.
TEST(ClipLibTableTest, ReadsOnlyTheTableItIsHanded)
{
    ASSERT_TRUE(cliptest::EnsureVideo()) << SDL_GetError();
    LPackFile::Close();
    testkit::RecordingExit exits;
    cliptest::TempDir dir;
    const std::string ring = dir.File("ring.tga");
    ASSERT_TRUE(cliptest::WriteTga(ring, 40, 40, Translucent));

    ClipLib::UseTable(ClipTableView{});
    EXPECT_TRUE(ClipLib::Init());
    EXPECT_TRUE(ClipLib::IsComplete());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ClipLib::CreateClip(0, false), nullptr);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(exits.codes, std::vector<int>{-1});

    // Two rows of another game; the second is its focus ring's source.
    const ClipDef rows[2] = {
        {"", "", 0, kClipOnDemand, 0, 0, 0, 0, 0, "", "", "", 0},
        {ring.c_str(), "", 1, kClipPreload, 5, 7, 3, 0, 0, "", "", "", 200},
    };
    LEngine window(testkit::Screen(), 0, 0, 800, 600, false);
    for (int focusRow : {-1, 1}) {
        SCOPED_TRACE(focusRow);
        ClipLib::UseTable(ClipTableView{rows, 2, focusRow});
        ASSERT_TRUE(ClipLib::Init());
        EXPECT_TRUE(ClipLib::IsComplete());
        EXPECT_EQ(ClipLib::Table().focusRingRow, focusRow);
        std::unique_ptr<LClip> clip = ClipLib::CreateClip(1, false);
        ASSERT_NE(clip, nullptr);
        EXPECT_DOUBLE_EQ(clip->X(), 5);
        EXPECT_EQ(clip->Z(), 3);
        FocusRing focus(&window, 0);
        EXPECT_EQ(focus.Show(SDL_Rect{100, 100, 50, 30}), focusRow == 1);
    }
    ClipLib::UseTable(GameClipTable());
    ClipLib::Shutdown();
}

// --- with the generated game data -------------------------------------------

class ClipLibDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cliptest::GeneratedDataPresent());
        ASSERT_TRUE(cliptest::EnsureVideo()) << SDL_GetError();
        ClipLib::UseTable(GameClipTable());
        exits = std::make_unique<testkit::RecordingExit>();
    }

    void TearDown() override
    {
        ClipLib::Shutdown();
        exits.reset();
        LPackFile::Close();
    }

    // Loads the whole table, then creates every row that has a picture.
    void LoadAndCreateEveryRow()
    {
        ASSERT_TRUE(ClipLib::Init());
        int percent = 0;
        while (!ClipLib::IsComplete()) {
            percent = ClipLib::LoadNext();
            ASSERT_GE(percent, 0) << "row " << ClipLib::RowsDone();
        }
        EXPECT_EQ(percent, 100);
        int created = 0;
        for (int id = 0; id < kClipCount; ++id) {
            const ClipDef& def = kClipTable[id];
            EXPECT_EQ(ClipLib::GetPrototype(id) != nullptr, ClipPreloads(def)) << id;
            if (IsReservedClip(def)) {
                continue;
            }
            std::unique_ptr<LClip> clip = ClipLib::CreateClip(id, false);
            ASSERT_NE(clip, nullptr) << def.file;
            ASSERT_NE(clip->Surface(), nullptr) << def.file;
            EXPECT_EQ(clip->Image()->frameCount, def.frames) << def.file;
            EXPECT_EQ(clip->PicW(), clip->Surface()->w / def.frames) << def.file;
            EXPECT_DOUBLE_EQ(clip->X(), def.x) << id;
            EXPECT_EQ(clip->Z(), def.z) << id;
            EXPECT_EQ(clip->AlphaMask() != nullptr, ClipKeepsAlpha(def)) << id;
            clip.reset();
            ++created;
        }
        EXPECT_TRUE(exits->codes.empty());
        EXPECT_GT(created, 150);
        EXPECT_EQ(ClipLib::GetPrototype(129)->Image(), ClipLib::GetPrototype(130)->Image());
    }

    std::unique_ptr<testkit::RecordingExit> exits;
};

TEST_F(ClipLibDataTest, LoadsEveryRowFromThePack)
{
    ASSERT_TRUE(LPackFile::Open("data.dat", kGameTitle));
    LoadAndCreateEveryRow();
}

TEST_F(ClipLibDataTest, LoadsEveryRowFromLooseFiles)
{
    LPackFile::Close();
    LoadAndCreateEveryRow();
}

}  // namespace
