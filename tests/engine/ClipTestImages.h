// Small picture files for the clip library, clip loading and font tests:
// a temporary folder, BMP pictures written with SDL, TGA pictures with
// alpha, and the video mode that SDL's display-format conversions need.
#ifndef TESTS_ENGINE_CLIPTESTIMAGES_H
#define TESTS_ENGINE_CLIPTESTIMAGES_H

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "KitAssert.h"

namespace cliptest {

// Opens the dummy video mode once per process (the loaders convert pictures
// to the display format, which needs a screen). Returns false when SDL fails.
inline bool EnsureVideo()
{
    return testkit::OpenScreen() != nullptr;
}

// A fresh folder under /tmp, removed with everything in it by the destructor.
using TempDir = testkit::ScratchDir;

struct Rgba {
    uint8_t r, g, b, a;
};

// Pixel colours of a picture, row by row (w * h entries).
using PixelFn = Rgba (*)(int x, int y);

// Writes a 24-bit BMP of w x h whose pixel (x, y) is colour(x, y) (alpha ignored).
inline bool WriteBmp(const std::string& path, int w, int h, PixelFn colour)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
    if (s == nullptr) {
        return false;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba c = colour(x, y);
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 3;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
    const bool ok = SDL_SaveBMP(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Writes an uncompressed 32-bit TGA (top-left origin, 8 alpha bits) of w x h.
inline bool WriteTga(const std::string& path, int w, int h, PixelFn colour)
{
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;  // uncompressed true colour
    bytes[12] = static_cast<uint8_t>(w & 0xFF);
    bytes[13] = static_cast<uint8_t>(w >> 8);
    bytes[14] = static_cast<uint8_t>(h & 0xFF);
    bytes[15] = static_cast<uint8_t>(h >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;  // 8 alpha bits, rows stored top first
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba c = colour(x, y);
            bytes.push_back(c.b);
            bytes.push_back(c.g);
            bytes.push_back(c.r);
            bytes.push_back(c.a);
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

inline bool WriteText(const std::string& path, const char* text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    std::fputs(text, f);
    return std::fclose(f) == 0;
}

// The colour and alpha of the pixel at (x, y) of a 32-bit or narrower surface.
inline Rgba ReadPixel(SDL_Surface* s, int x, int y)
{
    if (SDL_MUSTLOCK(s)) {
        SDL_LockSurface(s);
    }
    const int bpp = s->format->BytesPerPixel;
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * bpp;
    uint32_t value = 0;
    switch (bpp) {
    case 1:
        value = *p;
        break;
    case 2:
        value = *reinterpret_cast<const uint16_t*>(p);
        break;
    case 4:
        value = *reinterpret_cast<const uint32_t*>(p);
        break;
    default:
        std::memcpy(&value, p, 3);
        break;
    }
    if (SDL_MUSTLOCK(s)) {
        SDL_UnlockSurface(s);
    }
    Rgba c = {0, 0, 0, 0};
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// Where data files of the build live: the working folder of the tests is the
// game's run folder, so the loose data is "../_800" and the pack "data.dat".
// A failure names the missing file.
inline ::testing::AssertionResult GeneratedDataPresent()
{
    return testkit::GeneratedFilesPresent({"data.dat", "../_800/Game/Rain.jpg"});
}

}  // namespace cliptest

#endif
