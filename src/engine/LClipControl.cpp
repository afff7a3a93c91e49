/*
 * Gives controls their neutral defaults, input slots that take nothing, and a hit test on the
 * shown frame's alpha. Derived controls override the slots and can call AlphaMiss to ignore the
 * pointer over transparent pixels. The test turns a window point into a pixel of the frame, then
 * into one of the strip, and reads that pixel's alpha.
 */
#include "engine/LClipControl.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstring>

LClipControl::LClipControl()
{
    Stop();
}

LClipControl::~LClipControl()
{
    LeaveWindow();
}

void LClipControl::CopyFrom(const LClip& src, bool ownImage)
{
    LClip::CopyFrom(src, ownImage);
    playsClickSound = false;
    alphaHit = false;
    acceptsKeys = false;
    pressed = false;
    Stop();
}

bool LClipControl::OnMouseMove(int, int, bool)
{
    return false;
}

bool LClipControl::OnMouseDown(int, int)
{
    return false;
}

bool LClipControl::OnMouseUp(int, int)
{
    return false;
}

bool LClipControl::OnKey(int, int)
{
    return false;
}

void LClipControl::SetHot(bool) {}

void LClipControl::SetState(int) {}

void LClipControl::SetClickSound(int soundId)
{
    playsClickSound = true;
    clickSound = soundId;
}

bool LClipControl::AlphaMiss(int px, int py) const
{
    SDL_Surface* s = Surface();
    if (s == nullptr) {
        return false;
    }
    // The anchor lies AlignX pixels into the frame: with X 100 and AlignX 10, px 95 gives column
    // 5.
    const int lx = px + AlignX() - TruncCoord(X());
    const int ly = py + AlignY() - TruncCoord(Y());
    if (lx < 0 || lx >= PicW() || ly < 0 || ly >= PicH()) {
        return true;
    }
    const SDL_PixelFormat* f = s->format;
    // Without an alpha channel each pixel of the frame is solid, so the point hits.
    if (f->Amask == 0) {
        return false;
    }
    const int sx = FrameRect().x + lx;
    const int sy = FrameRect().y + ly;
    // A script may show a frame outside the strip; nothing is drawn there.
    if (sx < 0 || sx >= s->w || sy < 0 || sy >= s->h) {
        return true;
    }
    const int bpp = f->BytesPerPixel;
    if (bpp == 3) {
        Log("Error(Unsupported surface format)\n");
        return false;
    }
    if (bpp != 4 && bpp != 1 && bpp != 2) {
        return true;
    }
    // Such a surface's pixels may be read only while it is locked; a failed lock counts as a hit.
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
        return false;
    }
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(sy) * s->pitch +
                     static_cast<size_t>(sx) * static_cast<size_t>(bpp);
    Uint32 pixel = 0;
    if (bpp == 4) {
        std::memcpy(&pixel, p, 4);
    } else {
        // One- and two-byte pixels are read as 16-bit words, as the game always did;
        // a one-byte pixel in the last column must not read past the row.
        Uint16 v = 0;
        std::memcpy(&v, p, bpp == 2 || sx + 1 < s->w ? 2 : 1);
        pixel = v;
    }
    if (SDL_MUSTLOCK(s)) {
        SDL_UnlockSurface(s);
    }
    return (pixel & f->Amask) == 0;
}
