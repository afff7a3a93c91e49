/*
 * Reads and rewrites the alpha of 32-bit pixels in place, and makes, converts and blits the
 * surfaces that hold them. The alpha operations share one sequence: check the layout, lock, walk
 * the rows through PixelRow, unlock. LClip's fades work from a mask, a saved copy of an image's
 * alpha: BuildAlphaMaskFromImage takes it, and SetAlpha and SetAlphaChannel compute new alpha from
 * it and fail without one. FadeAlpha uses no mask and lowers the stored alpha itself. BlitSurface
 * wraps SDL's blit in a save and restore of the destination's alpha where blending would alter it.
 */
#include "engine/SurfaceUtils.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/LClip.h"
#include "platform/Log.h"

namespace {

constexpr Uint32 kAlphaHighByte = 0xFF000000u;
constexpr Uint32 kAlphaLowByte = 0x000000FFu;

// Locks s when it needs locking; false when the lock failed.
bool LockIfNeeded(SDL_Surface* s)
{
    // A surface that needs no lock counts as locked, so callers pair each true result with
    // UnlockIfNeeded, which makes the same SDL_MUSTLOCK test.
    return !SDL_MUSTLOCK(s) || SDL_LockSurface(s) == 0;
}

void UnlockIfNeeded(SDL_Surface* s)
{
    if (SDL_MUSTLOCK(s)) {
        SDL_UnlockSurface(s);
    }
}

Uint32* PixelRow(SDL_Surface* s, int row)
{
    // The pitch is in bytes and may include padding, so the row offset is added before the cast to
    // 32-bit pixels. Only valid for surfaces with 4 bytes per pixel.
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(row) * s->pitch);
}

// Replaces the alpha bits of a pixel word; the layout is already checked.
inline Uint32 WithAlpha(Uint32 pixel, const SDL_PixelFormat* f, Uint32 alpha)
{
    // With the alpha in the high byte, pixel 0xFF112233 and alpha 0x80 give 0x80112233; the colour
    // bits pass through unchanged.
    return (pixel & ~f->Amask) | ((alpha << f->Ashift) & f->Amask);
}

inline Uint32 AlphaOf(Uint32 pixel, const SDL_PixelFormat* f)
{
    return (pixel & f->Amask) >> f->Ashift;
}

// The alpha rectangle of a clip operation: the clamped caller's rectangle or the whole image.
SDL_Rect ResolveRect(SDL_Rect* rect, SDL_Surface* s)
{
    if (rect == nullptr) {
        return SDL_Rect{0, 0, static_cast<Uint16>(s->w), static_cast<Uint16>(s->h)};
    }
    // The clamped values go back into the caller's rectangle, so a caller that reuses it sees the
    // cut area.
    ClampRectInPlace(*rect, s->w, s->h);
    return *rect;
}

}  // namespace

bool HasSupportedAlphaLayout(SDL_Surface* s)
{
    // Null counts as unsupported, so callers can pass a surface here before any other check. A
    // whole-byte mask also means AlphaOf yields 0 to 255, which fits the uint8_t masks.
    if (s != nullptr && s->format->BytesPerPixel == 4 &&
        (s->format->Amask == kAlphaHighByte || s->format->Amask == kAlphaLowByte)) {
        return true;
    }
    SDL_SetError("Unsupported surface alpha mask format");
    return false;
}

void ClampRectInPlace(SDL_Rect& r, int width, int height)
{
    // Worked in int because the sums could overflow the 16-bit types the results are cast to.
    int rx = r.x;
    int ry = r.y;
    int rw = r.w;
    int rh = r.h;
    if (rx < 0)
        rx = 0;
    if (ry < 0)
        ry = 0;
    // The position is settled before the size is cut, since the cut depends on it. On a surface
    // 100 wide, x = 150 with w = 20 becomes x = 99, and then w = 1.
    if (rx >= width)
        rx = width - 1;
    if (ry >= height)
        ry = height - 1;
    if (rx + rw >= width)
        rw = width - rx;
    if (ry + rh >= height)
        rh = height - ry;
    if (rw < 0)
        rw = 0;
    if (rh < 0)
        rh = 0;
    r.x = static_cast<Sint16>(rx);
    r.y = static_cast<Sint16>(ry);
    r.w = static_cast<Uint16>(rw);
    r.h = static_cast<Uint16>(rh);
}

