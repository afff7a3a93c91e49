/*
 * Builds picture strips whose pixels follow from frame, position and seed, wraps them in clips,
 * and reads or compares surfaces pixel by pixel. Since the colours are computed, a test can tell
 * frames and positions apart without picture files. The pixel helpers assume four bytes per pixel,
 * which is what the strips use.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "TestKit.h"

namespace enginetest {

void EnsureVideo()
{
    ASSERT_NE(testkit::OpenScreen(), nullptr) << SDL_GetError();
}

SDL_Surface* MakeStrip(int frames, int fw, int fh, bool alpha, uint32_t seed)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, frames * fw, fh, 32, 0x00FF0000u, 0x0000FF00u,
                                          0x000000FFu, alpha ? 0xFF000000u : 0u);
    for (int py = 0; py < fh; ++py) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + py * s->pitch);
        for (int px = 0; px < frames * fw; ++px) {
            const uint32_t frame = static_cast<uint32_t>(px / fw);
            const uint32_t lx = static_cast<uint32_t>(px % fw);
            // The mask wraps the sum into a byte, so neighbouring frames differ in red by 60
            // modulo 256.
            const uint32_t r = (frame * 60u + seed * 37u) & 0xFFu;
            const uint32_t g = (lx * 13u + seed * 11u) & 0xFFu;
            const uint32_t b = (static_cast<uint32_t>(py) * 17u + seed * 5u) & 0xFFu;
            uint32_t a = 0xFFu;
            if (alpha) {
                // Corners transparent, centre opaque, graded between.
                const int dx = static_cast<int>(lx) * 2 - fw;
                const int dy = py * 2 - fh;
                const int d = std::abs(dx) + std::abs(dy);
                // In an 8 x 8 frame the top-left pixel has d = 16, at or above the limit of 14, so
                // its alpha is 0; pixel (4, 4) has d = 0 and alpha 255.
                a = d >= fw + fh - 2 ? 0u : static_cast<uint32_t>(255 - (d * 255) / (fw + fh));
            }
            row[px] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return s;
}

std::unique_ptr<LClip> MakeClip(int frames, int fw, int fh, bool alpha, uint32_t seed)
{
    auto c = std::make_unique<LClip>();
    c->SetImageSurface(MakeStrip(frames, fw, fh, alpha, seed), frames);
    return c;
}

uint32_t PixelAt(SDL_Surface* s, int px, int py)
{
    Uint32 v;
    std::memcpy(&v, static_cast<Uint8*>(s->pixels) + py * s->pitch + px * 4, 4);
    return v;
}

long FirstDifference(SDL_Surface* a, SDL_Surface* b)
{
    // Surfaces of different size return 0, the same value as a difference in the very first pixel.
    if (a->w != b->w || a->h != b->h) {
        return 0;
    }
    // The masks of the first surface are applied to both, so the two must share one channel
    // layout.
    const Uint32 colour = a->format->Rmask | a->format->Gmask | a->format->Bmask;
    for (int py = 0; py < a->h; ++py) {
        for (int px = 0; px < a->w; ++px) {
            if ((PixelAt(a, px, py) & colour) != (PixelAt(b, px, py) & colour)) {
                return static_cast<long>(py) * a->w + px;
            }
        }
    }
    return -1;
}

}  // namespace enginetest
