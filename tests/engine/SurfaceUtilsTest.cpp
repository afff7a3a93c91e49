#include "engine/SurfaceUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "EngineTestSupport.h"
#include "engine/LClip.h"

using enginetest::PixelAt;

namespace {

constexpr Uint32 kHigh = 0xFF000000u;  // alpha in the high byte (ARGB)
constexpr Uint32 kLow = 0x000000FFu;   // alpha in the low byte (RGBA)

// A clip over a w × h one-frame surface whose alpha layout is given by amask.
std::unique_ptr<LClip> AlphaClip(int w, int h, Uint32 amask)
{
    SDL_Surface* s = amask == kHigh ? SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000u, 0x0000FF00u,
                                                           0x000000FFu, kHigh)
                                    : SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF000000u, 0x00FF0000u,
                                                           0x0000FF00u, kLow);
    auto clip = std::make_unique<LClip>();
    clip->SetImageSurface(s, 1);
    return clip;
}

Uint32 AlphaAt(SDL_Surface* s, int x, int y)
{
    return (PixelAt(s, x, y) & s->format->Amask) >> s->format->Ashift;
}

void SetPixelAlpha(SDL_Surface* s, int x, int y, Uint32 colour, Uint32 a)
{
    const Uint32 v = (colour & ~s->format->Amask) | (a << s->format->Ashift);
    std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, &v, 4);
}

class SurfaceUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { enginetest::EnsureVideo(); }
};

}  // namespace

// The loaded alpha is kept in a mask; fades scale it back into the image.
TEST_F(SurfaceUtilsTest, SetAlphaScalesTheLoadedAlphaInBothLayouts)
{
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
        ASSERT_NE(clip->AlphaMask(), nullptr);
        EXPECT_EQ(clip->AlphaMask()->bytes, (std::vector<uint8_t>{255, 1, 0, 200}));

        SetPixelAlpha(s, 2, 0, colour, 77);  // a pixel with mask 0 keeps its alpha
        clip->MarkDrawn();
        ASSERT_TRUE(clip->SetAlpha(128, nullptr, true));
        EXPECT_TRUE(clip->IsChanged());
        EXPECT_EQ(AlphaAt(s, 0, 0), 128u);
        EXPECT_EQ(AlphaAt(s, 1, 0), 0u);
        EXPECT_EQ(AlphaAt(s, 2, 0), 77u);
        EXPECT_EQ(AlphaAt(s, 3, 0), 100u);
        EXPECT_EQ(PixelAt(s, 0, 0) & ~s->format->Amask, colour & ~s->format->Amask);  // colour untouched

        ASSERT_TRUE(clip->SetAlpha(255, nullptr, false));
        EXPECT_FALSE(clip->IsChanged());
        EXPECT_EQ(AlphaAt(s, 3, 0), 200u);  // full strength restores the loaded alpha
    }
}

TEST_F(SurfaceUtilsTest, SetAlphaChannelRampsAcrossTheRectangle)
{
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

TEST_F(SurfaceUtilsTest, RectanglesAreClampedInPlace)
{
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

TEST_F(SurfaceUtilsTest, FadeAlphaLowersEveryAlphaToZeroAtMost)
{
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

TEST_F(SurfaceUtilsTest, OtherAlphaLayoutsAreRejected)
{
    SDL_Surface* alpha16 = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 16, 0x0F00, 0x00F0, 0x000F, 0xF000);
    SDL_Surface* opaque32 = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0x00FF0000u, 0x0000FF00u,
                                                 0x000000FFu, 0);
    ASSERT_EQ(alpha16->format->Amask, 0xF000u);
    for (SDL_Surface* s : {alpha16, opaque32}) {
        EXPECT_EQ(FadeAlpha(s, 1), -1);
        EXPECT_EQ(std::string(SDL_GetError()), "Unsupported surface alpha mask format");
        LClip clip;
        clip.SetImageSurface(s, 1);  // the clip now owns the surface
        EXPECT_FALSE(clip.BuildAlphaMaskFromImage());
        EXPECT_EQ(clip.AlphaMask(), nullptr);
    }
}

TEST_F(SurfaceUtilsTest, AlphaOperationsNeedTheMask)
{
    auto clip = AlphaClip(4, 4, kHigh);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(clip->SetAlpha(10, nullptr, true));
    EXPECT_FALSE(clip->SetAlphaChannel(0, 10, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "SetAlpha() need AlphaMask\nSetAlphaChannel() need AlphaMask\n");
}

TEST_F(SurfaceUtilsTest, GetPixelReadsEachDepthAndRefusesOutsidePoints)
{
    SDL_Surface* s8 = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 8, 0, 0, 0, 0);
    SDL_Surface* s16 = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_Surface* s24 = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    SDL_Surface* s32 = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu,
                                            kHigh);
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
              "x too small in GetPixel!\nx too big in GetPixel!\ny out of range in GetPixel!\ny out of range "
              "in GetPixel!\n");
    for (SDL_Surface* s : {s8, s16, s24, s32})
        SDL_FreeSurface(s);
}

