#include "engine/PictureCheck.h"

#include <SDL_image.h>

#include <cstring>
#include <vector>

GifWalk WalkGifToFirstImage(const unsigned char* data, size_t length, int& width, int& height)
{
    // Header: "GIF87a" or "GIF89a", then the 7-byte screen descriptor.
    if (length < 13 || std::memcmp(data, "GIF", 3) != 0 ||
        (std::memcmp(data + 3, "87a", 3) != 0 && std::memcmp(data + 3, "89a", 3) != 0)) {
        return GifWalk::kNotGif;
    }
    size_t p = 13;
    const auto have = [&](size_t n) { return length - p >= n; };  // p never passes length
    const unsigned char screenFlags = data[10];
    if (screenFlags & 0x80) {
        const size_t colours = size_t(2) << (screenFlags & 7);
        if (!have(3 * colours)) {
            return GifWalk::kNoImage;  // the reader stops at the short colour table
        }
        p += 3 * colours;
    }
    // The blocks up to the first image, walked as the reader walks them:
    // bytes other than '!', ',' and ';' are skipped one by one.
    for (;;) {
        if (!have(1)) {
            return GifWalk::kNoImage;
        }
        const unsigned char c = data[p++];
        if (c == ';') {
            return GifWalk::kNoImage;  // the trailer before any image
        }
        if (c == '!') {
            if (!have(1)) {
                return GifWalk::kNoImage;
            }
            const unsigned char label = data[p++];
            // Data blocks up to an empty one (a graphic control extension's
            // first block is read whatever its length, even an empty one).
            // The reader keeps asking for the next block after a failed read,
            // so a file that ends here, or inside a block, never lets it go.
            if (label == 0xF9) {
                if (!have(1)) {
                    return GifWalk::kHangs;
                }
                const size_t count = data[p++];
                if (!have(count)) {
                    return GifWalk::kHangs;
                }
                p += count;
            }
            for (;;) {
                if (!have(1)) {
                    return GifWalk::kHangs;
                }
                const size_t count = data[p++];
                if (count == 0) {
                    break;
                }
                if (!have(count)) {
                    return GifWalk::kHangs;
                }
                p += count;
            }
            continue;
        }
        if (c != ',') {
            continue;
        }
        // Image descriptor: left, top, width, height (little-endian), flags.
        if (!have(9)) {
            return GifWalk::kNoImage;
        }
        width = data[p + 4] | (data[p + 5] << 8);
        height = data[p + 6] | (data[p + 7] << 8);
        return GifWalk::kImage;
    }
}

bool GifIsSafeToDecode(const unsigned char* data, size_t length)
{
    int width = 0;
    int height = 0;
    switch (WalkGifToFirstImage(data, length, width, height)) {
    case GifWalk::kHangs:
        return false;
    case GifWalk::kImage:
        return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide;
    default:
        return true;
    }
}

SDL_Surface* DecodeOpaquePicture(const unsigned char* data, int length)
{
    if (data == nullptr || length <= 0) {
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, length);
    if (rw == nullptr) {
        return nullptr;
    }
    SDL_Surface* picture = nullptr;
    if (IMG_isJPG(rw)) {
        picture = IMG_LoadJPG_RW(rw);
    } else if (IMG_isGIF(rw)) {
        // The GIF reader reads on past the end of damaged data and waits for
        // an empty data block that never comes; zero bytes after the data
        // give it one, so it stops. The check sees what the reader will see.
        std::vector<unsigned char> padded(data, data + length);
        padded.resize(padded.size() + kGifPadding, 0);
        if (GifIsSafeToDecode(padded.data(), padded.size())) {
            SDL_RWops* paddedRw = SDL_RWFromConstMem(padded.data(), static_cast<int>(padded.size()));
            if (paddedRw != nullptr) {
                picture = IMG_LoadGIF_RW(paddedRw);
                SDL_RWclose(paddedRw);
            }
        }
    } else if (IMG_isBMP(rw)) {
        picture = IMG_LoadBMP_RW(rw);
    }
    SDL_RWclose(rw);
    return picture;
}
