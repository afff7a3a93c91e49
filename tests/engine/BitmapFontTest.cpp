#include "engine/BitmapFont.h"
#include "engine/SurfaceUtils.h"

#include "content/ClipTable.h"
#include "engine/ClipLib.h"
#include "engine/ClipTestImages.h"
#include "engine/LClip.h"
#include "engine/Utf8.h"
#include "resources/LPackFile.h"
#include "platform/BuildSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using cliptest::Rgba;

namespace {

const Uint32 kSeparator = 0xFF00FFFF;   // magenta, opaque (RGBA masks below)
const Uint32 kBackground = 0x000000FF;  // opaque black

// A 32-bit RGBA glyph strip: row 0 holds one marker run per entry of widths,
// runs separated by one separator pixel and preceded by two. Below the
// marker row glyph g is opaque with red (0x10 * (g + 1)) mod 256 (so glyphs
// can be found by their red value) and green 0x40 (so every glyph shows).
SDL_Surface* MakeStrip(const std::vector<int>& widths, int height)
{
    int w = 2;
    for (int width : widths) {
        w += width + 1;
    }
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, height, 32, 0xFF000000, 0x00FF0000, 0x0000FF00,
                                          0x000000FF);
    SDL_FillRect(s, nullptr, kSeparator);
    int x = 2;
    for (size_t g = 0; g < widths.size(); ++g) {
        SDL_Rect marker = {static_cast<Sint16>(x), 0, static_cast<Uint16>(widths[g]), 1};
        SDL_FillRect(s, &marker, 0x000000FF);
        SDL_Rect body = {static_cast<Sint16>(x), 1, static_cast<Uint16>(widths[g]),
                         static_cast<Uint16>(height - 1)};
        const Uint32 red = static_cast<Uint32>(0x10 * (g + 1)) & 0xFF;
        SDL_FillRect(s, &body, (red << 24) | 0x004000FF);
        x += widths[g] + 1;
    }
    return s;
}

SDL_Surface* MakeTarget(int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF000000, 0x00FF0000, 0x0000FF00,
                                          0x000000FF);
    SDL_FillRect(s, nullptr, kBackground);
    return s;
}

// Leftmost column of row y whose red value is red, or -1.
int FirstColumnOfRed(SDL_Surface* s, int y, uint8_t red)
{
    for (int x = 0; x < s->w; ++x) {
        if (cliptest::ReadPixel(s, x, y).r == red) {
            return x;
        }
    }
    return -1;
}

// Columns of row y that are not background.
int InkedColumns(SDL_Surface* s, int y)
{
    int n = 0;
    for (int x = 0; x < s->w; ++x) {
        const Rgba c = cliptest::ReadPixel(s, x, y);
        n += (c.r | c.g | c.b) != 0 ? 1 : 0;
    }
    return n;
}

class BitmapFontTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (SDL_Surface* s : surfaces) {
            SDL_FreeSurface(s);
        }
    }
    SDL_Surface* Keep(SDL_Surface* s)
    {
        surfaces.push_back(s);
        return s;
    }
    std::vector<SDL_Surface*> surfaces;
};

