/*
 * Converts a surface row by row to packed 8-bit RGB, dropping alpha, and hands the buffer to
 * stb_image_write.
 */
#include "ShotPng.h"

#include <cstdio>
#include <cstring>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

bool WriteSurfacePng(SDL_Surface* s, const std::string& path)
{
    std::vector<unsigned char> rgb(static_cast<size_t>(s->w) * s->h * 3);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are pitch bytes apart, which can be more than w pixels take.
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = 0;
            // Only the pixel's own bytes are copied, so a 3-byte pixel leaves the last byte of p
            // at 0.
            std::memcpy(&p, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
            Uint8 r, g, b;
            SDL_GetRGB(p, s->format, &r, &g, &b);
            unsigned char* o = &rgb[(static_cast<size_t>(y) * s->w + x) * 3];
            o[0] = r;
            o[1] = g;
            o[2] = b;
        }
    }
    SDL_UnlockSurface(s);
    const bool ok = stbi_write_png(path.c_str(), s->w, s->h, 3, rgb.data(), s->w * 3) != 0;
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}
