// Checks the generated font strips and drop pictures in build/_800 (the
// tests run in build/game, so the data is at "../_800/...").

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/FontCharsets.h"
#include "engine/Utf8.h"

namespace {

// A decoded picture as 32-bit RGBA words, whatever its file format.
struct Picture {
    int w = 0, h = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgba;  // 4 bytes per pixel
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};

bool Load(const std::string& rel, Picture* out)
{
    SDL_Surface* s = IMG_Load(("../_800/" + rel).c_str());
    if (!s)
        return false;
    out->w = s->w;
    out->h = s->h;
    out->hasAlpha = s->format->Amask != 0;
    out->rgba.resize(size_t(s->w) * s->h * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch +
                               x * s->format->BytesPerPixel;
            uint32_t v = 0;
            switch (s->format->BytesPerPixel) {
            case 1:
                v = *p;
                break;
            case 2:
                v = *reinterpret_cast<const uint16_t*>(p);
                break;
            case 3:
                v = p[0] | (p[1] << 8) | (p[2] << 16);
                break;
            default:
                v = *reinterpret_cast<const uint32_t*>(p);
                break;
            }
            uint8_t* o = &out->rgba[(size_t(y) * s->w + x) * 4];
            SDL_GetRGBA(v, s->format, &o[0], &o[1], &o[2], &o[3]);
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

struct GlyphRun {
    int x, w;
};

// The glyph table the game's bitmap font builds: runs of row 0 whose colour
// differs from the colour at (0, 0), assigned to the characters in order.
std::vector<GlyphRun> GlyphRuns(const Picture& p, size_t charCount)
{
    auto same = [&](int x) {
        const uint8_t* a = p.At(0, 0);
        const uint8_t* b = p.At(x, 0);
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
    };
    std::vector<GlyphRun> runs;
    int i = 0;
    while (i < p.w - 1 && runs.size() < charCount) {
        if (same(i)) {
            ++i;
            continue;
        }
        int k = i;
        while (k < p.w && !same(k))
            ++k;
        runs.push_back({i, k - i});
        i = k;
    }
    return runs;
}

// How many pixels of the glyph rectangle (below the marker row) are visible.
int InkPixels(const Picture& p, const Picture* mask, const GlyphRun& r)
{
    int n = 0;
    for (int y = 1; y < p.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            uint8_t a = mask ? mask->At(x, y)[0] : p.At(x, y)[3];
            if (a > 64)
                ++n;
        }
    return n;
}

// The code points of a UTF-8 character set, in order.
std::vector<char32_t> CodePoints(const char* charset)
{
    std::vector<char32_t> out;
    const char* const end = charset + std::strlen(charset);
    for (const char* p = charset; p != end;)
        out.push_back(DecodeUtf8(p, end));
    return out;
}

class SpriteArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() { IMG_Init(0); }
};

TEST_F(SpriteArt, FontStripsGiveOneGlyphPerCharacterWithInk)
{
    struct Case {
        const char* file;
        const char* mask;  // grey mask giving the alpha, or nullptr for TGA alpha
        std::vector<char32_t> charset;
    };
    const Case cases[] = {
        {"Interface/FontForWindows.tga", nullptr, CodePoints(kFontCharsetTips)},
        {"Game/TipsFont.tga", nullptr, CodePoints(kFontCharsetTips)},
        {"Game/ScoreFont.tga", nullptr, CodePoints(kFontCharsetDigits)},
        {"Game/fontSmall.gif", "Game/fontSmallMask.gif", CodePoints(kFontCharsetAscii)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Picture strip, mask;
        ASSERT_TRUE(Load(c.file, &strip));
        if (c.mask) {
            ASSERT_TRUE(Load(c.mask, &mask));
            ASSERT_EQ(mask.w, strip.w);
            ASSERT_EQ(mask.h, strip.h);
            // The marker row stays opaque, so its colours compare as drawn.
            for (int x = 0; x < mask.w; ++x)
                ASSERT_EQ(mask.At(x, 0)[0], 255) << x;
        } else {
            EXPECT_TRUE(strip.hasAlpha);
        }
        // Counting past the charset shows stray runs too.
        std::vector<GlyphRun> runs = GlyphRuns(strip, c.charset.size() + 10);
        ASSERT_EQ(runs.size(), c.charset.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            int ink = InkPixels(strip, c.mask ? &mask : nullptr, runs[i]);
            const char32_t ch = c.charset[i];
            if (ch == ' ' || ch == 0xA0) {  // the blank and the no-break blank
                EXPECT_EQ(ink, 0);
            } else {
                EXPECT_GT(ink, 0) << "glyph U+" << std::hex << unsigned(ch) << " is blank";
            }
            EXPECT_GE(runs[i].w, 2) << "glyph U+" << std::hex << unsigned(ch);
        }
        // A blank must still take room, or words run together.
        if (c.charset[0] == ' ') {
            EXPECT_GE(runs[0].w, 3);
        }
    }
}

// Whitish, unsaturated, visible pixels in the middle of a drop: its symbol and
// the highlights (which are the same for every colour).
std::vector<bool> LightShape(const Picture& p, int frameX)
{
    std::vector<bool> m;
    for (int y = 14; y < 36; ++y)
        for (int x = 12; x < 34; ++x) {
            const uint8_t* px = p.At(frameX + x, y);
            int hi = std::max({px[0], px[1], px[2]}), lo = std::min({px[0], px[1], px[2]});
            m.push_back(px[3] > 200 && lo > 170 && hi - lo < 60);
        }
    return m;
}

TEST_F(SpriteArt, SevenColoursStayApartWithoutColourInEveryDropFamily)
{
    // Colour-blind players tell the drops apart by their light symbol: the
    // light shapes of any two colours must differ clearly in every family.
    struct Family {
        const char* stem;
        const char* ext;
        int frames;
        int frame;  // the frame compared (the falling drop's full-size one)
    };
    const Family families[] = {
        {"Game/DropNone", ".tga", 1, 0},    {"Game/DropUnder", ".tga", 1, 0},
        {"Game/ActivedOK", ".tga", 5, 4},   {"Game/ActiveBad", ".tga", 5, 1},
        {"Game/DropLanding", ".tga", 6, 3}, {"Game/Born", ".tga", 10, 9},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.stem);
        std::vector<std::vector<bool>> shapes;
        for (int c = 0; c < 7; ++c) {
            Picture p;
            std::string file = std::string(f.stem) + std::to_string(c) + f.ext;
            ASSERT_TRUE(Load(file, &p)) << file;
            ASSERT_EQ(p.w % f.frames, 0);
            shapes.push_back(LightShape(p, p.w / f.frames * f.frame));
        }
        for (int a = 0; a < 7; ++a)
            for (int b = a + 1; b < 7; ++b) {
                int diff = 0;
                for (size_t i = 0; i < shapes[a].size(); ++i)
                    diff += shapes[a][i] != shapes[b][i];
                EXPECT_GE(diff, 10) << "colours " << a << " and " << b << " look alike";
            }
    }
}

}  // namespace
