/*
 * Checks LClip::LoadFromFile against picture files that each test writes into its own temporary
 * folder. The colour functions serve both as the source of the files and as the expected values
 * when pixels are read back, so the two cannot drift apart. Covered are the split into frames, the
 * exact log text of failures, masks turned into alpha, the choice of the TGA reader by name, and
 * loading twice into one clip. The fixture opens the video mode first, because the loaders convert
 * pictures to the display format.
 */
#include "engine/LClip.h"

#include "engine/ClipTestImages.h"
#include "resources/LPackFile.h"

#include <gtest/gtest.h>

#include <string>

using cliptest::Rgba;

namespace {

// Each colour is 30 pixels wide, so a 90-pixel strip cut into three frames has one colour per
// frame; x = 45 gives 45 / 30 = 1, the green one.
Rgba Stripes(int x, int /*y*/)
{
    // Three colours so frames of a 3-frame strip can be told apart.
    static const Rgba colours[3] = {{200, 40, 40, 255}, {40, 200, 40, 255}, {40, 40, 200, 255}};
    return colours[(x / 30) % 3];
}

// On the 6 x 4 pictures used here the values run from 0 to 5 * 20 + 3 * 7 = 121. They fit a byte
// without wrapping and differ at every position, so a shifted or transposed mask shows up.
Rgba Grey(int x, int y)
{
    const uint8_t v = static_cast<uint8_t>(x * 20 + y * 7);
    return {v, v, v, 255};
}

// Red, blue and alpha change with the position. On a 4 x 3 picture alpha stays within a byte:
// pixel (3, 2) gets 3 * 60 + 2 = 182, and pixel (0, 0) gets 0.
Rgba Translucent(int x, int y)
{
    return {static_cast<uint8_t>(10 + x), 120, static_cast<uint8_t>(30 + y),
            static_cast<uint8_t>(x * 60 + y)};
}

Rgba Red(int, int)
{
    return {255, 0, 0, 255};
}

class LClipLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without a screen.
        ASSERT_TRUE(cliptest::EnsureVideo()) << SDL_GetError();
        // Loose files only: fixture paths are plain paths on disk.
        LPackFile::Close();
    }

    // Loads into a fresh clip and returns the log written meanwhile.
    std::string Load(LClip& clip, const std::string& file, const std::string& mask, int frames,
                     bool keepAlpha, bool* result)
    {
        ::testing::internal::CaptureStderr();
        *result = clip.LoadFromFile(file.c_str(), mask.c_str(), frames, keepAlpha);
        // Ends the capture begun before the load. It has to run whether or not the load succeeded,
        // since a second capture cannot start while one is active.
        return ::testing::internal::GetCapturedStderr();
    }

    // Belongs to the fixture object, which is created anew for each test, so file names may repeat
    // between tests.
    cliptest::TempDir dir;
};

TEST_F(LClipLoadTest, StripOfThreeFramesSplitsWidth)
{
    const std::string file = dir.File("strip.bmp");
    ASSERT_TRUE(cliptest::WriteBmp(file, 90, 12, Stripes));

    LClip clip;
    bool ok = false;
    const std::string log = Load(clip, file, "", 3, false, &ok);
    ASSERT_TRUE(ok) << log;
    EXPECT_EQ(log, "");
    ASSERT_NE(clip.Image(), nullptr);
    EXPECT_EQ(clip.Image()->frameCount, 3);
    EXPECT_EQ(clip.Image()->refCount, 1);
    EXPECT_EQ(clip.PicW(), 30);
    EXPECT_EQ(clip.PicH(), 12);
    EXPECT_EQ(clip.FrameRect().x, 0);
    EXPECT_EQ(clip.FrameRect().w, 30);
    EXPECT_EQ(clip.FrameRect().h, 12);
    EXPECT_EQ(clip.Anchors().size(), 3u);
    EXPECT_EQ(clip.Frame(), 0);
    EXPECT_EQ(clip.Mode(), CLIP_PLAY_FORWARD);  // more than one frame: it animates
    EXPECT_EQ(clip.AlphaMask(), nullptr);
    // Column 45 lies in the second frame, so this also shows that the surface still holds the
    // whole strip and not just the current frame.
    const Rgba c = cliptest::ReadPixel(clip.Surface(), 45, 5);
    EXPECT_EQ(c.g, 200);
    EXPECT_EQ(c.a, 255);  // an opaque picture stays opaque

    LClip single;
    // The same file loaded as one frame: the frame width is then the full 90 pixels.
    ASSERT_TRUE(single.LoadFromFile(file.c_str(), "", 1, false));
    EXPECT_EQ(single.PicW(), 90);
    EXPECT_EQ(single.Mode(), CLIP_STOPPED);  // one frame never animates
}

