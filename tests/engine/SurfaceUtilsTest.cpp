#include "engine/SurfaceUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "EngineTestSupport.h"
#include "engine/LClip.h"

using enginetest::PixelAt;

namespace {

constexpr Uint32 kHigh = 0xFF000000u;  // alpha in the high byte (ARGB)
constexpr Uint32 kLow = 0x000000FFu;   // alpha in the low byte (RGBA)

// A clip over a w × h one-frame surface whose alpha layout is given by amask.
std::unique_ptr<LClip> AlphaClip(int w, int h, Uint32 amask) {
  SDL_Surface* s = amask == kHigh
                       ? SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, kHigh)
                       : SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF000000u, 0x00FF0000u, 0x0000FF00u, kLow);
  auto clip = std::make_unique<LClip>();
  clip->SetImageSurface(s, 1);
  return clip;
}

Uint32 AlphaAt(SDL_Surface* s, int x, int y) { return (PixelAt(s, x, y) & s->format->Amask) >> s->format->Ashift; }

void SetPixelAlpha(SDL_Surface* s, int x, int y, Uint32 colour, Uint32 a) {
  const Uint32 v = (colour & ~s->format->Amask) | (a << s->format->Ashift);
  std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, &v, 4);
}

class SurfaceUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override { enginetest::EnsureVideo(); }
};

}  // namespace

// The loaded alpha is kept in a mask; fades scale it back into the image.
TEST_F(SurfaceUtilsTest, SetAlphaScalesTheLoadedAlphaInBothLayouts) {
  for (Uint32 amask : {kHigh, kLow}) {
    SCOPED_TRACE(amask);
    auto clip = AlphaClip(4, 1, amask);
    SDL_Surface* s = clip->Surface();
    const Uint32 colour = 0x12345678u;
    SetPixelAlpha(s, 0, 0, colour, 255);
    SetPixelAlpha(s, 1, 0, colour, 1);
    SetPixelAlpha(s, 2, 0, colour, 0);
    SetPixelAlpha(s, 3, 0, colour, 200);
    ASSERT_TRUE(clip->BuildAlphaMaskFromImage());
    ASSERT_NE(clip->alphaMask, nullptr);
    EXPECT_EQ(clip->alphaMask->bytes, (std::vector<uint8_t>{255, 1, 0, 200}));

    SetPixelAlpha(s, 2, 0, colour, 77);  // a pixel with mask 0 keeps its alpha
    clip->changed = false;
    ASSERT_TRUE(clip->SetAlpha(128, nullptr, true));
    EXPECT_TRUE(clip->changed);
    EXPECT_EQ(AlphaAt(s, 0, 0), 128u);
    EXPECT_EQ(AlphaAt(s, 1, 0), 0u);
    EXPECT_EQ(AlphaAt(s, 2, 0), 77u);
    EXPECT_EQ(AlphaAt(s, 3, 0), 100u);
    EXPECT_EQ(PixelAt(s, 0, 0) & ~s->format->Amask, colour & ~s->format->Amask);  // colour untouched

    ASSERT_TRUE(clip->SetAlpha(255, nullptr, false));
    EXPECT_FALSE(clip->changed);
    EXPECT_EQ(AlphaAt(s, 3, 0), 200u);  // full strength restores the loaded alpha
  }
}

TEST_F(SurfaceUtilsTest, SetAlphaChannelRampsAcrossTheRectangle) {
  auto clip = AlphaClip(120, 2, kHigh);
  SDL_Surface* s = clip->Surface();
  for (int x = 0; x < 120; ++x) {
    SetPixelAlpha(s, x, 0, 0, 255);
    SetPixelAlpha(s, x, 1, 0, 0);
  }
  ASSERT_TRUE(clip->BuildAlphaMaskFromImage());
  SDL_Rect r = {10, 0, 100, 2};
  ASSERT_TRUE(clip->SetAlphaChannel(0, 255, &r));
  EXPECT_EQ(AlphaAt(s, 10, 0), 0u);
  EXPECT_EQ(AlphaAt(s, 60, 0), 127u);   // 255 × 127.5 / 255
  EXPECT_EQ(AlphaAt(s, 109, 0), 252u);  // 255 × 252.45 / 255: 255 itself is never reached
  EXPECT_EQ(AlphaAt(s, 110, 0), 255u);  // outside the rectangle
  EXPECT_EQ(AlphaAt(s, 60, 1), 0u);     // mask 0
}

