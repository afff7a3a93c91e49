/*
 * Cuts a glyph strip into source rectangles once, at construction, and then measures and draws
 * UTF-8 text from that table. Drawing goes down to DrawChar one character at a time, and the
 * widths come from the same table, so measured and drawn text agree as long as both use the same
 * spacing. Wrapping is a separate step before drawing: WrapText puts code 0 between lines, and
 * LineCount and DrawParagraph read it back. A font without a strip keeps an empty table, measures
 * each glyph as 0 and draws nothing.
 */
#include "engine/BitmapFont.h"

#include "engine/ClipLib.h"
#include "engine/LClip.h"
#include "engine/SurfaceUtils.h"
#include "engine/Utf8.h"

#include <cstdio>
#include <cstring>

namespace {

// Letters and digits make up words for wrapping; everything else ends a word.
// The no-break blank binds the words on either side into one.
bool IsWordChar(char32_t c)
{
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    const bool latin = c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;  // but for × and ÷
    const bool cyrillic = c >= 0x400 && c <= 0x4FF;
    // The two ordinal signs (0xAA, 0xBA) lie below the Latin range but stay with the word they
    // follow.
    return latin || cyrillic || c == 0xA0 || c == 0xAA || c == 0xBA;
}

}  // namespace

BitmapFont::BitmapFont(SDL_Surface* stripSurface, const char* charset) : strip(stripSurface)
{
    BuildGlyphs(charset);
}

BitmapFont::BitmapFont(int clipId, const char* charset)
{
    // The clip is kept as a member because strip points into its image; without an image strip
    // stays null and the font never becomes ready.
    ownClip = ClipLib::CreateClip(clipId, false);
    if (ownClip != nullptr && ownClip->Image() != nullptr) {
        strip = ownClip->Image()->surface;
    }
    BuildGlyphs(charset);
}

BitmapFont::~BitmapFont()
{
    glyphs.clear();
}

// Walks row 0 from left to right and gives each run of non-separator pixels the next character of
// charset. The walk stops when either runs out, so surplus runs or characters are ignored. A
// character listed twice keeps its later run.
void BitmapFont::BuildGlyphs(const char* charset)
{
    glyphs.clear();
    if (strip == nullptr || charset == nullptr) {
        return;
    }
    const bool locked = SDL_MUSTLOCK(strip) != 0;
    // A failed lock leaves the table empty and ready false.
    if (locked && SDL_LockSurface(strip) < 0) {
        return;
    }
    const Uint32 sep = GetPixel(strip, 0, 0);
    const char* next = charset;
    const char* const end = charset + std::strlen(charset);
    int i = 0;
    while (i < strip->w - 1 && next != end) {
        if (GetPixel(strip, i, 0) == sep) {
            ++i;
            continue;
        }
        int k = i;
        while (k < strip->w && GetPixel(strip, k, 0) != sep) {
            ++k;
        }
        SDL_Rect r;
        r.x = static_cast<Sint16>(i);
        r.y = 1;
        r.w = static_cast<Uint16>(k - i);
        r.h = static_cast<Uint16>(strip->h);
        glyphs[DecodeUtf8(next, end)] = r;
        // Column k is a separator or the strip's end, so the next turn skips it or stops.
        i = k;
    }
    height = strip->h;
    if (locked) {
        SDL_UnlockSurface(strip);
    }
    ready = true;
}

const SDL_Rect* BitmapFont::Find(char32_t c) const
{
    auto it = glyphs.find(c);
    if (it == glyphs.end() && c == kUtf8Replacement) {
        // Only the replacement character falls back to '?'; other characters without a glyph give
        // null and so take no width.
        it = glyphs.find('?');
    }
    return it != glyphs.end() ? &it->second : nullptr;
}

void BitmapFont::GlyphRect(char32_t c, SDL_Rect& out) const
{
    const SDL_Rect* r = Find(c);
    if (r != nullptr) {
        out = *r;
    }
}

