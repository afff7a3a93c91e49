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

// A new black surface of w × h in the display format: 32-bit with
// transparent per-pixel alpha when withAlpha, opaque otherwise. The caller
// owns the result; null when w or h is not positive.
SDL_Surface* CreateDisplaySurface(int w, int h, bool withAlpha);

// The game draws in two 32-bit layouts: the screen's, without alpha
// (kDisplayFormat), and the one with per-pixel alpha (kAlphaFormat).
constexpr Uint32 kDisplayFormat = SDL_PIXELFORMAT_RGB888;
constexpr Uint32 kAlphaFormat = SDL_PIXELFORMAT_ARGB8888;

// A copy of src in the display format (kDisplayFormat), keeping its blending
// and its colour key; in the alpha format (kAlphaFormat), where a colour key
// becomes transparent pixels. The caller owns the result; null on failure.
SDL_Surface* ConvertToDisplayFormat(SDL_Surface* src);
SDL_Surface* ConvertToAlphaFormat(SDL_Surface* src);

// True when blits of s blend it over the destination (SDL_BLENDMODE_BLEND);
// otherwise they copy it, alpha included.
bool IsBlending(SDL_Surface* s);
void SetBlending(SDL_Surface* s, bool blend);

// Every blit of the game goes through here. Like SDL_BlitSurface (srcRect
// null = the whole source; only dstRect's position is read, and it receives
// the area drawn), except that a blending blit of a picture with alpha (its
// own channel, or a surface alpha below opaque) leaves the destination's own
// alpha values as they were: it changes the colours of a clip with alpha,
// never its transparency. An opaque picture makes what it covers opaque.
// Returns 0, or -1 with the SDL error.
int BlitSurface(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect);

#endif  // ENGINE_SURFACEUTILS_H
