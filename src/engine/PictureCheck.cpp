#include "engine/PictureCheck.h"

#include <cstring>

bool GifIsSafeToDecode(const unsigned char* data, size_t length)
{
    // Header: "GIF87a" or "GIF89a", then the 7-byte screen descriptor.
    if (length < 13 || std::memcmp(data, "GIF", 3) != 0 ||
        (std::memcmp(data + 3, "87a", 3) != 0 && std::memcmp(data + 3, "89a", 3) != 0)) {
        return true;
    }
    size_t p = 13;
    const auto have = [&](size_t n) { return length - p >= n; };  // p never passes length
    const unsigned char screenFlags = data[10];
    if (screenFlags & 0x80) {
        const size_t colours = size_t(2) << (screenFlags & 7);
        if (!have(3 * colours)) {
            return true;  // the reader stops at the short colour table
        }
        p += 3 * colours;
    }
    // The blocks up to the first image, walked as the reader walks them:
    // bytes other than '!', ',' and ';' are skipped one by one.
    for (;;) {
        if (!have(1)) {
            return true;
        }
        const unsigned char c = data[p++];
        if (c == ';') {
            return true;  // no image: the reader fails
        }
        if (c == '!') {
            if (!have(1)) {
                return true;
            }
            ++p;  // the extension's label
            // Data blocks up to an empty one. The reader keeps asking for the
            // next block after a failed read, so a file that ends here, or
            // inside a block, would never let it go.
            for (;;) {
                if (!have(1)) {
                    return false;
                }
                const size_t count = data[p++];
                if (count == 0) {
                    break;
                }
                if (!have(count)) {
                    return false;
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
            return true;
        }
        const int width = data[p + 4] | (data[p + 5] << 8);
        const int height = data[p + 6] | (data[p + 7] << 8);
        return width <= kMaxPictureSide && height <= kMaxPictureSide;
    }
}