TEST_F(SurfaceUtilsTest, RectanglesAreClampedInPlace) {
  struct Case {
    SDL_Rect in;
    SDL_Rect out;
  };
  const Case cases[] = {
      {{-10, 0, 50, 5}, {0, 0, 50, 5}},     // x moves to 0, the width is kept
      {{90, 0, 50, 5}, {90, 0, 10, 5}},     // cut at the right edge
      {{150, 2, 5, 1}, {99, 2, 1, 1}},      // past the edge: the last column
      {{0, -3, 100, 40}, {0, 0, 100, 20}},  // and likewise for rows
      {{0, 25, 4, 4}, {0, 19, 4, 1}},
  };
  for (const Case& c : cases) {
    auto clip = AlphaClip(100, 20, kHigh);
    ASSERT_TRUE(clip->BuildAlphaMaskFromImage());
    SDL_Rect r = c.in;
    ASSERT_TRUE(clip->SetAlpha(10, &r, false));
    EXPECT_EQ(r.x, c.out.x);
    EXPECT_EQ(r.y, c.out.y);
    EXPECT_EQ(r.w, c.out.w);
    EXPECT_EQ(r.h, c.out.h);
  }
}

TEST_F(SurfaceUtilsTest, FadeAlphaLowersEveryAlphaToZeroAtMost) {
  auto clip = AlphaClip(3, 2, kHigh);
  SDL_Surface* s = clip->Surface();
  SetPixelAlpha(s, 0, 0, 0x00ABCDEFu, 3);
  SetPixelAlpha(s, 1, 0, 0, 200);
  SetPixelAlpha(s, 2, 1, 0, 5);
  EXPECT_EQ(FadeAlpha(s, 5), 0);
  EXPECT_EQ(AlphaAt(s, 0, 0), 0u);
  EXPECT_EQ(PixelAt(s, 0, 0) & 0x00FFFFFFu, 0x00ABCDEFu);
  EXPECT_EQ(AlphaAt(s, 1, 0), 195u);
  EXPECT_EQ(AlphaAt(s, 2, 1), 0u);
  EXPECT_EQ(AlphaAt(s, 1, 1), 0u);
}

TEST_F(SurfaceUtilsTest, OtherAlphaLayoutsAreRejected) {
  SDL_Surface* alpha16 = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 16, 0x0F00, 0x00F0, 0x000F, 0xF000);
  SDL_Surface* opaque32 = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0);
  ASSERT_EQ(alpha16->format->Amask, 0xF000u);
  for (SDL_Surface* s : {alpha16, opaque32}) {
    EXPECT_EQ(FadeAlpha(s, 1), -1);
    EXPECT_EQ(std::string(SDL_GetError()), "Unsupported surface alpha mask format");
    LClip clip;
    clip.SetImageSurface(s, 1);  // the clip now owns the surface
    EXPECT_FALSE(clip.BuildAlphaMaskFromImage());
    EXPECT_EQ(clip.alphaMask, nullptr);
  }
}

TEST_F(SurfaceUtilsTest, AlphaOperationsNeedTheMask) {
  auto clip = AlphaClip(4, 4, kHigh);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(clip->SetAlpha(10, nullptr, true));
  EXPECT_FALSE(clip->SetAlphaChannel(0, 10, nullptr));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "SetAlpha() need AlphaMask\nSetAlphaChannel() need AlphaMask\n");
}

TEST_F(SurfaceUtilsTest, GetPixelReadsEachDepthAndRefusesOutsidePoints) {
  SDL_Surface* s8 = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 8, 0, 0, 0, 0);
  SDL_Surface* s16 = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 16, 0xF800, 0x07E0, 0x001F, 0);
  SDL_Surface* s24 = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  SDL_Surface* s32 = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, kHigh);
  static_cast<Uint8*>(s8->pixels)[s8->pitch + 2] = 42;
  const Uint16 v16 = 0xBEEF;
  std::memcpy(static_cast<Uint8*>(s16->pixels) + s16->pitch + 4, &v16, 2);
  SDL_Rect one = {1, 1, 1, 1};
  SDL_FillRect(s24, &one, SDL_MapRGB(s24->format, 10, 20, 30));
  SetPixelAlpha(s32, 2, 1, 0x00112233u, 0x44);

  EXPECT_EQ(GetPixel(s8, 2, 1), 42u);
  EXPECT_EQ(GetPixel(s16, 2, 1), 0xBEEFu);
  EXPECT_EQ(GetPixel(s24, 1, 1), SDL_MapRGB(s24->format, 10, 20, 30));
  EXPECT_EQ(GetPixel(s32, 2, 1), 0x44112233u);

  testing::internal::CaptureStderr();
  EXPECT_EQ(GetPixel(s32, -1, 0), 0u);
  EXPECT_EQ(GetPixel(s32, 3, 0), 0u);
  EXPECT_EQ(GetPixel(s32, 0, 2), 0u);  // below the last row: refused, not read
  EXPECT_EQ(GetPixel(s32, 0, -1), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "x too small in GetPixel!\nx too big in GetPixel!\ny out of range in GetPixel!\ny out of range in GetPixel!\n");
  for (SDL_Surface* s : {s8, s16, s24, s32}) SDL_FreeSurface(s);
}
