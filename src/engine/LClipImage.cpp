/*
 * Counts the users of one surface; the creator holds the first count, so its Release alone can
 * free it.
 */
#include "engine/LClipImage.h"

LClipImage::LClipImage(SDL_Surface* s, int32_t frames) : frameCount(frames), surface(s) {}

LClipImage::~LClipImage()
{
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
    }
}

LClipImage* LClipImage::AddRef()
{
    ++refCount;
    return this;
}

void LClipImage::Release()
{
    if (--refCount <= 0) {
        delete this;
    }
}