TEST_F(BitmapFontTest, DrawsTextFromMarkedStrip)
{
    // Glyphs for " ab": blank 3 wide, a 4, b 5.
    SDL_Surface* strip = Keep(MakeStrip({3, 4, 5}, 8));
    BitmapFont font(strip, " ab");
    ASSERT_TRUE(font.IsReady());
    EXPECT_EQ(font.Height(), 8);
    EXPECT_EQ(font.GlyphCount(), 3);
    SDL_Rect r = {99, 99, 99, 99};
    font.GlyphRect('b', r);
    EXPECT_EQ(r.x, 2 + 4 + 5);
    EXPECT_EQ(r.y, 1);
    EXPECT_EQ(r.w, 5);
    EXPECT_EQ(r.h, 8);
    font.GlyphRect('z', r);  // no glyph: left alone
    EXPECT_EQ(r.w, 5);
    EXPECT_EQ(font.GlyphWidth('a'), 4);
    EXPECT_EQ(font.GlyphWidth('z'), 0);

    SDL_Surface* target = Keep(MakeTarget(40, 10));
    font.DrawText(target, 1, 2, "ab a", 1);
    // a at 1, b at 1+4+1, blank at 6+5+1, a at 12+3+1.
    EXPECT_EQ(FirstColumnOfRed(target, 2, 0x20), 1);
    EXPECT_EQ(FirstColumnOfRed(target, 2, 0x30), 6);
    EXPECT_EQ(FirstColumnOfRed(target, 2, 0x10), 12);
    EXPECT_EQ(InkedColumns(target, 2), 4 + 5 + 3 + 4);
    // The marker row is not drawn: row 1 of the strip lands on y = 2, and
    // the glyph is height - 1 rows tall.
    EXPECT_EQ(InkedColumns(target, 1), 0);
    EXPECT_EQ(InkedColumns(target, 8), 16);
    EXPECT_EQ(InkedColumns(target, 9), 0);

    EXPECT_EQ(font.DrawChar(target, 30, 0, 'b'), 5);
    EXPECT_EQ(font.DrawChar(target, 30, 0, 'q'), 0);
}

TEST_F(BitmapFontTest, GlyphTableFollowsMarkerRuns)
{
    // More runs than characters: the extra runs are ignored.
    SDL_Surface* strip = Keep(MakeStrip({2, 3, 4}, 5));
    BitmapFont few(strip, "xy");
    EXPECT_EQ(few.GlyphCount(), 2);
    EXPECT_EQ(few.GlyphWidth('y'), 3);

    // More characters than runs: the rest get no glyph.
    BitmapFont many(strip, "abcdef");
    EXPECT_EQ(many.GlyphCount(), 3);
    EXPECT_EQ(many.GlyphWidth('c'), 4);
    EXPECT_EQ(many.GlyphWidth('d'), 0);

    // A run that reaches the right edge still ends at the edge.
    SDL_Surface* edge = Keep(MakeTarget(6, 3));  // all black: no separator anywhere
    SDL_Rect sep = {0, 0, 2, 1};
    SDL_FillRect(edge, &sep, kSeparator);
    BitmapFont toEdge(edge, "a");
    EXPECT_EQ(toEdge.GlyphWidth('a'), 4);

    // A strip without marker runs has no glyphs: text measures spacing only.
    SDL_Surface* blank = Keep(MakeStrip({}, 5));
    BitmapFont none(blank, kFontCharsetAscii);
    EXPECT_TRUE(none.IsReady());
    EXPECT_EQ(none.GlyphCount(), 0);
    EXPECT_EQ(none.TextWidth("abc", -1, 2), 6);
}

TEST_F(BitmapFontTest, TextWidthCountsSpacingAfterEveryCharacter)
{
    SDL_Surface* strip = Keep(MakeStrip({5, 6}, 4));
    BitmapFont font(strip, "ab");
    struct Case {
        const char* text;
        int count, spacing, width;
    };
    const Case cases[] = {
        {"ab", -1, 2, 15}, {"ab", 1, 2, 7},    {"ab", 9, 2, 15},  {"ab", 0, 2, 0},
        {"", -1, 2, 0},    {"a?b", -1, 0, 11}, {"ab", -1, -3, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font.TextWidth(c.text, c.count, c.spacing), c.width)
            << c.text << " " << c.count << " " << c.spacing;
    }
}

