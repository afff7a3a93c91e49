// The picture language of the clip library: a row's picture is read from the
// language's folder of the pack where the pack has it, from the English
// picture where it has not, and the cache follows a change of language.

#include "content/ClipTable.h"
#include "engine/ClipLib.h"

#include "engine/ClipTestImages.h"
#include "engine/LClip.h"
#include "platform/BuildSettings.h"
#include "resources/LPackFile.h"
#include "resources/ResourceTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using cliptest::Rgba;

namespace {

Rgba Plain(int /*x*/, int /*y*/)
{
    return {200, 120, 40, 255};
}

// A BMP of w x 2 pixels as bytes, so that the width tells the pictures apart.
testutil::Bytes Picture(const testutil::TempDir& dir, int w)
{
    const std::string path = dir / ("p" + std::to_string(w) + ".bmp");
    EXPECT_TRUE(cliptest::WriteBmp(path, w, 2, Plain));
    return testutil::ReadFile(path);
}

// A pack of two records, the English picture and its German one, and a table
// whose rows 3 (loaded when asked for) and 74 (kept in the cache) show it.
class ClipLibLanguageTest : public ::testing::Test {
protected:
    static constexpr int kEnglishW = 4, kGermanW = 6;

    void SetUp() override
    {
        ASSERT_TRUE(cliptest::EnsureVideo()) << SDL_GetError();
        const std::string pack = dir / "data.dat";
        testutil::WriteFile(pack, testutil::MakePack({{"../_800/Word.bmp", Picture(dir, kEnglishW)},
                                                      {"../_800/de/Word.bmp", Picture(dir, kGermanW)}}));
        ASSERT_TRUE(LPackFile::Open(pack, kGameTitle));
        static const ClipDef kReserved = {"", "", 0, kClipOnDemand, 0, 0, 0, 0, 0, "", "", "", 0};
        table.assign(kClipTable, kClipTable + kClipCount);
        for (ClipDef& def : table) {
            def = kReserved;
        }
        for (int id : {3, 74}) {
            table[id] = kClipTable[id];
            table[id].file = "../_800/Word.bmp";
            table[id].maskFile = "";
        }
        ClipLib::UseTable(ClipTableView{table.data(), kClipCount, kClipFocusRing});
    }

    void TearDown() override
    {
        ClipLib::SetPictureLanguage("");
        ClipLib::UseTable(GameClipTable());
        LPackFile::Close();
    }

    static int Width(LClip* clip)
    {
        return clip != nullptr && clip->Surface() != nullptr ? clip->Surface()->w : -1;
    }

    testutil::TempDir dir;
    std::vector<ClipDef> table;
};

TEST_F(ClipLibLanguageTest, ReadsTheLanguagesPictureOrTheEnglishOne)
{
    struct Case {
        const char* language;
        const char* file;  // the file the row is read from
        int width;
    };
    const Case cases[] = {
        {"", "../_800/Word.bmp", kEnglishW},
        {"en", "../_800/Word.bmp", kEnglishW},
        {"de", "../_800/de/Word.bmp", kGermanW},
        {"fr", "../_800/Word.bmp", kEnglishW},  // no French picture in the pack
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ClipLib::SetPictureLanguage(c.language);
        EXPECT_EQ(ClipLib::PictureFile(table[3].file), c.file);
        std::unique_ptr<LClip> clip(ClipLib::CreateClip(3, false));
        EXPECT_EQ(Width(clip.get()), c.width);
    }
    // Names outside the data folder are never redirected.
    ClipLib::SetPictureLanguage("de");
    EXPECT_EQ(ClipLib::PictureFile("save/Word.bmp"), "save/Word.bmp");
    EXPECT_EQ(ClipLib::PictureFile(""), "");
}

TEST_F(ClipLibLanguageTest, TheCacheFollowsTheLanguage)
{
    ASSERT_TRUE(ClipLib::Init());
    while (ClipLib::RowsDone() <= 74) {
        ASSERT_GE(ClipLib::LoadNext(), 0);
    }
    ASSERT_EQ(Width(ClipLib::GetPrototype(74)), kEnglishW);

    const struct {
        const char* language;
        int width;
    } steps[] = {{"de", kGermanW}, {"fr", kEnglishW}, {"de", kGermanW}, {"en", kEnglishW}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.language);
        ClipLib::SetPictureLanguage(step.language);
        EXPECT_EQ(Width(ClipLib::GetPrototype(74)), step.width);
        std::unique_ptr<LClip> copy(ClipLib::CreateClip(74, false));
        EXPECT_EQ(Width(copy.get()), step.width);
        // A row that is not cached but shows the same file borrows the cached picture.
        std::unique_ptr<LClip> other(ClipLib::CreateClip(3, false));
        EXPECT_EQ(Width(other.get()), step.width);
    }
}

}  // namespace