int BitmapFont::GlyphWidth(char32_t c) const
{
    const SDL_Rect* r = Find(c);
    return r != nullptr ? r->w : 0;
}

int BitmapFont::DrawChar(SDL_Surface* target, int x, int y, char32_t c)
{
    // GlyphRect leaves src alone for a missing glyph, so the zero width set here is what marks it
    // below.
    SDL_Rect src = {0, 0, 0, 0};
    GlyphRect(c, src);
    if (src.h > height) {
        src.h = static_cast<Uint16>(height);
    }
    if (strip == nullptr || target == nullptr || src.w == 0) {
        return src.w;
    }
    SDL_Rect dst;
    dst.x = static_cast<Sint16>(x);
    dst.y = static_cast<Sint16>(y);
    dst.w = 0;
    dst.h = 0;
    if (copyAlpha) {
        // Without blending the blit copies colour and alpha as they are;
        // the strip may be shared with other clips, so restore it after.
        const bool blending = IsBlending(strip);
        SetBlending(strip, false);
        BlitSurface(strip, &src, target, &dst);
        SetBlending(strip, blending);
    } else {
        BlitSurface(strip, &src, target, &dst);
    }
    return src.w;
}

void BitmapFont::DrawText(SDL_Surface* target, int x, int y, const char* text, int spacing)
{
    if (text == nullptr) {
        return;
    }
    const char* const end = text + std::strlen(text);
    for (const char* p = text; p != end;) {
        // DecodeUtf8 moves p past the character it reads, which is what ends the loop. A glyph 8
        // wide with spacing -1 moves x by 7.
        x += DrawChar(target, x, y, DecodeUtf8(p, end)) + spacing;
    }
}

void BitmapFont::DrawNumber(SDL_Surface* target, int x, int y, int n, int spacing)
{
    // The longest int, -2147483648, takes 11 characters and the closing zero, so 16 bytes hold any
    // value.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    DrawText(target, x, y, buf, spacing);
}

int BitmapFont::TextWidth(const char* text, int count, int spacing) const
{
    if (text == nullptr) {
        return 0;
    }
    const char* const end = text + std::strlen(text);
    int width = 0;
    const char* p = text;
    for (int i = 0; p != end && (count == -1 || i < count); ++i) {
        width += GlyphWidth(DecodeUtf8(p, end)) + spacing;
    }
    return width;
}

void BitmapFont::DrawCentered(SDL_Surface* target, int y, const char* text, int spacing)
{
    if (target == nullptr) {
        return;
    }
    // On a target 800 wide, text measuring 101 starts at 400 - 50 = 350; both halves are rounded
    // down.
    DrawText(target, target->w / 2 - TextWidth(text, -1, spacing) / 2, y, text, spacing);
}

void BitmapFont::DrawNumberCentered(SDL_Surface* target, int y, int n, int spacing)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    DrawCentered(target, y, buf, spacing);
}