int FadeAlpha(SDL_Surface* s, uint8_t amount)
{
    if (!HasSupportedAlphaLayout(s)) {
        return -1;
    }
    if (!LockIfNeeded(s)) {
        return -1;
    }
    const SDL_PixelFormat* f = s->format;
    for (int row = s->h - 1; row >= 0; --row) {
        Uint32* p = PixelRow(s, row);
        for (int col = 0; col < s->w; ++col) {
            const Uint32 a = AlphaOf(p[col], f);
            if (a > 0) {
                // The comparison comes first because the values are unsigned: alpha 30 less 50
                // would wrap around instead of stopping at 0. The result is stored in the surface,
                // so repeated calls add up.
                p[col] = WithAlpha(p[col], f, a > amount ? a - amount : 0);
            }
        }
    }
    UnlockIfNeeded(s);
    return 0;
}

uint32_t GetPixel(SDL_Surface* s, int x, int y)
{
    if (s == nullptr) {
        return 0;
    }
    if (x < 0) {
        Log("x too small in GetPixel!\n");
        return 0;
    }
    if (x >= s->w) {
        Log("x too big in GetPixel!\n");
        return 0;
    }
    // The row is checked as well: a read below the last row would leave the surface.
    if (y < 0 || y >= s->h) {
        Log("y out of range in GetPixel!\n");
        return 0;
    }
    const int bpp = s->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch +
                     static_cast<size_t>(x) * static_cast<size_t>(bpp);
    switch (bpp) {
    case 1:
        return *p;
    case 2: {
        Uint16 v;
        // Copied bytewise, as p is only a byte pointer and need not be aligned for a wider read.
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case 3: {
        const SDL_PixelFormat* f = s->format;
        // A 24-bit pixel has no integer type of its own, so its channels are picked out by byte
        // and packed again. On a little-endian machine a shift of 16 selects byte 2.
        return SDL_MapRGB(s->format, p[f->Rshift / 8], p[f->Gshift / 8], p[f->Bshift / 8]);
    }
    case 4: {
        Uint32 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    default:
        return 0;
    }
}

SDL_Surface* CopySurfacePixels(SDL_Surface* src)
{
    if (src == nullptr) {
        return nullptr;
    }
    const SDL_PixelFormat* f = src->format;
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, f->BitsPerPixel, f->format);
    if (copy == nullptr) {
        return nullptr;
    }
    // Pixels of an indexed surface are only palette indices; without the source's colours the
    // copied indices would show different ones.
    if (f->palette != nullptr && copy->format->palette != nullptr) {
        SDL_SetPaletteColors(copy->format->palette, f->palette->colors, 0, f->palette->ncolors);
    }
    const bool srcLocked = LockIfNeeded(src);
    const bool copyLocked = LockIfNeeded(copy);
    if (srcLocked && copyLocked) {
        // The two surfaces may pad their rows differently. Copying the shorter pitch stays inside
        // both buffers, and each side advances by its own pitch.
        const size_t rowBytes = static_cast<size_t>(src->pitch < copy->pitch ? src->pitch : copy->pitch);
        for (int row = 0; row < src->h; ++row) {
            std::memcpy(static_cast<Uint8*>(copy->pixels) + static_cast<size_t>(row) * copy->pitch,
                        static_cast<const Uint8*>(src->pixels) + static_cast<size_t>(row) * src->pitch,
                        rowBytes);
        }
    }
    if (copyLocked)
        UnlockIfNeeded(copy);
    if (srcLocked)
        UnlockIfNeeded(src);
    // Blending, surface alpha and colour key behave as they did on the original.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(src, &mode);
    SDL_SetSurfaceBlendMode(copy, mode);
    Uint8 alphaMod = SDL_ALPHA_OPAQUE;
    SDL_GetSurfaceAlphaMod(src, &alphaMod);
    SDL_SetSurfaceAlphaMod(copy, alphaMod);
    Uint32 key = 0;
    // SDL_GetColorKey succeeds only when a key is set, so a source without one leaves the copy
    // without one. The raw key value stays valid because both surfaces have the same format.
    if (SDL_GetColorKey(src, &key) == 0) {
        SDL_SetColorKey(copy, SDL_TRUE, key);
    }
    return copy;
}

SDL_Surface* CreateDisplaySurface(int w, int h, bool withAlpha)
{
    if (w <= 0 || h <= 0) {
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, withAlpha ? kAlphaFormat : kDisplayFormat);
    if (s != nullptr) {
        // A surface with alpha blends when drawn, one without is copied.
        SetBlending(s, withAlpha);
    }
    return s;
}

bool IsBlending(SDL_Surface* s)
{
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    // Other SDL modes, such as additive, count as not blending, and so does a null surface.
    return s != nullptr && SDL_GetSurfaceBlendMode(s, &mode) == 0 && mode == SDL_BLENDMODE_BLEND;
}

void SetBlending(SDL_Surface* s, bool blend)
{
    if (s != nullptr) {
        SDL_SetSurfaceBlendMode(s, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
}

SDL_Surface* ConvertToDisplayFormat(SDL_Surface* src)
{
    if (src == nullptr) {
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(src, kDisplayFormat, 0);
    if (converted == nullptr) {
        return nullptr;
    }
    SetBlending(converted, IsBlending(src));
    Uint32 key = 0;
    if (SDL_GetColorKey(src, &key) == 0) {
        // The key names a colour of src; find the same colour in the new layout.
        Uint8 r, g, b, a;
        // Raw key values depend on the pixel layout: magenta is 0xF81F in RGB565 but 0xFF00FF in
        // the display format.
        SDL_GetRGBA(key, src->format, &r, &g, &b, &a);
        SDL_SetColorKey(converted, SDL_TRUE, SDL_MapRGBA(converted->format, r, g, b, a));
    }
    return converted;
}

SDL_Surface* ConvertToAlphaFormat(SDL_Surface* src)
{
    if (src == nullptr) {
        return nullptr;
    }
    const bool blend = IsBlending(src);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(src, kAlphaFormat, 0);
    // Blending is only ever switched on here; when src did not blend, the mode chosen by
    // SDL_ConvertSurfaceFormat stays.
    if (converted != nullptr && blend) {
        SetBlending(converted, true);
    }
    return converted;
}

namespace {

// The part of dst that a blit of srcRect (null = all of src) to (x, y) can
// touch: the source area cut to src, moved to (x, y) and cut to dst's clip.
SDL_Rect BlitArea(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, int x, int y)
{
    SDL_Rect from = srcRect != nullptr ? *srcRect : SDL_Rect{0, 0, src->w, src->h};
    const SDL_Rect whole = {0, 0, src->w, src->h};
    SDL_Rect cut = {0, 0, 0, 0};
    if (!SDL_IntersectRect(&from, &whole, &cut)) {
        return SDL_Rect{0, 0, 0, 0};
    }
    // Whatever was cut from the source's left or top shifts the target by as much. A srcRect
    // starting at x = -5 with w = 20, drawn at x = 10, covers 15 to 30, not 10 to 25.
    SDL_Rect to = {x + (cut.x - from.x), y + (cut.y - from.y), cut.w, cut.h};
    SDL_Rect area = {0, 0, 0, 0};
    if (!SDL_IntersectRect(&to, &dst->clip_rect, &area)) {
        return SDL_Rect{0, 0, 0, 0};
    }
    return area;
}

}  // namespace

int BlitSurface(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect)
{
    if (src == nullptr || dst == nullptr) {
        return SDL_SetError("BlitSurface: passed a null surface");
    }
    Uint8 alphaMod = SDL_ALPHA_OPAQUE;
    SDL_GetSurfaceAlphaMod(src, &alphaMod);
    // Saving is needed only if src blends, dst has alpha to lose, and src can be partly
    // transparent through its own channel or its surface alpha. Other blits go straight to SDL.
    const bool keepDestAlpha = IsBlending(src) && dst->format->Amask != 0 &&
                               dst->format->BytesPerPixel == 4 &&
                               (src->format->Amask != 0 || alphaMod != SDL_ALPHA_OPAQUE);
    SDL_Rect scratch = {0, 0, 0, 0};
    SDL_Rect* at = dstRect != nullptr ? dstRect : &scratch;
    if (!keepDestAlpha) {
        return SDL_BlitSurface(src, const_cast<SDL_Rect*>(srcRect), dst, at);
    }
    // SDL blends the destination's alpha too; put the old values back.
    const SDL_Rect area = BlitArea(src, srcRect, dst, at->x, at->y);
    // This must be worked out before the blit, because SDL overwrites the position in at with the
    // area it drew. One byte per pixel holds the old alpha.
    std::vector<Uint8> saved(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
    const SDL_PixelFormat* f = dst->format;
    const bool locked = LockIfNeeded(dst);
    for (int row = 0; locked && row < area.h; ++row) {
        const Uint32* p = PixelRow(dst, area.y + row) + area.x;
        for (int col = 0; col < area.w; ++col) {
            saved[static_cast<size_t>(row) * area.w + col] = static_cast<Uint8>(AlphaOf(p[col], f));
        }
    }
    // SDL does not blit to a locked surface, so the lock is dropped here and taken again for the
    // restore.
    if (locked)
        UnlockIfNeeded(dst);
    const int result = SDL_BlitSurface(src, const_cast<SDL_Rect*>(srcRect), dst, at);
    if (locked && LockIfNeeded(dst)) {
        for (int row = 0; row < area.h; ++row) {
            Uint32* p = PixelRow(dst, area.y + row) + area.x;
            for (int col = 0; col < area.w; ++col) {
                // Alpha 100 under a source pixel of alpha 128 would have risen to about 178; it
                // goes back to 100 while the blended colour stays.
                p[col] = WithAlpha(p[col], f, saved[static_cast<size_t>(row) * area.w + col]);
            }
        }
        UnlockIfNeeded(dst);
    }
    return result;
}

bool LClip::BuildAlphaMaskFromImage()
{
    // The old mask goes first, so a failure below leaves the clip with no mask rather than an
    // outdated one. It is released, not deleted, because masks can be shared between images.
    if (alphaMask_ != nullptr) {
        alphaMask_->Release();
        alphaMask_ = nullptr;
    }
    SDL_Surface* s = Surface();
    if (!HasSupportedAlphaLayout(s)) {
        return false;
    }
    if (!LockIfNeeded(s)) {
        return false;
    }
    // The mask records the alpha as it is now, so it has to be built before a fade changes the
    // pixels.
    alphaMask_ = new LAlphaMask(s->w, s->h);
    for (int row = 0; row < s->h; ++row) {
        const Uint32* p = PixelRow(s, row);
        uint8_t* m = alphaMask_->bytes.data() + static_cast<size_t>(row) * static_cast<size_t>(s->w);
        for (int col = 0; col < s->w; ++col) {
            m[col] = static_cast<uint8_t>(AlphaOf(p[col], s->format));
        }
    }
    UnlockIfNeeded(s);
    return true;
}

bool LClip::SetAlpha(uint8_t alpha, SDL_Rect* rect, bool markChanged)
{
    if (alphaMask_ == nullptr) {
        Log("SetAlpha() need AlphaMask\n");
        return false;
    }
    SDL_Surface* s = Surface();
    if (!HasSupportedAlphaLayout(s)) {
        return false;
    }
    if (!LockIfNeeded(s)) {
        return false;
    }
    const SDL_Rect r = ResolveRect(rect, s);
    const SDL_PixelFormat* f = s->format;
    // A mask shared from another image could be smaller; never read past it.
    const int rowEnd = r.y + r.h < alphaMask_->height ? r.y + r.h : alphaMask_->height;
    const int colEnd = r.x + r.w < alphaMask_->width ? r.x + r.w : alphaMask_->width;
    for (int row = r.y; row < rowEnd; ++row) {
        Uint32* p = PixelRow(s, row);
        // Mask rows are stepped by the mask's own width, which can differ from the surface's.
        const uint8_t* m = alphaMask_->bytes.data() +
                           static_cast<size_t>(row) * static_cast<size_t>(alphaMask_->width);
        for (int col = r.x; col < colEnd; ++col) {
            if (m[col] != 0) {
                // Scaling the mask rather than the current pixel keeps repeated calls from adding
                // up: mask 200 with alpha 128 gives 100 every time. Pixels whose mask is 0 are
                // left untouched.
                p[col] = WithAlpha(p[col], f, static_cast<Uint32>(m[col] * alpha / 255.0));
            }
        }
    }
    UnlockIfNeeded(s);
    if (markChanged) {
        MarkChanged();
    } else {
        MarkDrawn();
    }
    return true;
}

bool LClip::SetAlphaChannel(uint8_t from, uint8_t to, SDL_Rect* rect)
{
    if (alphaMask_ == nullptr) {
        Log("SetAlphaChannel() need AlphaMask\n");
        return false;
    }
    SDL_Surface* s = Surface();
    if (!HasSupportedAlphaLayout(s)) {
        return false;
    }
    if (!LockIfNeeded(s)) {
        return false;
    }
    const SDL_Rect r = ResolveRect(rect, s);
    const SDL_PixelFormat* f = s->format;
    const int rowEnd = r.y + r.h < alphaMask_->height ? r.y + r.h : alphaMask_->height;
    const int colEnd = r.x + r.w < alphaMask_->width ? r.x + r.w : alphaMask_->width;
    const double width = r.w;
    for (int row = r.y; row < rowEnd; ++row) {
        Uint32* p = PixelRow(s, row);
        const uint8_t* m = alphaMask_->bytes.data() +
                           static_cast<size_t>(row) * static_cast<size_t>(alphaMask_->width);
        for (int col = r.x; col < colEnd; ++col) {
            const int i = col - r.x;
            // The ramp runs across the rectangle and stops one step short of to: from 0 to 255
            // over 100 columns, column 50 gets 127.5 and column 99 gets 252.45. Mask 200 at column
            // 50 gives alpha 100. A zero width never divides, since the loop then has no columns.
            const double ramp = from + i * (static_cast<int>(to) - static_cast<int>(from)) / width;
            p[col] = WithAlpha(p[col], f, static_cast<Uint32>(m[col] * ramp / 255.0));
        }
    }
    UnlockIfNeeded(s);
    return true;
}
