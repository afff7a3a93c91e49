// The image strip of a clip, shared by every clip made from the same file
// and freed when the last of them lets go.
#ifndef ENGINE_LCLIPIMAGE_H
#define ENGINE_LCLIPIMAGE_H

#include <SDL.h>
#include <cstdint>

class LClipImage final {
public:
    LClipImage() = default;
    // Takes ownership of the surface (may be null); reference count 1.
    LClipImage(SDL_Surface* s, int32_t frames);

    LClipImage(const LClipImage&) = delete;
    LClipImage& operator=(const LClipImage&) = delete;

    // Adds a user. Returns this image.
    LClipImage* AddRef();
    // Drops a user; deletes the image (and its surface) when none is left.
    // The pointer must not be used by the caller afterwards.
    void Release();

    int32_t frameCount = 0;          // frames in the strip
    int32_t refCount = 1;            // clips using this image
    SDL_Surface* surface = nullptr;  // owned: the strip in display format

private:
    ~LClipImage();  // only Release deletes
};

#endif  // ENGINE_LCLIPIMAGE_H