// Blits through BlitSurface, and the two format conversions of loaded pictures.
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr Own(SDL_Surface* s)
{
    return SurfacePtr(s, SDL_FreeSurface);
}

// A w × h 32-bit surface of the given format with random pixels: every
// colour and every alpha value turns up (the unused byte of an opaque
// format stays 0, as SDL leaves it).
SurfacePtr RandomSurface(int w, int h, Uint32 format, uint32_t seed)
{
    SurfacePtr s = Own(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    const SDL_PixelFormat* f = s->format;
    const Uint32 used = f->Rmask | f->Gmask | f->Bmask | f->Amask;
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Uint32 v = rng() & used;
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, &v, 4);
        }
    }
    return s;
}

Uint32 ColourOf(SDL_Surface* s, int x, int y)
{
    return PixelAt(s, x, y) & (s->format->Rmask | s->format->Gmask | s->format->Bmask);
}

bool Inside(const SDL_Rect& r, int x, int y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

class BlitSurfaceTest : public SurfaceUtilsTest {};

}  // namespace

// A picture drawn over a clip with alpha changes the clip's colours exactly
// as SDL blends them, and leaves every alpha value of the clip as it was.
TEST_F(BlitSurfaceTest, BlendingKeepsTheDestinationAlphaAndBlendsColoursAsSdl)
{
    struct Case {
        const char* name;
        Uint32 srcFormat;
        Uint8 alphaMod;
        Uint32 dstFormat;
    } cases[] = {
        {"ARGB over ARGB", SDL_PIXELFORMAT_ARGB8888, 255, SDL_PIXELFORMAT_ARGB8888},
        {"ARGB faded over ARGB", SDL_PIXELFORMAT_ARGB8888, 100, SDL_PIXELFORMAT_ARGB8888},
        {"ARGB over ABGR", SDL_PIXELFORMAT_ARGB8888, 255, SDL_PIXELFORMAT_ABGR8888},
        {"ARGB over RGBA (alpha in the low byte)", SDL_PIXELFORMAT_ARGB8888, 255, SDL_PIXELFORMAT_RGBA8888},
        {"opaque picture faded over ARGB", SDL_PIXELFORMAT_RGB888, 128, SDL_PIXELFORMAT_ARGB8888},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePtr src = RandomSurface(24, 16, c.srcFormat, 1);
        SetBlending(src.get(), true);
        SDL_SetSurfaceAlphaMod(src.get(), c.alphaMod);
        SurfacePtr before = RandomSurface(24, 16, c.dstFormat, 2);
        SurfacePtr dst = Own(SDL_DuplicateSurface(before.get()));
        SurfacePtr bySdl = Own(SDL_DuplicateSurface(before.get()));

        SDL_Rect at = {0, 0, 0, 0};
        ASSERT_EQ(BlitSurface(src.get(), nullptr, dst.get(), &at), 0) << SDL_GetError();
        ASSERT_EQ(SDL_BlitSurface(src.get(), nullptr, bySdl.get(), nullptr), 0);
        const SDL_Rect whole = {0, 0, 24, 16};
        EXPECT_TRUE(SDL_RectEquals(&at, &whole));
        int alphaSdlWouldChange = 0, coloursChanged = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 24; ++x) {
                ASSERT_EQ(AlphaAt(dst.get(), x, y), AlphaAt(before.get(), x, y)) << x << "," << y;
                ASSERT_EQ(ColourOf(dst.get(), x, y), ColourOf(bySdl.get(), x, y)) << x << "," << y;
                alphaSdlWouldChange += AlphaAt(bySdl.get(), x, y) != AlphaAt(before.get(), x, y);
                coloursChanged += ColourOf(dst.get(), x, y) != ColourOf(before.get(), x, y);
            }
        }
        // The pictures are busy enough that SDL alone would have changed most
        // alpha values, and the blend did change the colours.
        EXPECT_GT(alphaSdlWouldChange, 24 * 16 / 2);
        EXPECT_GT(coloursChanged, 24 * 16 / 2);
    }
}

