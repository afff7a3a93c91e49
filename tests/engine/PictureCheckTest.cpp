// GIF data that SDL_image's GIF reader would crash or hang on is refused
// before it gets there; every other GIF still decodes. The two damaged
// pictures below were found by fuzz_clip_load.
#include "engine/PictureCheck.h"

#include "engine/ClipTestImages.h"
#include "engine/LClip.h"
#include "resources/LPackFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A 2 x 2 screen without colour table, then the given blocks.
std::string Gif(const std::string& blocks)
{
    return std::string("GIF89a\x02\x00\x02\x00\x00\x00\x00", 13) + blocks;
}

// An image descriptor at (0, 0) of w x h without colour table, and a tiny
// image body with the trailer.
std::string Image(int w, int h)
{
    std::string d = ",";
    const int fields[] = {0, 0, w, h};
    for (int v : fields) {
        d += static_cast<char>(v & 0xFF);
        d += static_cast<char>(v >> 8);
    }
    d += '\0';                                    // flags
    d += std::string("\x02\x02\x44\x01\x00;", 6);  // code size, one block, end
    return d;
}

bool Check(const std::string& bytes)
{
    return GifIsSafeToDecode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(PictureCheckTest, RefusesTheGifsTheDecoderCannotSurvive)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool safe;
    };
    const std::string comment = std::string("!\xFE\x03" "abc\x00", 7);
    const Case cases[] = {
        {"a plain small picture", Gif(Image(2, 2)), true},
        {"the largest side SDL makes", Gif(Image(kMaxPictureSide, 1)), true},
        {"one pixel too wide", Gif(Image(kMaxPictureSide + 1, 1)), false},
        {"one pixel too tall", Gif(Image(1, kMaxPictureSide + 1)), false},
        {"a comment before the image", Gif(comment + Image(3, 3)), true},
        {"a comment before a too wide image", Gif(comment + Image(20000, 3)), false},
        {"stray bytes before the image are skipped", Gif("xyz" + Image(40000, 2)), false},
        {"the file ends inside a comment block", Gif(std::string("!\xFE\x05" "abc", 6)), false},
        {"the file ends after a comment block", Gif(std::string("!\xFE\x01" "a", 4)), false},
        {"the file ends after the extension label", Gif("!\xFE"), false},
        {"the file ends before the extension label", Gif("!"), true},
        {"only the trailer", Gif(";"), true},
        {"a short header is left to the decoder", std::string("GIF89a\x02\x00", 8), true},
        {"not a GIF at all", std::string(200, 'B'), true},
        {"a too wide image of another GIF version", std::string("GIF88a") + Gif(Image(20000, 1)).substr(6), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Check(c.bytes), c.safe) << c.what;
    }
    // A global colour table of 4 entries lies between the screen and the blocks.
    std::string withTable = Gif(std::string(12, '\0') + Image(16384, 1));
    withTable[10] = static_cast<char>(0x81);
    EXPECT_FALSE(Check(withTable));
    withTable[10] = 0;  // without the table the zero bytes are skipped as strays
    EXPECT_FALSE(Check(withTable));
}

// The found pictures fail to load with the decoder's message instead of
// crashing or hanging the game, under any name but a TGA one.
TEST(PictureCheckTest, DamagedGifFailsTheClipLoad)
{
    ASSERT_TRUE(cliptest::EnsureVideo()) << SDL_GetError();
    LPackFile::Close();
    cliptest::TempDir dir;
    const std::string pictures[] = {Gif(Image(16896, 2)), Gif(std::string("!\xFE\x05" "abc", 6))};
    for (const std::string& bytes : pictures) {
        const std::string file = dir.File("mask.jpg");
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);

        LClip clip;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(clip.LoadFromFile(file.c_str(), "", 1, false));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Error(LClip::LoadFromFile):  Unable to load file: " + file + "\n");
        EXPECT_EQ(clip.image, nullptr);
    }
}