// Each failure leaves the clip without an image and writes its own line.
TEST_F(LClipLoadTest, FailuresWriteTheirMessage)
{
    const std::string pic = dir.File("pic.bmp");
    const std::string narrow = dir.File("narrow.bmp");
    const std::string mask = dir.File("mask.bmp");
    const std::string smallMask = dir.File("small_mask.bmp");
    const std::string garbage = dir.File("garbage.bmp");
    const std::string missing = dir.File("missing.bmp");
    ASSERT_TRUE(cliptest::WriteBmp(pic, 6, 4, Red));
    ASSERT_TRUE(cliptest::WriteBmp(narrow, 1, 4, Red));
    ASSERT_TRUE(cliptest::WriteBmp(mask, 6, 4, Grey));
    ASSERT_TRUE(cliptest::WriteBmp(smallMask, 5, 4, Grey));
    ASSERT_TRUE(cliptest::WriteText(garbage, "this is not a picture"));

    struct Case {
        std::string file, mask;
        int frames;
        std::string log;
    };
    // The expected text is compared in full, spacing and line end included. An empty name fails
    // without a log line, while a missing file and an undecodable one give different messages. The
    // frame count is tested against the width in pixels: 2 frames do not fit a width of 1, nor 7 a
    // width of 6. The row with 0 frames has a valid mask, so it also shows that no mask is left
    // behind when a later check fails.
    const Case cases[] = {
        {"", "", 1, ""},
        {missing, "", 1, "Error(LClip::LoadFromFile(Mask)):  Unable to load file: " + missing + "\n"},
        {garbage, "", 1, "Error(LClip::LoadFromFile):  Unable to load file: " + garbage + "\n"},
        {pic, missing, 1, "Error(LClip::LoadFromFile(Mask)):  Unable to load file mask: " + missing + "\n"},
        {pic, garbage, 1, "Error(LClip::LoadFromFile(FMaskName)):  Unable to load file: " + garbage + "\n"},
        {pic, smallMask, 1,
         "Error(mask->w != PicW || mask->h != PicH || mask->format->BitsPerPixel != 8):  File: " + pic +
             "     Mask: " + smallMask + "\n"},
        {narrow, "", 2, "Error(LClip::LoadFromFile): iNumberFrames == 0 || iNumberFrames > PicW.\n"},
        {pic, mask, 0, "Error(LClip::LoadFromFile): iNumberFrames == 0 || iNumberFrames > PicW.\n"},
        {pic, "", 7, "Error(LClip::LoadFromFile): iNumberFrames == 0 || iNumberFrames > PicW.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("file " + c.file + " mask " + c.mask + " frames " + std::to_string(c.frames));
        LClip clip;
        // Starts as the opposite of the expected result, so the false must come from the load.
        bool ok = true;
        const std::string log = Load(clip, c.file, c.mask, c.frames, true, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(clip.Image(), nullptr);
        EXPECT_EQ(clip.AlphaMask(), nullptr);
    }
}

TEST_F(LClipLoadTest, MaskBecomesAlphaAndIsKeptOnRequest)
{
    const std::string file = dir.File("pic.bmp");
    const std::string mask = dir.File("pic_mask.bmp");
    ASSERT_TRUE(cliptest::WriteBmp(file, 6, 4, Red));
    ASSERT_TRUE(cliptest::WriteBmp(mask, 6, 4, Grey));

    LClip kept;
    // Two frames of 3 pixels each; the mask still has to match the full 6 x 4 picture, not one
    // frame.
    ASSERT_TRUE(kept.LoadFromFile(file.c_str(), mask.c_str(), 2, true));
    ASSERT_NE(kept.AlphaMask(), nullptr);
    EXPECT_EQ(kept.AlphaMask()->refCount, 1);
    // One byte per pixel without row padding, 6 * 4 = 24, which is why the index below is y * 6 +
    // x.
    ASSERT_EQ(kept.AlphaMask()->bytes.size(), 24u);
    SDL_Surface* s = kept.Surface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->format->BytesPerPixel, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const uint8_t grey = Grey(x, y).r;
            const Rgba c = cliptest::ReadPixel(s, x, y);
            EXPECT_EQ(c.a, grey) << x << "," << y;
            EXPECT_EQ(c.r, 255);  // the colour is kept
            EXPECT_EQ(c.g, 0);
            EXPECT_EQ(kept.AlphaMask()->bytes[y * 6 + x], grey);
        }
    }

    // Without the keep flag the mask is still worked into the surface's alpha; only the separate
    // byte table is absent.
    LClip notKept;
    ASSERT_TRUE(notKept.LoadFromFile(file.c_str(), mask.c_str(), 2, false));
    EXPECT_EQ(notKept.AlphaMask(), nullptr);
    EXPECT_EQ(cliptest::ReadPixel(notKept.Surface(), 5, 3).a, Grey(5, 3).r);
}

