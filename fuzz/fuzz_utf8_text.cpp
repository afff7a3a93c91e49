// UTF-8 decoding and the tips font's measuring, wrapping and drawing of an
// arbitrary text. Input:
//   byte 0     spacing (-8 ... 23)
//   byte 1     line width for wrapping and justifying
//   the rest   the text, any bytes
// The decoder must move on at least one byte per character and give only
// code points (U+FFFD for what is broken) that encode back to the bytes they
// came from; measuring must agree with the glyph widths; wrapping may only
// add line breaks and drop blanks, never split or lose a character.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/BitmapFont.h"

namespace {

// A strip with one glyph for every character of the tips' set, 1 to 9
// pixels wide, so that measures differ from character to character.
SDL_Surface* TipsStrip(int& glyphs)
{
    glyphs = static_cast<int>(fuzz::CodePoints(kFontCharsetTips).size());
    int w = 1;
    for (int i = 0; i < glyphs; ++i)
        w += 1 + i * 7 % 9 + 1;
    SDL_Surface* s = SDL_CreateRGBSurface(0, w, 6, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000u);
    fuzz::Check(s != nullptr, "strip surface");
    SDL_FillRect(s, nullptr, 0xFFFF00FFu);  // the separator everywhere
    int x = 1;
    for (int i = 0; i < glyphs; ++i) {
        SDL_Rect glyph = {static_cast<Sint16>(x), 0, static_cast<Uint16>(1 + i * 7 % 9), 6};
        SDL_FillRect(s, &glyph, 0xFF203040u);
        x += glyph.w + 1;
    }
    return s;
}

// The characters of text other than blanks and line breaks.
std::vector<char32_t> Printed(const std::string& text)
{
    std::vector<char32_t> out;
    for (char32_t c : fuzz::CodePoints(text)) {
        if (c != ' ' && c != 0)
            out.push_back(c);
    }
    return out;
}

void CheckDecoding(const std::string& text)
{
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); p != end;) {
        const char* const start = p;
        const char32_t c = DecodeUtf8(p, end);
        fuzz::Check(p > start && p <= end, "decoder did not move on, or ran past the end");
        fuzz::Check(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF), "not a code point");
        if (c != kUtf8Replacement)
            fuzz::Check(EncodeUtf8(c) == std::string(start, p), "code point does not encode back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartHeadlessVideo();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 2)
        return 0;
    const int spacing = static_cast<int>(input[0] % 32) - 8;
    const int width = input[1];
    const std::string text(reinterpret_cast<const char*>(input + 2), size - 2);
    CheckDecoding(text);

    static int glyphs = 0;
    static SDL_Surface* strip = TipsStrip(glyphs);
    static BitmapFont font(strip, kFontCharsetTips);
    fuzz::Check(font.GlyphCount() == glyphs, "tips glyph table");

    const std::string line = text.c_str();  // the drawing calls end at a zero byte
    const std::vector<char32_t> points = fuzz::CodePoints(line);
    int sum = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        fuzz::Check(font.TextWidth(line.c_str(), static_cast<int>(i), spacing) == sum, "partial width");
        sum += font.GlyphWidth(points[i]) + spacing;
    }
    fuzz::Check(font.TextWidth(line.c_str(), -1, spacing) == sum, "text width");

    const std::string wrapped = font.WrapText(text, width, spacing);
    fuzz::Check(Printed(wrapped) == Printed(text), "wrapping changed a character");

    static SDL_Surface* target = SDL_CreateRGBSurface(0, 240, 100, 32, 0xFF0000, 0x00FF00, 0x0000FF,
                                                      0xFF000000u);
    fuzz::Check(target != nullptr, "target surface");
    SDL_FillRect(target, nullptr, 0);
    font.DrawText(target, spacing * 4, 2, line.c_str(), spacing);
    font.DrawJustified(target, 12, line.c_str(), spacing, width);
    SDL_Rect box = {3, 20, static_cast<Uint16>(width), 80};
    font.DrawParagraph(target, wrapped, &box, spacing, -1);
    return 0;
}
