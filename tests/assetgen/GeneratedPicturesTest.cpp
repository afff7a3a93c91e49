// Walks the clip definition table over the generated data tree (build/_800,
// reached as "../_800/..." from the tests' working folder) and checks that
// every picture decodes the way the game decodes it.

#include "content/ClipTable.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

bool IsTga(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return name.find(".tga") != std::string::npos;
}

// Decodes like the clip loader: the TGA reader for ".tga" names, the general one otherwise.
SDL_Surface* Decode(const char* path)
{
    SDL_RWops* rw = SDL_RWFromFile(path, "rb");
    if (!rw)
        return nullptr;
    SDL_Surface* s = IsTga(path) ? IMG_LoadTGA_RW(rw) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    return s;
}

}  // namespace

TEST(GeneratedPictures, EveryClipFileDecodesWithItsFramesMaskAndAlpha)
{
    int checked = 0;
    for (int id = 0; id < kClipCount; ++id) {
        const ClipDef& def = kClipTable[id];
        if (IsReservedClip(def))
            continue;
        SCOPED_TRACE(std::string("clip ") + std::to_string(id) + " " + def.file);
        SDL_Surface* pic = Decode(def.file);
        ASSERT_NE(pic, nullptr) << IMG_GetError();
        EXPECT_GE(pic->w, def.frames);
        EXPECT_EQ(pic->w % def.frames, 0) << "width " << pic->w << " frames " << def.frames;
        if (IsTga(def.file)) {
            // Real alpha: an alpha channel with both see-through and visible pixels.
            ASSERT_NE(pic->format->Amask, 0u) << "no alpha channel";
            ASSERT_EQ(pic->format->BytesPerPixel, 4);
            bool clear = false, solid = false;
            SDL_LockSurface(pic);
            for (int y = 0; y < pic->h; ++y) {
                const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pic->pixels) +
                                                                    y * pic->pitch);
                for (int x = 0; x < pic->w; ++x) {
                    const Uint32 a = (row[x] & pic->format->Amask) >> pic->format->Ashift;
                    clear = clear || a < 16;
                    solid = solid || a > 64;
                }
            }
            SDL_UnlockSurface(pic);
            EXPECT_TRUE(clear && solid) << "alpha is uniform";
        }
        if (def.maskFile[0] != '\0') {
            SDL_Surface* mask = Decode(def.maskFile);
            ASSERT_NE(mask, nullptr) << def.maskFile << ": " << IMG_GetError();
            EXPECT_EQ(mask->w, pic->w) << def.maskFile;
            EXPECT_EQ(mask->h, pic->h) << def.maskFile;
            SDL_FreeSurface(mask);
        }
        SDL_FreeSurface(pic);
        ++checked;
    }
    EXPECT_EQ(checked, kClipCount - 16);
}

TEST(GeneratedPictures, ScenePicturesFitTheirPlaces)
{
    struct Size {
        int id, w, h;
    };
    // Full-screen pictures, the rainbow arc and the option and message windows.
    const Size sizes[] = {{1, 800, 600},   {8, 800, 600},  {59, 800, 600},  {114, 800, 600},
                          {116, 800, 600}, {92, 400, 500}, {125, 400, 250}, {146, 712, 400}};
    for (const Size& s : sizes) {
        SDL_Surface* pic = Decode(kClipTable[s.id].file);
        ASSERT_NE(pic, nullptr) << kClipTable[s.id].file;
        EXPECT_EQ(pic->w, s.w) << kClipTable[s.id].file;
        EXPECT_EQ(pic->h, s.h) << kClipTable[s.id].file;
        SDL_FreeSurface(pic);
    }
    // The frame pictures together cover the window's edges: the bottom panel
    // reaches the bottom right corner, the top right piece the right edge.
    SDL_Surface* panel = Decode(kClipTable[63].file);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(kClipTable[63].x + panel->w, 800);
    EXPECT_EQ(kClipTable[63].y + panel->h, 600);
    SDL_FreeSurface(panel);
    SDL_Surface* topRight = Decode(kClipTable[65].file);
    ASSERT_NE(topRight, nullptr);
    EXPECT_EQ(kClipTable[65].x + topRight->w, 800);
    SDL_FreeSurface(topRight);
}

TEST(GeneratedPictures, RainbowMaskIsTransparentOutsideTheBand)
{
    // Corners of the arc picture lie outside the band: above the arc at the
    // right, below it at the left.
    SDL_Surface* mask = Decode(kClipTable[146].maskFile);
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->format->BytesPerPixel, 1);
    auto at = [mask](int x, int y) { return static_cast<const Uint8*>(mask->pixels)[y * mask->pitch + x]; };
    auto grey = [mask](Uint8 index) { return mask->format->palette->colors[index].b; };
    EXPECT_EQ(grey(at(mask->w - 1, 0)), 0);
    EXPECT_EQ(grey(at(0, mask->h - 1)), 0);
    // Inside the band (clip x 400: top edge 27, bottom edge 113) it is opaque.
    EXPECT_GT(grey(at(400, 70)), 128);
    SDL_FreeSurface(mask);
}

TEST(GeneratedData, TextResources)
{
    SDL_RWops* rw = SDL_RWFromFile("../_800/links.txt", "rb");
    ASSERT_NE(rw, nullptr);
    char buf[1024] = {};
    const size_t n = SDL_RWread(rw, buf, 1, sizeof(buf) - 1);
    SDL_RWclose(rw);
    std::string text(buf, n);
    int line = 1;
    size_t pos = 0;
    while (line < 5 && (pos = text.find('\n', pos)) != std::string::npos) {
        ++pos;
        ++line;
    }
    ASSERT_EQ(line, 5);
    EXPECT_EQ(text.compare(pos, 32, "https://raintree-arcus.example/\n"), 0);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);

    rw = SDL_RWFromFile("../_800/ver.txt", "rb");
    ASSERT_NE(rw, nullptr);
    const size_t m = SDL_RWread(rw, buf, 1, sizeof(buf) - 1);
    SDL_RWclose(rw);
    EXPECT_EQ(std::string(buf, m), "1.0");
}
