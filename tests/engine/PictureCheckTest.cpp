// GIF data that SDL_image's GIF reader would crash or hang on is refused
// before it gets there; every other GIF still decodes. Opaque pictures in
// formats the game does not use are refused as well. The damaged pictures
// below were found by fuzz_clip_load.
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
    d += '\0';                                     // flags
    d += std::string("\x02\x02\x44\x01\x00;", 6);  // code size, one block, end
    return d;
}

// A damaged PNG (found by the fuzzer) on which SDL_image's PNG reader never
// returns.
const char kEndlessPng[] = "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00"
                           "\x00\x04\x00\x00\x00\x04\x02\x00\x00\x00\x00\xC6\x2A\xD9\x03\x00\x00\x00"
                           "\x04\x67\x41\x4D\x41\x00\x00\xB1\x8F\x0B\xFC\x61\x05\x00\x00\x00\x20\x63"
                           "\x48\x52\x4D\x00\x00\x7A\x26\x00\x00\x80\x84\x00\x00\xFA\x00\x00\x00\x80"
                           "\xE8\x00\x00\x75\x30\x00\x00\xEA\x60\x00\x00\x3A\x98\x00\x00\x17\x70\x9C"
                           "\xBA\x51\x3C\x00\x00\x02\x00\x62\x4B\x47\x44\x00\x03\x33\x84\x72\x88\x00"
                           "\x00\x00\x07\x74\x49\x4D\x45\x07\xEA\x0C\x0F\x09\x06\x04\xB8\x7E\x37\x03"
                           "\x00\x00\x00\x10\x49\x44\x41\x54\x08\xD7\x63\x60\x60\x08\x65\x58\xC5\xF0"
                           "\x1F\x00\x04\xAE\x00\x03\x00\x47\x49\x46\x38\x39\x61\x09\x00\x02\x00\xF0"
                           "\x00\x00\x00\x80\x00\xFF\xFF\x01\xFF\x7C\x82\x85\x30\x00\x00\x00\x25\x74"
                           "\x45\x58\x74\x64\x61\x74\x65\x3A\x63\x72\x65\x61\x74\x65\x00\x32\x30\x32"
                           "\x36\x2D\x31\x32\x2D\x31\x35\x54\x30\x39\x3A\x30\x36\x3A\x30\x34\x2B\x30"
                           "\x30\x3A\x30\x30\xEC\x85\x49\x2C\x00\x00\x00\x25\x74\x45\x58\x74\x64\x61"
                           "\x74\x65\x3A\x6D\x6F\x64\x69\x05\x66\x79\x00\x32\x30";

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
    const std::string comment = std::string("!\xFE\x03"
                                            "abc\x00",
                                            7);
    const Case cases[] = {
        {"a plain small picture", Gif(Image(2, 2)), true},
        {"the largest side SDL makes", Gif(Image(kMaxPictureSide, 1)), true},
        {"one pixel too wide", Gif(Image(kMaxPictureSide + 1, 1)), false},
        {"one pixel too tall", Gif(Image(1, kMaxPictureSide + 1)), false},
        {"no columns", Gif(Image(0, 2)), false},
        {"no rows", Gif(Image(64, 0)), false},
        {"a comment before the image", Gif(comment + Image(3, 3)), true},
        {"a comment before a too wide image", Gif(comment + Image(20000, 3)), false},
        {"stray bytes before the image are skipped", Gif("xyz" + Image(40000, 2)), false},
        {"the file ends inside a comment block",
         Gif(std::string("!\xFE\x05"
                         "abc",
                         6)),
         false},
        {"the file ends after a comment block",
         Gif(std::string("!\xFE\x01"
                         "a",
                         4)),
         false},
        {"the file ends after the extension label", Gif("!\xFE"), false},
        {"a graphic control block, then its end",
         Gif(std::string("!\xF9\x04"
                         "abcd"
                         "\x00",
                         8) +
             Image(2, 2)),
         true},
        {"an empty graphic control block is not its end", Gif(std::string("!\xF9\x00;", 4)), false},
        {"the file ends before the extension label", Gif("!"), true},
        {"only the trailer", Gif(";"), true},
        {"a short header is left to the decoder", std::string("GIF89a\x02\x00", 8), true},
        {"not a GIF at all", std::string(200, 'B'), true},
        {"a too wide image of another GIF version", std::string("GIF88a") + Gif(Image(20000, 1)).substr(6),
         true},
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
TEST(PictureCheckTest, DamagedOrForeignPicturesFailTheClipLoad)
{
    ASSERT_TRUE(cliptest::EnsureVideo()) << SDL_GetError();
    LPackFile::Close();
    cliptest::TempDir dir;
    const std::string pictures[] = {Gif(Image(16896, 2)),
                                    Gif(Image(64, 0)),
                                    Gif(std::string("!\xFE\x05"
                                                    "abc",
                                                    6)),
                                    Gif(std::string("!\xF9\x00;", 4)),
                                    Gif(std::string(",\xBB\x05\x00;", 5)),
                                    std::string(kEndlessPng, sizeof kEndlessPng - 1)};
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
        EXPECT_EQ(clip.Image(), nullptr);
    }
}
