// BitmapFont's glyph table built from an arbitrary strip image, and every way
// of drawing and measuring text with it. Input:
//   bytes 0-1  strip width - 1 (little-endian, mod 16383), byte 2 its height - 1 (mod 48)
//   byte 3     bits 0-1 depth (8, 16, 24, 32 bits), bits 2-3 character set
//              (printable ASCII, digits, or the bytes that follow, read as UTF-8),
//              bit 4 copy alpha, bit 5 per-pixel alpha on the strip
//   byte 4     spacing (-8 ... 23), byte 5 box width for justified lines
//   then       [charset length][charset bytes] for the third set,
//              [text length][text bytes], and the rest are the strip's pixels.
// Every glyph must lie inside the strip (below the marker row) and measuring
// must agree with the glyph widths.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/BitmapFont.h"

namespace {

const int kDepths[] = {8, 16, 24, 32};
const int kMaxWidth = 16383;                // the widest surface SDL makes
const size_t kMaxPixels = size_t(1) << 14;  // keeps one execution quick

// Takes up to n bytes from the cursor.
std::string Take(const uint8_t*& data, size_t& len, size_t n)
{
    n = std::min(n, len);
    std::string out(reinterpret_cast<const char*>(data), n);
    data += n;
    len -= n;
    return out;
}

SDL_Surface* MakeStrip(int w, int h, int depth, bool alpha, const uint8_t* pixels, size_t count)
{
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (depth == 16) {
        r = 0xF800;
        g = 0x07E0;
        b = 0x001F;
    } else if (depth >= 24) {
        r = 0xFF0000;
        g = 0x00FF00;
        b = 0x0000FF;
        a = depth == 32 && alpha ? 0xFF000000u : 0;
    }
    SDL_Surface* s = SDL_CreateRGBSurface(0, w, h, depth, r, g, b, a);  // blends when it has alpha
    fuzz::Check(s != nullptr, "strip surface");
    // The pixel bytes run on across the rows, repeated when they run out.
    const size_t rowBytes = static_cast<size_t>(w) * s->format->BytesPerPixel;
    const size_t total = rowBytes * static_cast<size_t>(h);
    fuzz::Bytes all(total, 0);
    for (size_t at = 0; count > 0 && at < total; at += count)
        std::memcpy(all.data() + at, pixels, std::min(count, total - at));
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    all.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartHeadlessVideo();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 6)
        return 0;
    int w = 1 + (input[0] | (input[1] << 8)) % kMaxWidth;
    int h = 1 + input[2] % 48;
    if (static_cast<size_t>(w) * h > kMaxPixels)
        h = static_cast<int>(kMaxPixels / w);
    const int depth = kDepths[input[3] & 3];
    const int setChoice = (input[3] >> 2) & 3;
    const bool copyAlpha = (input[3] & 16) != 0;
    const bool alpha = (input[3] & 32) != 0;
    const int spacing = static_cast<int>(input[4] % 32) - 8;
    const int boxWidth = input[5] == 255 ? -1 : input[5] * 4;
    const uint8_t* data = input + 6;
    size_t len = size - 6;

    std::string charset = setChoice == 1 ? kFontCharsetDigits : kFontCharsetAscii;
    if (setChoice >= 2 && len > 0) {
        const size_t n = *data++;
        --len;
        charset = Take(data, len, n).c_str();  // the set ends at a zero byte
    }
    std::string text;
    if (len > 0) {
        const size_t n = *data++;
        --len;
        text = Take(data, len, n);
    }

    SDL_Surface* strip = MakeStrip(w, h, depth, alpha, data, len);
    {
        BitmapFont font(strip, charset.c_str());
        font.SetCopyAlpha(copyAlpha);
        fuzz::Check(font.IsReady() && font.Height() == h, "font not ready");
        fuzz::Check(font.GlyphCount() <= static_cast<int>(charset.size()), "more glyphs than bytes");
        const std::vector<char32_t> points = fuzz::CodePoints(charset);
        for (char32_t c : points) {
            SDL_Rect r = {-1, -1, 0, 0};
            font.GlyphRect(c, r);
            if (r.w == 0)
                continue;
            fuzz::Check(r.x >= 0 && r.x + r.w <= w && r.y == 1 && r.h == h, "glyph outside the strip");
            fuzz::Check(font.GlyphWidth(c) == r.w, "glyph width");
        }

        const std::string line = text.c_str();  // the drawing calls end at a zero byte
        int sum = 0;
        for (char32_t c : fuzz::CodePoints(line))
            sum += font.GlyphWidth(c) + spacing;
        fuzz::Check(font.TextWidth(line.c_str(), -1, spacing) == sum, "text width");
        fuzz::Check(font.TextWidth(line.c_str(), static_cast<int>(line.size()) + 7, spacing) == sum,
                    "text width past the end");

        static SDL_Surface* target = SDL_CreateRGBSurface(0, 240, 100, 32, 0xFF0000, 0x00FF00, 0x0000FF,
                                                          0xFF000000u);
        fuzz::Check(target != nullptr, "target surface");
        SDL_FillRect(target, nullptr, 0);
        font.DrawText(target, static_cast<int>(input[4]) - 100, h / 2 - 8, line.c_str(), spacing);
        font.DrawCentered(target, 3, line.c_str(), spacing);
        font.DrawNumberCentered(target, 20, -1234567 * spacing, spacing);
        font.DrawJustified(target, 40, line.c_str(), spacing, boxWidth);
        const std::string wrapped = font.WrapText(text, input[5], spacing);
        fuzz::Check(BitmapFont::LineCount(wrapped) >= 1, "line count");
        SDL_Rect box = {5, 5, static_cast<Uint16>(input[5]), 100};
        font.DrawParagraph(target, wrapped, &box, spacing, static_cast<int>(input[2] % 8) - 2);
        font.DrawParagraph(target, wrapped, nullptr, spacing, 0);
    }
    SDL_FreeSurface(strip);
    return 0;
}