TEST_F(BitmapFontTest, CentredTextAndNumbers)
{
    SDL_Surface* strip = Keep(MakeStrip({4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 4));
    BitmapFont digits(strip, kFontCharsetDigits);
    SDL_Surface* target = Keep(MakeTarget(41, 4));
    // "12" is 2 * (4 + 1) = 10 wide: x = 41 / 2 - 10 / 2 = 15.
    digits.DrawNumberCentered(target, 0, 12, 1);
    EXPECT_EQ(FirstColumnOfRed(target, 1, 0x20), 15);  // '1' is glyph 1
    EXPECT_EQ(FirstColumnOfRed(target, 1, 0x30), 20);

    // The digits font has no minus: it draws nothing and adds the spacing.
    SDL_Surface* negative = Keep(MakeTarget(41, 4));
    digits.DrawNumber(negative, 0, 0, -7, 3);
    EXPECT_EQ(FirstColumnOfRed(negative, 1, 0x80), 3);
    EXPECT_EQ(InkedColumns(negative, 1), 4);
}

// With 10 pixels to spare over two gaps the first gap gets 6, the second 5.
TEST_F(BitmapFontTest, JustifiedLineSpreadsSparePixels)
{
    SDL_Surface* strip = Keep(MakeStrip({3, 4, 4, 4}, 4));
    BitmapFont font(strip, " abc");
    const int natural = font.TextWidth("a b c", -1, 1);
    ASSERT_EQ(natural, 23);
    SDL_Surface* target = Keep(MakeTarget(natural + 5 + 10, 4));
    font.DrawJustified(target, 0, "a b c", 1, -1);
    EXPECT_EQ(FirstColumnOfRed(target, 1, 0x20), 0);
    EXPECT_EQ(FirstColumnOfRed(target, 1, 0x30), 9 + 6);
    EXPECT_EQ(FirstColumnOfRed(target, 1, 0x40), 24 + 5);

    // A box narrower than the target is centred on it; without room the
    // line is drawn plainly from the box's left edge.
    SDL_Surface* wide = Keep(MakeTarget(100, 4));
    font.DrawJustified(wide, 0, "a b c", 1, 24);
    EXPECT_EQ(FirstColumnOfRed(wide, 1, 0x20), 38);
    EXPECT_EQ(FirstColumnOfRed(wide, 1, 0x30), 38 + 9);

    // One word has no gap to spread into.
    SDL_Surface* word = Keep(MakeTarget(60, 4));
    font.DrawJustified(word, 0, "abc", 1, -1);
    EXPECT_EQ(FirstColumnOfRed(word, 1, 0x20), 0);
    EXPECT_EQ(FirstColumnOfRed(word, 1, 0x40), 10);
}

// A gap may grow to three blanks (blank 3 + spacing 1 = 4 px, so 12 px): 15
// spare pixels over two gaps give 7 + 1 + 4 each; 16 would give the first
// 8 + 1 + 4, and the line stays plain.
TEST_F(BitmapFontTest, JustifiedGapsStayWithinThreeBlanks)
{
    SDL_Surface* strip = Keep(MakeStrip({3, 4, 4, 4}, 4));
    BitmapFont font(strip, " abc");
    struct Case {
        int extra;
        int b, c;  // where 'b' and 'c' start
    };
    const Case cases[] = {{15, 17, 34}, {16, 9, 18}};
    for (const Case& k : cases) {
        SDL_Surface* target = Keep(MakeTarget(23 + 5 + k.extra, 4));
        font.DrawJustified(target, 0, "a b c", 1, -1);
        EXPECT_EQ(FirstColumnOfRed(target, 1, 0x20), 0) << k.extra;
        EXPECT_EQ(FirstColumnOfRed(target, 1, 0x30), k.b) << k.extra;
        EXPECT_EQ(FirstColumnOfRed(target, 1, 0x40), k.c) << k.extra;
    }
}

TEST_F(BitmapFontTest, WrapsWordsIntoLines)
{
    // Every glyph 4 wide, spacing 1: 5 pixels a character.
    SDL_Surface* strip = Keep(MakeStrip(std::vector<int>(95, 4), 4));
    BitmapFont font(strip, kFontCharsetAscii);

    const std::string shortText = "one two";
    EXPECT_EQ(font.WrapText(shortText, 100, 1), shortText);
    EXPECT_EQ(BitmapFont::LineCount(shortText), 1);

    // Width 41 holds 8 characters; the 9th reaches it and the word being
    // built moves to the next line, the blank before it dropped. The width
    // counted for the new line starts with that word.
    struct Case {
        const char* text;
        int maxWidth;
        std::string wrapped;
    };
    const Case cases[] = {
        {"one two three four", 41, std::string("one two\0three\0four", 18)},
        // The blank that reaches the width breaks before its own word.
        {"one two three four", 40, std::string("one\0two\0three\0four", 18)},
        // A word wider than the line breaks each time the running width
        // fills it again; the breaks pile up as empty lines before it.
        {"abcdefghijkl", 20, std::string("\0\0\0abcdefghijkl", 15)},
    };
    for (const Case& c : cases) {
        const std::string wrapped = font.WrapText(c.text, c.maxWidth, 1);
        EXPECT_EQ(wrapped, c.wrapped) << c.text << " in " << c.maxWidth;
    }
    EXPECT_EQ(BitmapFont::LineCount(cases[0].wrapped), 3);
}

// Character sets and texts are UTF-8: a character is one glyph however many
// bytes it takes, and a broken sequence is one '?'.
TEST_F(BitmapFontTest, ReadsUtf8CharactersAndMarksBrokenOnes)
{
    // Glyphs for " a?éЙ": blank 3, a 4, ? 5, é 6, Й 7 (red 0x10 ... 0x50).
    SDL_Surface* strip = Keep(MakeStrip({3, 4, 5, 6, 7}, 4));
    BitmapFont font(strip, " a?\u00E9\u0419");
    EXPECT_EQ(font.GlyphCount(), 5);
    EXPECT_EQ(font.GlyphWidth(U'\u00E9'), 6);
    EXPECT_EQ(font.GlyphWidth(U'\u0419'), 7);
    EXPECT_EQ(font.GlyphWidth(kUtf8Replacement), 5);  // the '?'

    struct Case {
        const char* text;
        int count, width;  // spacing 1
    };
    const Case cases[] = {
        {"\u00E9\u0419", -1, 7 + 8},
        {"\u00E9\u0419a", 2, 7 + 8},  // count is in characters
        {"a\xC3", -1, 5 + 6},         // a lead byte at the end
        {"\xE2\x80"
         "a",
         -1, 6 + 5},        // a sequence cut short by the 'a'
        {"\u00FC", -1, 1},  // a letter the font has not: spacing only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font.TextWidth(c.text, c.count, 1), c.width) << c.text << " " << c.count;
    }

    SDL_Surface* target = Keep(MakeTarget(40, 4));
    font.DrawText(target, 1, 0, "\u00E9\xFF\u0419", 1);
    EXPECT_EQ(FirstColumnOfRed(target, 1, 0x40), 1);   // é
    EXPECT_EQ(FirstColumnOfRed(target, 1, 0x30), 8);   // ? for the broken byte
    EXPECT_EQ(FirstColumnOfRed(target, 1, 0x50), 14);  // Й
    EXPECT_EQ(InkedColumns(target, 1), 6 + 5 + 7);

    // A font without a '?' draws nothing for a broken byte.
    BitmapFont noMark(strip, " a");
    SDL_Surface* plain = Keep(MakeTarget(40, 4));
    noMark.DrawText(plain, 0, 0,
                    "\xFF"
                    "a",
                    1);
    EXPECT_EQ(FirstColumnOfRed(plain, 1, 0x20), 1);
    EXPECT_EQ(InkedColumns(plain, 1), 4);

    // Justified: "é é" is 7 + 4 + 7 = 18 wide; 6 spare pixels and the one
    // extra go into the blank, so the second é starts at 7 + 4 + 7.
    SDL_Surface* line = Keep(MakeTarget(18 + 5 + 6, 4));
    font.DrawJustified(line, 0, "\u00E9 \u00E9", 1, -1);
    EXPECT_EQ(FirstColumnOfRed(line, 1, 0x40), 0);
    EXPECT_EQ(cliptest::ReadPixel(line, 17, 1).r, 0);
    EXPECT_EQ(cliptest::ReadPixel(line, 18, 1).r, 0x40);
    EXPECT_EQ(InkedColumns(line, 1), 6 + 6);
}

TEST_F(BitmapFontTest, WrapsUtf8WordsWhole)
{
    // Every glyph of the tips' set 4 wide, spacing 1: 5 pixels a character,
    // so width 41 holds 8 characters whatever their bytes.
    int glyphs = 0;
    const char* const end = kFontCharsetTips + std::strlen(kFontCharsetTips);
    for (const char* p = kFontCharsetTips; p != end; ++glyphs) {
        DecodeUtf8(p, end);
    }
    SDL_Surface* strip = Keep(MakeStrip(std::vector<int>(glyphs, 4), 4));
    BitmapFont font(strip, kFontCharsetTips);
    ASSERT_EQ(font.GlyphCount(), glyphs);

    struct Case {
        const char* text;
        std::string wrapped;
    };
    const Case cases[] = {
        {"gr\u00F6\u00DFer \u00FCber \u0401\u043B\u043A\u0430", "gr\u00F6\u00DFer" + std::string(1, '\0') +
                                                                    "\u00FCber" + std::string(1, '\0') +
                                                                    "\u0401\u043B\u043A\u0430"},
        // The no-break blank holds "ef gh" together: the line breaks before it.
        {"abcd ef\u00A0gh", "abcd" + std::string(1, '\0') + "ef\u00A0gh"},
        // A dash ends a word like the hyphen does.
        {"ab\u2014cdefgh", "ab\u2014" + std::string(1, '\0') + "cdefgh"},
        // Broken bytes stay as they are.
        {"a\xFF"
         "b c",
         "a\xFF"
         "b c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font.WrapText(c.text, 41, 1), c.wrapped) << c.text;
    }
}

// Every line of a paragraph starts at the box's left edge with plain gaps:
// tips are left-aligned, never justified.
TEST_F(BitmapFontTest, ParagraphLinesAreLeftAligned)
{
    // A blank 12 wide and the other glyphs 4: a stretched gap would show.
    std::vector<int> widths(95, 4);
    widths[0] = 12;
    SDL_Surface* strip = Keep(MakeStrip(widths, 4));
    BitmapFont font(strip, kFontCharsetAscii);
    SDL_Surface* target = Keep(MakeTarget(40, 20));
    const SDL_Rect box = {0, 2, 40, 18};
    font.DrawParagraph(target, std::string("a b\0c d", 7), &box, 1, 2);
    // Line 1 at y = 2, line 2 at y = 2 + 4 + 2: "b" and "d" one blank after
    // their first letters (4 + 1, then 12 + 1).
    EXPECT_EQ(FirstColumnOfRed(target, 3, 0x20), 0);   // 'a'
    EXPECT_EQ(FirstColumnOfRed(target, 3, 0x30), 18);  // 'b'
    EXPECT_EQ(FirstColumnOfRed(target, 9, 0x40), 0);   // 'c'
    EXPECT_EQ(FirstColumnOfRed(target, 9, 0x50), 18);  // 'd'
    EXPECT_EQ(InkedColumns(target, 6), 0);
    EXPECT_EQ(InkedColumns(target, 11), 0);

    // A box away from the target's corner: the lines start at its left edge.
    SDL_Surface* inset = Keep(MakeTarget(40, 20));
    const SDL_Rect right = {10, 0, 30, 20};
    font.DrawParagraph(inset, std::string("a b\0c", 5), &right, 1, 2);
    EXPECT_EQ(FirstColumnOfRed(inset, 1, 0x20), 10);
    EXPECT_EQ(FirstColumnOfRed(inset, 7, 0x40), 10);

    // Without a box the paragraph fills the target from its top-left.
    SDL_Surface* whole = Keep(MakeTarget(40, 20));
    font.DrawParagraph(whole, "c d", nullptr, 1, 2);
    EXPECT_EQ(FirstColumnOfRed(whole, 0, 0x50), 18);
}

// copyAlpha copies a glyph's alpha into the target instead of blending.
TEST_F(BitmapFontTest, CopyAlphaKeepsGlyphAlpha)
{
    SDL_Surface* strip = Keep(MakeStrip({2}, 3));
    SDL_Rect body = {2, 1, 2, 2};
    SDL_FillRect(strip, &body, 0xC0000040);  // red 0xC0 at alpha 0x40
    SetBlending(strip, true);
    BitmapFont font(strip, "a");

    SDL_Surface* blended = Keep(MakeTarget(4, 3));
    font.DrawChar(blended, 0, 0, 'a');
    const Rgba b = cliptest::ReadPixel(blended, 0, 0);
    EXPECT_LT(b.r, 0x40);  // a quarter of 0xC0 over black
    EXPECT_GT(b.r, 0x20);

    font.SetCopyAlpha(true);
    SDL_Surface* copied = Keep(MakeTarget(4, 3));
    font.DrawChar(copied, 0, 0, 'a');
    const Rgba c = cliptest::ReadPixel(copied, 0, 0);
    EXPECT_EQ(c.r, 0xC0);
    EXPECT_EQ(c.a, 0x40);
    EXPECT_TRUE(IsBlending(strip));  // restored for other users
}

// --- the game's four fonts from the generated data ---------------------------

TEST(BitmapFontDataTest, GameFontsMeasureAndDrawSampleText)
{
    ASSERT_TRUE(cliptest::GeneratedDataPresent());
    ASSERT_TRUE(cliptest::EnsureVideo()) << SDL_GetError();
    ClipLib::UseTable(GameClipTable());
    ASSERT_TRUE(LPackFile::Open("data.dat", kGameTitle));

    struct FontCase {
        int id;
        const char* charset;
        int glyphs;
        const char* sample;
    };
    const FontCase fonts[] = {
        {124, kFontCharsetAscii, 95, "Level 12: Rain, rain!"},
        {213, kFontCharsetAscii, 95, "Click the cloud (~5 s)"},
        {213, kFontCharsetTips, 249,
         "\u00C9t\u00E9 \u0104\u0142 \u0419\u0451\u0436 \u201E\u00AB\u2014\u2026"},
        {0, kFontCharsetAscii, 95, "V. 1.0"},
        {135, kFontCharsetDigits, 10, "0123456789"},
    };
    for (const FontCase& f : fonts) {
        SCOPED_TRACE(f.id);
        BitmapFont font(f.id, f.charset);
        ASSERT_TRUE(font.IsReady());
        EXPECT_EQ(font.GlyphCount(), f.glyphs);
        ASSERT_NE(font.Strip(), nullptr);
        EXPECT_EQ(font.Height(), font.Strip()->h);

        int sum = 0;
        const char* const end = f.sample + std::strlen(f.sample);
        for (const char* p = f.sample; p != end;) {
            const char32_t c = DecodeUtf8(p, end);
            EXPECT_GT(font.GlyphWidth(c), 0) << "U+" << std::hex << static_cast<unsigned>(c);
            sum += font.GlyphWidth(c) - 1;
        }
        const int width = font.TextWidth(f.sample, -1, -1);
        EXPECT_EQ(width, sum);
        ASSERT_GT(width, 0);

        // Drawn into an opaque surface the ink stays inside the measured width.
        SDL_Surface* target = MakeTarget(width + 40, font.Height() + 4);
        SDL_FillRect(target, nullptr, 0x010203FF);
        font.DrawText(target, 20, 2, f.sample, -1);
        int left = target->w;
        int right = -1;
        for (int y = 0; y < target->h; ++y) {
            for (int x = 0; x < target->w; ++x) {
                const Rgba c = cliptest::ReadPixel(target, x, y);
                if (c.r != 1 || c.g != 2 || c.b != 3) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        SDL_FreeSurface(target);
        EXPECT_GE(left, 20);
        EXPECT_LE(right, 20 + width + 1);  // the last glyph may reach past its spacing
        EXPECT_GT(right - left, width / 2);
    }
    LPackFile::Close();
    ClipLib::Shutdown();
}

}  // namespace
