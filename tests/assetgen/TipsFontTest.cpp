// The generated tips font against the tips' texts: the bubbles justify every
// line but the last (the spare pixels go into the blanks), so the font must
// leave few pixels to spare. No justified line of any tip may open a gap
// wider than three blanks of that font.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/BitmapFont.h"
#include "game/objects/Tips.h"

namespace {

constexpr int kSpacing = -2;     // the tips' letter spacing
constexpr int kTextInsets = 30;  // the text area is the bubble less 15 px on either side

SDL_Surface* DecodeTga(const char* path)
{
    SDL_RWops* rw = SDL_RWFromFile(path, "rb");
    if (rw == nullptr) {
        return nullptr;
    }
    SDL_Surface* s = IMG_LoadTGA_RW(rw);
    SDL_RWclose(rw);
    return s;
}

std::vector<std::string> Lines(const std::string& wrapped)
{
    std::vector<std::string> lines(1);
    for (char c : wrapped) {
        if (c == '\0') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

}  // namespace

TEST(TipsFont, JustifiedTipLinesKeepTheirGapsWithinThreeBlanks)
{
    SDL_Surface* strip = DecodeTga("../_800/Game/TipsFont.tga");
    ASSERT_NE(strip, nullptr) << IMG_GetError();
    SDL_Surface* bubble = IMG_Load("../_800/Game/TipsBackground.jpg");
    ASSERT_NE(bubble, nullptr) << IMG_GetError();
    const int width = bubble->w - kTextInsets;
    SDL_FreeSurface(bubble);

    BitmapFont font(strip, kFontCharsetAscii);
    ASSERT_TRUE(font.IsReady());
    const int blank = font.GlyphWidth(' ') + kSpacing;
    ASSERT_GT(blank, 0);

    Tips tips(nullptr);
    int widest = 0, justified = 0, tipsWithText = 0;
    for (int id = 0; id < Tips::kTipCount; ++id) {
        const char* text = tips.Tip(id)->text;
        if (text == nullptr) {
            continue;
        }
        ++tipsWithText;
        const std::vector<std::string> lines = Lines(font.WrapText(text, width, kSpacing));
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            const std::string& line = lines[i];
            const int gaps = static_cast<int>(std::count(line.begin(), line.end(), ' '));
            const int extra = width - font.TextWidth(line.c_str(), -1, kSpacing) - 5;
            if (gaps == 0 || extra <= 0) {
                continue;  // drawn plainly
            }
            ++justified;
            // Each gap is a blank plus its share of the spare pixels; the first
            // also takes the one pixel every justified line adds.
            const int gap = blank + extra / gaps + 1;
            widest = std::max(widest, gap);
            EXPECT_LE(gap, 3 * blank) << "tip " << id << ", line \"" << line << "\"";
        }
    }
    EXPECT_EQ(tipsWithText, 17);
    EXPECT_GT(justified, 0) << "no tip wraps at all: the check would prove nothing";
    std::printf("%d justified lines in %d tips; widest gap %d px, a blank %d px, text width %d px\n",
                justified, tipsWithText, widest, blank, width);
    SDL_FreeSurface(strip);
}
