/*
 * Decodes a picture file with stb_image and converts it to a cairo surface with premultiplied
 * alpha. Alpha comes from the mask when that is usable, otherwise from the file itself for TGA
 * names, and is 255 for the rest. An unreadable picture ends the read with null, while a bad mask
 * is reported and then ignored.
 */
#include "PictureReader.h"

#include <cstdio>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
// Third-party single-file library: its own warnings are not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

bool IsTga(const std::string& path)
{
    return path.size() >= 4 &&
           (path.compare(path.size() - 4, 4, ".tga") == 0 || path.compare(path.size() - 4, 4, ".TGA") == 0);
}

}  // namespace

SurfacePtr ReadPicture(const std::string& path, const std::string& maskPath)
{
    int w = 0, h = 0, n = 0;
    // The 4 asks for four bytes per pixel whatever the file holds, which the index arithmetic
    // below relies on.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) {
        std::fprintf(stderr, "assetgen: cannot read %s: %s\n", path.c_str(), stbi_failure_reason());
        return nullptr;
    }
    unsigned char* mask = nullptr;
    if (!maskPath.empty()) {
        int mw = 0, mh = 0, mn = 0;
        mask = stbi_load(maskPath.c_str(), &mw, &mh, &mn, 4);
        if (!mask || mw != w || mh != h) {
            std::fprintf(stderr, "assetgen: mask %s missing or of another size\n", maskPath.c_str());
            // Freeing null is allowed, here and at the end. Resetting mask makes the pixel loop
            // fall back to the other alpha sources.
            stbi_image_free(mask);
            mask = nullptr;
        }
    }
    const bool ownAlpha = IsTga(path);
    SurfacePtr s = NewSurface(w, h);
    cairo_surface_flush(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &pixels[(size_t(y) * w + x) * 4];
            int a = 255;
            if (mask)
                a = mask[(size_t(y) * w + x) * 4 + 2];  // the game reads the blue component
            else if (ownAlpha)
                a = p[3];
            // ARGB32 wants colours already multiplied by alpha: 200 at alpha 128 becomes 200 * 128
            // / 255 = 100.
            const uint32_t r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
            row[x] = (uint32_t(a) << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s.get());
    stbi_image_free(pixels);
    stbi_image_free(mask);
    return s;
}