// Pictures in the display format keep their blending and colour key when
// converted (ConvertToDisplayFormat); drawn with blending over a clip with
// alpha they too must leave the clip's transparency alone.
// An opaque picture (no alpha channel, no surface alpha) that blends, as a
// keyed picture does, makes what it covers opaque, as the game's blits always
// did; the keyed pixels leave the destination alone, alpha included.
TEST_F(BlitSurfaceTest, BlendingOpaquePictureMakesWhatItCoversOpaque)
{
    SurfacePtr src = RandomSurface(8, 4, SDL_PIXELFORMAT_RGB888, 3);
    SetBlending(src.get(), true);
    SDL_SetColorKey(src.get(), SDL_TRUE, PixelAt(src.get(), 1, 1));
    SurfacePtr before = RandomSurface(8, 4, SDL_PIXELFORMAT_ARGB8888, 4);
    SurfacePtr dst = Own(SDL_DuplicateSurface(before.get()));
    ASSERT_EQ(BlitSurface(src.get(), nullptr, dst.get(), nullptr), 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool keyed = PixelAt(src.get(), x, y) == PixelAt(src.get(), 1, 1);
            EXPECT_EQ(ColourOf(dst.get(), x, y),
                      keyed ? ColourOf(before.get(), x, y) : ColourOf(src.get(), x, y))
                << x << "," << y;
            EXPECT_EQ(AlphaAt(dst.get(), x, y), keyed ? AlphaAt(before.get(), x, y) : 255) << x << "," << y;
        }
    }
}

TEST_F(BlitSurfaceTest, NonBlendingSourceCopiesAlphaToo)
{
    SurfacePtr src = RandomSurface(6, 5, SDL_PIXELFORMAT_ARGB8888, 5);
    SetBlending(src.get(), false);
    SurfacePtr before = RandomSurface(12, 10, SDL_PIXELFORMAT_ARGB8888, 6);
    SurfacePtr dst = Own(SDL_DuplicateSurface(before.get()));
    SDL_Rect at = {4, 3, 0, 0};
    ASSERT_EQ(BlitSurface(src.get(), nullptr, dst.get(), &at), 0);
    const SDL_Rect area = {4, 3, 6, 5};
    EXPECT_TRUE(SDL_RectEquals(&at, &area));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            const Uint32 want = Inside(area, x, y) ? PixelAt(src.get(), x - 4, y - 3)
                                                   : PixelAt(before.get(), x, y);
            EXPECT_EQ(PixelAt(dst.get(), x, y), want) << x << "," << y;
        }
    }
}