void BitmapFont::DrawJustified(SDL_Surface* target, int y, const char* text, int spacing, int width)
{
    if (target == nullptr || text == nullptr) {
        return;
    }
    if (width == -1) {
        width = target->w;
    }
    int x = (target->w - width) / 2;
    if (std::strchr(text, ' ') != nullptr) {
        // The 5 pixels keep a line that almost fills the box from being
        // stretched by a pixel or two per gap.
        const int extra = width - TextWidth(text, -1, spacing) - 5;
        int gaps = 0;
        for (const char* p = text; *p != '\0'; ++p) {
            gaps += *p == ' ' ? 1 : 0;
        }
        // The widest gap is a blank, its share of the spare pixels and the
        // one pixel the first gap always takes. Past kMaxGapBlanks blanks the
        // words fall apart (a long word moved to the next line leaves few
        // words on this one), so such a line stays plain.
        const int blankWidth = GlyphWidth(' ') + spacing;
        // At least one blank was found above, so gaps is not 0 here. With a blank of 6 and no
        // spacing the limit is 18, so a share of up to 11 pixels per gap is still spread.
        if (extra > 0 && blankWidth + extra / gaps + 1 <= kMaxGapBlanks * blankWidth) {
            const int per = (extra - extra % gaps) / gaps;
            int rem = extra % gaps;
            const char* word = text;
            for (int g = 0; g < gaps; ++g) {
                // The loop runs once per counted blank, so this search finds one each time; two
                // blanks in a row just give an empty word.
                const char* blank = std::strchr(word, ' ');
                const std::string w(word, blank);
                DrawText(target, x, y, w.c_str(), spacing);
                x += per + TextWidth(w.c_str(), -1, spacing) + GlyphWidth(' ') + spacing;
                // Counting down through 0 gives rem + 1 gaps a pixel. With 17 spare pixels over 5
                // gaps, per is 3 and rem is 2: three gaps grow by 4 and two by 3, 18 in all, and
                // the 5 pixels held back cover the one over.
                if (rem >= 0) {
                    x += 1;
                    --rem;
                }
                word = blank + 1;
            }
            DrawText(target, x, y, word, spacing);
            return;
        }
    }
    DrawText(target, x, y, text, spacing);
}

// Finished words go to out while the current one waits in word, so a break added to out lands
// before the whole word. With glyphs 10 wide, no spacing and maxWidth 50, "abc def" reaches 50 at
// the d: out loses its blank and gets the break, and "def" follows on the new line.
std::string BitmapFont::WrapText(const std::string& text, int maxWidth, int spacing) const
{
    std::string out;
    std::string word;
    int lineWidth = 0;
    int wordWidth = 0;
    bool broke = false;
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); p != end;) {
        // The character's own bytes are kept, broken ones too: wrapping only
        // adds line breaks.
        const char* const start = p;
        const char32_t c = DecodeUtf8(p, end);
        const int w = GlyphWidth(c) + spacing;
        lineWidth += w;
        wordWidth += w;
        word.append(start, p);
        if (lineWidth >= maxWidth) {
            // The word being built moves to the new line.
            while (!out.empty() && out.back() == ' ') {
                out.pop_back();
            }
            // Appended as a single char, since a string literal holding only code 0 would add
            // nothing.
            out += '\0';
            lineWidth = 0;
            broke = true;
        }
        if (!IsWordChar(c)) {
            out += word;
            word.clear();
            if (broke) {
                // The new line begins with the whole moved word, including the letters read before
                // the break, which lineWidth lost when it was set to 0.
                lineWidth = wordWidth;
                broke = false;
            }
            wordWidth = 0;
        }
    }
    // A text ending in a letter or digit still has its last word waiting here.
    out += word;
    return out;
}

int BitmapFont::LineCount(const std::string& text)
{
    int lines = 1;
    for (const char c : text) {
        // Bytes can be counted without decoding, because UTF-8 uses a zero byte for code 0 alone.
        // An empty text counts as one line.
        lines += c == '\0' ? 1 : 0;
    }
    return lines;
}

void BitmapFont::DrawParagraph(SDL_Surface* target, const std::string& text, const SDL_Rect* box, int spacing,
                               int lineGap)
{
    if (target == nullptr) {
        return;
    }
    // Only the corner of the box is used; its width and height neither wrap nor clip, so text must
    // be wrapped to fit beforehand.
    const int x = box != nullptr ? box->x : 0;
    int y = box != nullptr ? box->y : 0;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\0', start);
        const std::string line = text.substr(start,
                                             end == std::string::npos ? std::string::npos : end - start);
        // Each line is cut out first because DrawText stops at the first zero byte.
        DrawText(target, x, y, line.c_str(), spacing);
        if (end == std::string::npos) {
            return;
        }
        y += height + lineGap;
        start = end + 1;
    }
}