// The TGA reader is chosen by the lower-cased name alone; TGA pictures keep
// their own alpha.
TEST_F(LClipLoadTest, TgaNamesInAnyCaseKeepTheirAlpha)
{
    // The last name shows that ".tga" need not be at the end.
    for (const char* name : {"a.tga", "b.TGA", "c.Tga", "d.tga.old"}) {
        SCOPED_TRACE(name);
        const std::string file = dir.File(name);
        ASSERT_TRUE(cliptest::WriteTga(file, 4, 3, Translucent));
        LClip clip;
        bool ok = false;
        const std::string log = Load(clip, file, "", 2, true, &ok);
        ASSERT_TRUE(ok) << log;
        EXPECT_EQ(clip.PicW(), 2);
        const Rgba c = cliptest::ReadPixel(clip.Surface(), 3, 2);
        EXPECT_EQ(c.a, Translucent(3, 2).a);
        EXPECT_EQ(c.r, Translucent(3, 2).r);
        // keepAlphaMask on a TGA takes the mask from the picture's own alpha.
        ASSERT_NE(clip.AlphaMask(), nullptr);
        // Index 2 * 4 + 3 = 11 is the last of the 12 pixels, counted over the whole picture
        // although the clip has two frames.
        EXPECT_EQ(clip.AlphaMask()->bytes[2 * 4 + 3], Translucent(3, 2).a);
        EXPECT_EQ(clip.AlphaMask()->bytes[0], Translucent(0, 0).a);
    }

    // The same bytes under another name go to the general reader, which
    // cannot recognise TGA data.
    const std::string other = dir.File("e.img");
    ASSERT_TRUE(cliptest::WriteTga(other, 4, 3, Translucent));
    LClip clip;
    bool ok = true;
    EXPECT_EQ(Load(clip, other, "", 1, false, &ok),
              "Error(LClip::LoadFromFile):  Unable to load file: " + other + "\n");
    EXPECT_FALSE(ok);
}

// A second load replaces the image; the old one is released, not leaked
// into the new clip state.
TEST_F(LClipLoadTest, ReloadReplacesImageAndMask)
{
    const std::string file = dir.File("pic.bmp");
    const std::string mask = dir.File("pic_mask.bmp");
    const std::string other = dir.File("other.bmp");
    ASSERT_TRUE(cliptest::WriteBmp(file, 6, 4, Red));
    ASSERT_TRUE(cliptest::WriteBmp(mask, 6, 4, Grey));
    ASSERT_TRUE(cliptest::WriteBmp(other, 90, 12, Stripes));

    LClip clip;
    // The first load keeps a mask on purpose, so that the null check after the second load proves
    // the old mask was dropped.
    ASSERT_TRUE(clip.LoadFromFile(file.c_str(), mask.c_str(), 1, true));
    ASSERT_NE(clip.AlphaMask(), nullptr);
    ASSERT_TRUE(clip.LoadFromFile(other.c_str(), "", 3, false));
    EXPECT_EQ(clip.AlphaMask(), nullptr);
    EXPECT_EQ(clip.PicW(), 30);
    EXPECT_EQ(clip.Image()->frameCount, 3);
}

}  // namespace
