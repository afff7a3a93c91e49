// Helpers shared by the engine tests: a headless 800×600 video mode and
// small picture strips made in memory.
#ifndef TESTS_ENGINE_ENGINETESTSUPPORT_H
#define TESTS_ENGINE_ENGINETESTSUPPORT_H

#include <SDL.h>
#include <cstdint>
#include <memory>

#include "engine/LClip.h"

namespace enginetest {

// Opens the dummy video mode once for the whole test program.
void EnsureVideo();

// A 32-bit ARGB strip of `frames` frames of fw × fh. Pixel colours depend on
// frame, position and seed; with alpha, the alpha varies from transparent to
// opaque across the frame, else every pixel is opaque.
SDL_Surface* MakeStrip(int frames, int fw, int fh, bool alpha, uint32_t seed = 1);

// A new clip owning such a strip; the caller owns the clip.
std::unique_ptr<LClip> MakeClip(int frames, int fw, int fh, bool alpha = true, uint32_t seed = 1);

// Reads the 32-bit pixel at (px, py) of a 32-bit surface.
uint32_t PixelAt(SDL_Surface* s, int px, int py);

// Index of the first differing pixel of two same-sized 32-bit surfaces
// (comparing colour bits only), or -1 when they are equal.
long FirstDifference(SDL_Surface* a, SDL_Surface* b);

}  // namespace enginetest

#endif  // TESTS_ENGINE_ENGINETESTSUPPORT_H
