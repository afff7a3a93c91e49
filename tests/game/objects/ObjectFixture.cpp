/*
 * Draws small bitmaps in memory, saves them to a scratch folder and points copied clip table rows
 * at them, so object tests run on pictures with known pixels. Install does this once and hands the
 * table to the clip library; Window calls it first, then builds one engine on the same screen. The
 * surface, table and file names live in namespace-level variables because they must outlast the
 * individual tests. The pixel readers at the end let tests compare what was drawn with these known
 * colours.
 */
#include "ObjectFixture.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "TestKit.h"
#include "engine/ClipLib.h"
#include "content/ClipTable.h"
#include "engine/LEngine.h"
#include "game/objects/RainCurves.h"

namespace objfix {
namespace {

bool gInstalled = false;
SDL_Surface* gScreen = nullptr;
ClipDef gTable[kClipCount];
std::string gDir;
std::string gNames[16];
int gNameCount = 0;

// Table rows hold bare char pointers, so the strings need a home that never moves. A fixed array
// gives that, where a growing vector could relocate short strings. It has 16 slots and Install
// uses 13, so count again before adding pictures.
const char* Keep(const std::string& s)
{
    gNames[gNameCount] = s;
    return gNames[gNameCount++].c_str();
}

SDL_Surface* NewRgb(int w, int h)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

// The pitch is in bytes, so the row is found on a byte pointer before the cast to 32-bit pixels.
// There is no clipping: x and y must lie inside the surface.
void Put(SDL_Surface* s, int x, int y, Uint8 r, Uint8 g, Uint8 b)
{
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    row[x] = SDL_MapRGB(s->format, r, g, b);
}

void Fill(SDL_Surface* s, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
}

// Takes ownership: the surface is freed here and the caller must not touch it afterwards.
std::string Save(SDL_Surface* s, const char* name)
{
    const std::string path = gDir + "/" + name;
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

// A grey mask of w × h, all one value.
std::string SaveMask(int w, int h, Uint8 v, const char* name)
{
    SDL_Surface* m = NewRgb(w, h);
    Fill(m, v, v, v);
    return Save(m, name);
}

void SetRow(int id, const char* file, const char* mask)
{
    gTable[id].file = file;
    gTable[id].maskFile = mask;
}

}  // namespace

// At x = 5 the curves give B = 0 and A = 124, so y = 0 to 123 yields 200 and y = 124 yields 0.
int ArcMaskAt(int x, int y)
{
    // The arc's rectangles run from the top edge down to, not including, the
    // bottom edge; the picture's band does the same.
    return (y >= RainCurveB(x) && y < RainCurveA(x)) ? 200 : 0;
}

void Install()
{
    if (gInstalled)
        return;
    gInstalled = true;
    gScreen = testkit::OpenScreen();

    // The pictures stay until the program ends (the clip library reads them).
    static testkit::ScratchDir scratch("/tmp", "objects");
    gDir = scratch.Path();

    // Start from the real table so that rows not replaced below keep their own values.
    std::memcpy(gTable, kClipTable, sizeof gTable);

    SDL_Surface* balls = NewRgb(84 * 8, 8);
    // The red value is the frame number, so a test can tell from one pixel which frame was drawn.
    for (int f = 0; f < 84; ++f) {
        SDL_Rect r = {static_cast<Sint16>(f * 8), 0, 8, 8};
        SDL_FillRect(balls, &r, SDL_MapRGB(balls->format, static_cast<Uint8>(f), 200, 0));
    }
    SetRow(141, Keep(Save(balls, "balls.bmp")), Keep(SaveMask(84 * 8, 8, 255, "balls_mask.bmp")));

    SDL_Surface* arc = NewRgb(712, 400);
    Fill(arc, 0, 0, 255);
    SDL_Surface* arcMask = NewRgb(712, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 712; ++x) {
            const Uint8 v = static_cast<Uint8>(ArcMaskAt(x, y));
            Put(arcMask, x, y, v, v, v);
        }
    SetRow(146, Keep(Save(arc, "arc.bmp")), Keep(Save(arcMask, "arc_mask.bmp")));

    const char* arrowMask = Keep(SaveMask(40, 16, 255, "arrow_mask.bmp"));
    for (int id = 209; id <= 212; ++id) {
        SDL_Surface* a = NewRgb(40, 16);
        Fill(a, 255, 255, 0);
        const std::string name = "arrow" + std::to_string(id) + ".bmp";
        SetRow(id, Keep(Save(a, name.c_str())), arrowMask);
    }

    // Font: 95 glyphs of 5 px with 1 px separators; row 0 is the marker row
    // (separator magenta, glyph runs green), rows 1–11 hold white glyphs.
    const int fw = 1 + 95 * 6;
    // The width is 571: glyph g starts at 1 + 6g, so glyph 0 covers x = 1 to 5 and glyph 94 covers
    // 565 to 569, with the last separator at 570.
    SDL_Surface* font = NewRgb(fw, 12);
    SDL_Surface* fontMask = NewRgb(fw, 12);
    Fill(font, 255, 0, 255);
    Fill(fontMask, 0, 0, 0);
    for (int x = 0; x < fw; ++x)
        Put(fontMask, x, 0, 255, 255, 255);
    for (int g = 0; g < 95; ++g) {
        const int x0 = 1 + g * 6;
        for (int x = x0; x < x0 + 5; ++x) {
            Put(font, x, 0, 0, 255, 0);
            if (g == 0)
                continue;  // the blank draws nothing
            for (int y = 1; y < 12; ++y) {
                Put(font, x, y, 255, 255, 255);
                Put(fontMask, x, y, 255, 255, 255);
            }
        }
    }
    SetRow(213, Keep(Save(font, "font.bmp")), Keep(Save(fontMask, "font_mask.bmp")));

    SDL_Surface* bubble = NewRgb(300, 120);
    Fill(bubble, 0, 0, 80);
    SetRow(214, Keep(Save(bubble, "bubble.bmp")), Keep(SaveMask(300, 120, 255, "bubble_mask.bmp")));

    // Done last, once the rows name files that have been written.
    ClipLib::UseTable(ClipTableView{gTable, kClipCount, kClipFocusRing});
}

SDL_Surface* Screen()
{
    return gScreen;
}

LEngine* Window()
{
    // Must come before the static below, whose constructor needs gScreen; that is null until
    // Install has run.
    Install();
    static LEngine* window = new LEngine(gScreen, 0, 0, 800, 600, false);
    return window;
}

int AlphaAt(SDL_Surface* s, int x, int y)
{
    const Uint32 p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    Uint8 r, g, b, a;
    // SDL reports 255 for a surface without an alpha channel, so this only tells something about
    // surfaces that have one.
    SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
    return a;
}

void RgbAt(SDL_Surface* s, int x, int y, int& r, int& g, int& b)
{
    const Uint32 p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    Uint8 cr, cg, cb;
    SDL_GetRGB(p, s->format, &cr, &cg, &cb);
    r = cr;
    g = cg;
    b = cb;
}

}  // namespace objfix