// Blits cut by the source's edges, the destination's edges and its clip
// rectangle: the destination's alpha stays everywhere, the colours change
// only inside the area drawn (worked out by hand per case), and the area
// drawn is handed back as SDL does.
TEST_F(BlitSurfaceTest, CutBlitsTouchNothingOutsideTheirArea)
{
    const SDL_Rect kWholeClip = {0, 0, 40, 30};
    struct Case {
        const char* name;
        bool wholeSource;
        SDL_Rect from;  // when not the whole source
        bool atCorner;  // null destination rectangle
        int x, y;
        SDL_Rect clip;
        SDL_Rect area;
    } cases[] = {
        {"source cut at its top left", false, {-5, -3, 12, 10}, false, 10, 8, kWholeClip, {15, 11, 7, 7}},
        {"source cut at its bottom right", false, {14, 10, 10, 10}, false, 2, 3, kWholeClip, {2, 3, 6, 6}},
        {"null destination rectangle", true, {}, true, 0, 0, kWholeClip, {0, 0, 20, 16}},
        {"above and left of the destination", true, {}, false, -6, -4, kWholeClip, {0, 0, 14, 12}},
        {"past its right and bottom edges", true, {}, false, 30, 20, kWholeClip, {30, 20, 10, 10}},
        {"a piece into the last corner", false, {2, 2, 5, 5}, false, 38, 28, kWholeClip, {38, 28, 2, 2}},
        {"inside a clip rectangle", true, {}, false, 5, 5, {10, 8, 6, 5}, {10, 8, 6, 5}},
        {"clip rectangle and off the top", true, {}, false, 12, -2, {20, 0, 20, 30}, {20, 0, 12, 14}},
        {"wholly off the destination", true, {}, false, 50, 50, kWholeClip, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePtr src = RandomSurface(20, 16, SDL_PIXELFORMAT_ARGB8888, 7);
        SetBlending(src.get(), true);
        SurfacePtr before = RandomSurface(40, 30, SDL_PIXELFORMAT_ARGB8888, 8);
        SDL_SetClipRect(before.get(), &c.clip);
        SurfacePtr dst = Own(SDL_DuplicateSurface(before.get()));
        SurfacePtr bySdl = Own(SDL_DuplicateSurface(before.get()));
        SDL_SetClipRect(dst.get(), &c.clip);
        SDL_SetClipRect(bySdl.get(), &c.clip);

        const SDL_Rect* from = c.wholeSource ? nullptr : &c.from;
        SDL_Rect at = {c.x, c.y, 0, 0};
        SDL_Rect atSdl = at;
        ASSERT_EQ(BlitSurface(src.get(), from, dst.get(), c.atCorner ? nullptr : &at), 0) << SDL_GetError();
        ASSERT_EQ(SDL_BlitSurface(src.get(), from, bySdl.get(), c.atCorner ? nullptr : &atSdl), 0);
        if (c.area.w == 0) {
            EXPECT_TRUE(at.w == 0 && at.h == 0);  // nothing drawn; SDL leaves the position as it was
        } else if (!c.atCorner) {
            EXPECT_TRUE(SDL_RectEquals(&at, &c.area)) << at.x << "," << at.y << " " << at.w << "x" << at.h;
        }
        int coloursChanged = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                if (Inside(c.area, x, y)) {
                    ASSERT_EQ(AlphaAt(dst.get(), x, y), AlphaAt(before.get(), x, y)) << x << "," << y;
                    ASSERT_EQ(ColourOf(dst.get(), x, y), ColourOf(bySdl.get(), x, y)) << x << "," << y;
                    coloursChanged += ColourOf(dst.get(), x, y) != ColourOf(before.get(), x, y);
                } else {
                    ASSERT_EQ(PixelAt(dst.get(), x, y), PixelAt(before.get(), x, y)) << x << "," << y;
                }
            }
        }
        if (c.area.w > 0) {
            EXPECT_GT(coloursChanged, c.area.w * c.area.h / 2);
        }
    }
}

