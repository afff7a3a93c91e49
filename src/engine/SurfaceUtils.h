// Pixel-level helpers for 32-bit surfaces with per-pixel alpha (fades
// without reloading pictures, pixel reads for the fonts), and the surface
// copies the clips need. The alpha operations of LClip that use these live
// in SurfaceUtils.cpp as well.
#ifndef ENGINE_SURFACEUTILS_H
#define ENGINE_SURFACEUTILS_H

#include <SDL.h>
#include <cstdint>

// Lowers every alpha value of s by amount (values at or below amount become
// 0). Returns 0, or -1 when the surface's alpha layout is unsupported or it
// cannot be locked.
int FadeAlpha(SDL_Surface* s, uint8_t amount);

// Reads the raw pixel value at (x, y). The caller locks the surface.
// Out-of-range coordinates are logged and read as 0.
uint32_t GetPixel(SDL_Surface* s, int x, int y);

// True when s has 4 bytes per pixel and its alpha is the high or the low
// byte of the pixel word; otherwise sets the SDL error and returns false.
bool HasSupportedAlphaLayout(SDL_Surface* s);

// Clamps r to a surface of width × height in place: a negative x or y
// becomes 0, one at or past the edge becomes the last column or row, and a
// width or height reaching past the edge is cut at it.
void ClampRectInPlace(SDL_Rect& r, int width, int height);

// A new software surface of the same size, depth and masks as src with its
// pixels copied (null when src is null or the surface cannot be made).
// The caller owns the result.
SDL_Surface* CopySurfacePixels(SDL_Surface* src);

// A new black surface of w × h: 32-bit with transparent per-pixel alpha when
// withAlpha, opaque otherwise, converted to the display format when a video
// mode is set. The caller owns the result; null when w or h is not positive.
SDL_Surface* CreateDisplaySurface(int w, int h, bool withAlpha);

#endif  // ENGINE_SURFACEUTILS_H
