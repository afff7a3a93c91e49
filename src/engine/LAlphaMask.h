// A copy of the alpha values a clip's image was loaded with, shared between
// clips like the image itself. Fades scale these values back into the image.
#ifndef ENGINE_LALPHAMASK_H
#define ENGINE_LALPHAMASK_H

#include <cstdint>
#include <vector>

class LAlphaMask final {
public:
    // A mask of width × height bytes, all 0; reference count 1.
    LAlphaMask(int width, int height);

    LAlphaMask(const LAlphaMask&) = delete;
    LAlphaMask& operator=(const LAlphaMask&) = delete;

    LAlphaMask* AddRef();
    // Drops a user; deletes the mask when none is left.
    void Release();

    int32_t refCount = 1;
    int32_t width = 0;           // strip width in pixels (bytes per row)
    int32_t height = 0;          // strip height in rows
    std::vector<uint8_t> bytes;  // one byte per pixel, rows without gaps

private:
    ~LAlphaMask() = default;
};

#endif  // ENGINE_LALPHAMASK_H