// The screen has no alpha of its own: there BlitSurface is SDL_BlitSurface.
TEST_F(BlitSurfaceTest, OpaqueDestinationGetsExactlyWhatSdlDraws)
{
    struct Case {
        const char* name;
        Uint32 format;
        bool blend;
        Uint8 alphaMod;
        bool keyed;
    } cases[] = {
        {"blending ARGB", SDL_PIXELFORMAT_ARGB8888, true, 255, false},
        {"blending ARGB faded", SDL_PIXELFORMAT_ARGB8888, true, 90, false},
        {"copied ARGB", SDL_PIXELFORMAT_ARGB8888, false, 255, false},
        {"colour-keyed display format", SDL_PIXELFORMAT_RGB888, true, 255, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePtr src = RandomSurface(20, 16, c.format, 9);
        SetBlending(src.get(), c.blend);
        SDL_SetSurfaceAlphaMod(src.get(), c.alphaMod);
        if (c.keyed) {
            SDL_SetColorKey(src.get(), SDL_TRUE, PixelAt(src.get(), 3, 3));
        }
        SurfacePtr dst = RandomSurface(30, 24, SDL_PIXELFORMAT_RGB888, 10);
        SurfacePtr bySdl = Own(SDL_DuplicateSurface(dst.get()));
        const SDL_Rect from = {-2, 1, 18, 20};
        SDL_Rect at = {-3, 12, 0, 0};
        SDL_Rect atSdl = at;
        ASSERT_EQ(BlitSurface(src.get(), &from, dst.get(), &at), 0);
        ASSERT_EQ(SDL_BlitSurface(src.get(), &from, bySdl.get(), &atSdl), 0);
        EXPECT_TRUE(SDL_RectEquals(&at, &atSdl));
        EXPECT_EQ(enginetest::FirstDifference(dst.get(), bySdl.get()), -1);
    }
}

// A paletted picture with a colour key: in the display format the key is the
// same colour and still keys; in the alpha format its pixels are transparent
// and the rest opaque, with their colours.
TEST_F(BlitSurfaceTest, PalettedPictureWithColourKeyConverts)
{
    SurfacePtr pal = Own(SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 8, SDL_PIXELFORMAT_INDEX8));
    const SDL_Color colours[4] = {{10, 20, 30, 255}, {200, 100, 50, 255}, {255, 0, 255, 255}, {0, 0, 0, 255}};
    ASSERT_EQ(SDL_SetPaletteColors(pal->format->palette, colours, 0, 4), 0);
    const Uint8 indices[2][4] = {{0, 1, 2, 3}, {2, 2, 1, 0}};
    for (int y = 0; y < 2; ++y) {
        std::memcpy(static_cast<Uint8*>(pal->pixels) + y * pal->pitch, indices[y], 4);
    }
    const Uint8 kKey = 2;
    ASSERT_EQ(SDL_SetColorKey(pal.get(), SDL_TRUE, kKey), 0);
    SetBlending(pal.get(), true);

    SurfacePtr display = Own(ConvertToDisplayFormat(pal.get()));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->format->format, kDisplayFormat);
    EXPECT_TRUE(IsBlending(display.get()));
    Uint32 key = 0;
    ASSERT_EQ(SDL_GetColorKey(display.get(), &key), 0);
    Uint8 r, g, b;
    SDL_GetRGB(key, display->format, &r, &g, &b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{255, 0, 255}));
    // Drawn on a grey field, the key's pixels leave the grey and the others
    // bring their palette colours.
    SurfacePtr field = Own(SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, kDisplayFormat));
    SDL_FillRect(field.get(), nullptr, SDL_MapRGB(field->format, 128, 128, 128));
    ASSERT_EQ(SDL_BlitSurface(display.get(), nullptr, field.get(), nullptr), 0);

    SurfacePtr alpha = Own(ConvertToAlphaFormat(pal.get()));
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->format->format, kAlphaFormat);
    EXPECT_TRUE(IsBlending(alpha.get()));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const SDL_Color& want = colours[indices[y][x]];
            const bool keyed = indices[y][x] == kKey;
            SDL_GetRGB(PixelAt(field.get(), x, y), field->format, &r, &g, &b);
            EXPECT_EQ((std::array<int, 3>{r, g, b}), keyed ? (std::array<int, 3>{128, 128, 128})
                                                           : (std::array<int, 3>{want.r, want.g, want.b}));
            Uint8 a;
            SDL_GetRGBA(PixelAt(alpha.get(), x, y), alpha->format, &r, &g, &b, &a);
            EXPECT_EQ(a, keyed ? 0 : 255);
            if (!keyed) {
                EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{want.r, want.g, want.b}));
            }
        }
    }
}

// Without a colour key the blend mode comes across unchanged, whichever
// layout the picture was decoded in.
// A picture without alpha keeps its blending in both formats; one with alpha
// always blends once converted (SDL's conversion turns it on), which is how
// every picture with alpha is drawn.
TEST_F(BlitSurfaceTest, ConversionsKeepTheBlendMode)
{
    for (Uint32 format : {SDL_PIXELFORMAT_INDEX8, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        for (bool blend : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << SDL_GetPixelFormatName(format) << (blend ? " blending" : " copying"));
            SurfacePtr src = Own(SDL_CreateRGBSurfaceWithFormat(0, 3, 3, SDL_BITSPERPIXEL(format), format));
            SetBlending(src.get(), blend);
            ASSERT_EQ(IsBlending(src.get()), blend);
            SurfacePtr display = Own(ConvertToDisplayFormat(src.get()));
            SurfacePtr alpha = Own(ConvertToAlphaFormat(src.get()));
            ASSERT_NE(display, nullptr);
            ASSERT_NE(alpha, nullptr);
            EXPECT_EQ(IsBlending(display.get()), blend);
            const bool hasAlpha = SDL_ISPIXELFORMAT_ALPHA(format);
            EXPECT_EQ(IsBlending(alpha.get()), blend || hasAlpha);
        }
    }
}
