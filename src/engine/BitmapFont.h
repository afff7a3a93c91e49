#ifndef ENGINE_BITMAPFONT_H
#define ENGINE_BITMAPFONT_H

#include <SDL.h>

#include "engine/FontCharsets.h"

#include <map>
#include <memory>
#include <string>

class LClip;

// Text drawn from a glyph strip: one image holding the glyphs side by side,
// with a marker row on top (row 0) that says where each glyph begins and
// ends. The pixel at (0, 0) is the separator colour; every run of other
// colours in row 0 is one glyph, given to the characters of the font's
// character set from left to right. The marker row itself is never drawn.
//
// Character sets and texts are UTF-8; every measure counts characters, not
// bytes. A broken sequence in a text is one character, drawn with the font's
// U+FFFD glyph or else its '?'. Wrapped texts (WrapText, DrawParagraph) hold
// the line break as the character code 0, so they travel as std::string.
class BitmapFont final {
public:
    // The widest gap a justified line may open, in blanks.
    static constexpr int kMaxGapBlanks = 3;

    // Reads the glyph table from strip. The font keeps the pointer; the caller
    // owns the surface and keeps it alive as long as the font. charset is
    // read during construction only.
    BitmapFont(SDL_Surface* strip, const char* charset);
    // Reads the glyph table from the image of a new clip of row clipId of the
    // clip definition table; the font owns that clip.
    BitmapFont(int clipId, const char* charset);
    ~BitmapFont();

    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Copies the source rectangle of code point c into out; out is left alone
    // when c has no glyph.
    void GlyphRect(char32_t c, SDL_Rect& out) const;
    // Width of c's glyph in pixels, 0 when c has no glyph.
    int GlyphWidth(char32_t c) const;

    // Draws c with its top-left at (x, y); returns the glyph width (0 and
    // nothing drawn when c has no glyph).
    int DrawChar(SDL_Surface* target, int x, int y, char32_t c);
    // Draws text left to right; after each character x moves by its width
    // plus spacing (spacing may be negative to pull glyphs together).
    void DrawText(SDL_Surface* target, int x, int y, const char* text, int spacing);
    void DrawNumber(SDL_Surface* target, int x, int y, int n, int spacing);

    // Width of the first count characters (all when count is -1, never past
    // the end): glyph width plus spacing for each, the spacing after the last
    // one included. Characters without a glyph add the spacing only.
    int TextWidth(const char* text, int count, int spacing) const;

    // Draws text horizontally centred on the target.
    void DrawCentered(SDL_Surface* target, int y, const char* text, int spacing);
    void DrawNumberCentered(SDL_Surface* target, int y, int n, int spacing);
    // Draws text in a box of the given width (-1: the target's width) centred
    // on the target, spreading the spare pixels over the blanks so the line
    // fills the box. A line without blanks, without room, or whose gaps would
    // grow wider than kMaxGapBlanks blanks (the blank's glyph width plus
    // spacing) is drawn plainly at the box's left edge.
    void DrawJustified(SDL_Surface* target, int y, const char* text, int spacing, int width);

    // Breaks text into lines no wider than maxWidth by putting line breaks
    // (code 0) between words; trailing blanks before a break are dropped.
    std::string WrapText(const std::string& text, int maxWidth, int spacing) const;
    // 1 + the number of line breaks (code 0) in text.
    static int LineCount(const std::string& text);
    // Draws the lines of text into box (the whole target when box is null),
    // each plain at the box's left edge (left-aligned, never justified: even
    // gaps read better than a filled box) and height + lineGap below the last.
    void DrawParagraph(SDL_Surface* target, const std::string& text, const SDL_Rect* box, int spacing,
                       int lineGap);

    // When set, glyphs are copied with their alpha into the target instead
    // of being blended over it.
    void SetCopyAlpha(bool on) { copyAlpha = on; }
    bool CopyAlpha() const { return copyAlpha; }

    int Height() const { return height; }
    bool IsReady() const { return ready; }
    int GlyphCount() const { return static_cast<int>(glyphs.size()); }
    // The glyph strip; borrowed (from the caller or from the font's own clip).
    SDL_Surface* Strip() const { return strip; }

private:
    void BuildGlyphs(const char* charset);
    // The glyph of c: its own, for U+FFFD the '?' when it has none; null
    // when there is none.
    const SDL_Rect* Find(char32_t c) const;

    int height = 0;                       // glyph height = strip height, pixels
    SDL_Surface* strip = nullptr;         // glyph strip, borrowed
    std::unique_ptr<LClip> ownClip;       // owned, never shown: clip made for a font built from a clip id
    std::map<char32_t, SDL_Rect> glyphs;  // source rectangle of each code point
    bool copyAlpha = false;               // copy glyph alpha instead of blending
    bool ready = false;                   // glyph table built
};

#endif
