// Opens the game's real frameless video mode on an X display, renders a small
// scene with the engine through the main loop (a root window, a modal child,
// clips that move, animate and blend), photographs the X screen with
// ImageMagick's `import -window root` and checks that the window on the X
// screen shows exactly what the engine drew.
//
//   shell_screencheck OUTDIR
//
// Writes OUTDIR/expected.bmp (the engine's screen surface) and
// OUTDIR/screen.png (the X screen). Exit status 0 when every pixel matches.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <memory>
#include <vector>

#include "engine/WindowStack.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "engine/SurfaceUtils.h"
#include "app/MainLoop.h"
#include "app/SdlShellServices.h"
#include "app/VideoInfo.h"
#include "platform/Processes.h"

namespace {

const int kWindowX = 64;  // desktop position of the frameless window
const int kWindowY = 48;
const int kFramesToRun = 12;

// A root window that counts its frames so the check knows when to look.
class SceneWindow : public LEngine {
public:
    SceneWindow() : LEngine(TheMainLoop().State().screen, 0, 0, 800, 600, false) {}
    void OnTimer(int elapsedMs, int frameMs) override
    {
        LEngine::OnTimer(elapsedMs, frameMs);
        ++frames;
    }
    int frames = 0;
};

// Nothing follows the scene window: the check ends the loop itself.
class SingleWindow : public ShellWindowSequence {
public:
    explicit SingleWindow(LEngine* window) : window_(window) {}
    bool Next(WindowStack&) override { return false; }
    std::vector<LEngine*> ShellWindows() override { return {window_}; }

private:
    LEngine* window_;
};

SDL_Surface* NewSurface(int w, int h, bool alpha)
{
    return CreateDisplaySurface(w, h, alpha);
}

void Fill(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255)
{
    SDL_Rect rect = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                     static_cast<Uint16>(h)};
    SDL_FillRect(s, &rect, SDL_MapRGBA(s->format, r, g, b, a));
}

// A clip of `frames` frames of w x h, frame i filled with colours[i].
std::unique_ptr<LClip> MakeClip(int w, int h, const std::vector<Uint32>& colours, bool alpha, double x,
                                double y, int z)
{
    int frames = static_cast<int>(colours.size());
    SDL_Surface* strip = NewSurface(w * frames, h, alpha);
    for (int i = 0; i < frames; ++i) {
        Uint32 c = colours[i];
        Fill(strip, i * w, 0, w, h, (c >> 16) & 255, (c >> 8) & 255, c & 255, alpha ? 160 : 255);
        // A darker inner square makes misplacement by a pixel visible.
        Fill(strip, i * w + w / 4, h / 4, w / 2, h / 2, ((c >> 16) & 255) / 2, ((c >> 8) & 255) / 2,
             (c & 255) / 2, 255);
    }
    auto clip = std::make_unique<LClip>();
    clip->SetImageSurface(strip, frames);
    clip->SetPos(x, y);
    clip->SetDepth(z);
    return clip;
}

void PaintBackground(SDL_Surface* s, int w, int h, int hue)
{
    for (int y = 0; y < h; ++y) {
        Fill(s, 0, y, w, 1, static_cast<Uint8>(y * 255 / h), static_cast<Uint8>(hue),
             static_cast<Uint8>(255 - y * 255 / h));
    }
    for (int x = 0; x < w; x += 50) {
        Fill(s, x, 0, 1, h, 255, 255, 255);
    }
}

// The window's surface reaches the X server when it is updated (SDL waits
// for the server there); pump a few times so that the window manager's and
// the server's own events are through too.
void SettleDisplay()
{
    for (int i = 0; i < 5; ++i) {
        SDL_PumpEvents();
        SDL_Delay(20);
    }
}

Uint32 RgbAt(SDL_Surface* s, int x, int y)
{
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 value = 0;
    switch (s->format->BytesPerPixel) {
    case 4:
        value = *reinterpret_cast<const Uint32*>(p);
        break;
    case 3:
        value = SDL_BYTEORDER == SDL_LIL_ENDIAN ? (p[0] | p[1] << 8 | p[2] << 16)
                                                : (p[2] | p[1] << 8 | p[0] << 16);
        break;
    case 2:
        value = *reinterpret_cast<const Uint16*>(p);
        break;
    default:
        value = *p;
        break;
    }
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: shell_screencheck OUTDIR\n");
        return 2;
    }
    const std::string outDir = argv[1];
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        printf("Unable to initialize SDL: %s\n", SDL_GetError());
        return 1;
    }
    SdlShellServices::PrepareFramebuffer();
    LogVideoInfo(std::cerr);

    ShellState& shell = TheMainLoop().State();
    shell.fullScreen = false;
    shell.windowX = kWindowX;
    shell.windowY = kWindowY;
    SetVideoMode();
    LogVideoInfo(std::cerr);

    SceneWindow* root = new SceneWindow();
    PaintBackground(root->Background(), root->Width(), root->Height(), 40);
    root->AdoptClip(MakeClip(120, 80, {0xE03030}, false, 40, 60, 10));
    LClip* blink = root->AdoptClip(MakeClip(60, 60, {0x30E030, 0x3030E0, 0xE0E030}, false, 300, 100, 5));
    blink->SetPeriod(40);
    root->AdoptClip(MakeClip(200, 60, {0xFFFFFF}, true, 250, 120, 0));  // blends over blink
    LClip* mover = root->AdoptClip(MakeClip(50, 50, {0xFF8000}, false, 20, 400, 1));
    mover->MoveTo(Waypoint(700, 500, 0.01), true, -999999);
    MainLoop& loop = TheMainLoop();
    root->Attach(loop.Windows());

    LEngine* child = new LEngine(nullptr, 480, 300, 240, 180, false);
    PaintBackground(child->Background(), child->Width(), child->Height(), 200);
    LClip* inner = child->AdoptClip(MakeClip(40, 40, {0x00FFFF, 0xFF00FF}, false, 20, 20, 0));
    inner->SetPeriod(40);
    inner->MoveTo(Waypoint(180, 120, 0.02), true, -999999);
    child->Attach(loop.Windows());

    SingleWindow sequence(root);
    loop.SetWindowSequence(&sequence);
    loop.StartClock();
    while (root->frames < kFramesToRun && loop.RunPass()) {
    }
    SettleDisplay();

    const std::string expectedPath = outDir + "/expected.bmp";
    const std::string shotPath = outDir + "/screen.png";
    SDL_SaveBMP(TheMainLoop().State().screen, expectedPath.c_str());
    int status = RunAndWait({"import", "-window", "root", shotPath});
    if (status != 0) {
        printf("import failed with status %d\n", status);
        return 1;
    }
    SDL_Surface* shot = IMG_Load(shotPath.c_str());
    if (shot == nullptr) {
        printf("cannot read %s: %s\n", shotPath.c_str(), IMG_GetError());
        return 1;
    }
    SDL_Surface* screen = TheMainLoop().State().screen;
    if (shot->w < kWindowX + screen->w || shot->h < kWindowY + screen->h) {
        printf("X screen %dx%d too small\n", shot->w, shot->h);
        return 1;
    }
    long mismatches = 0;
    std::vector<Uint32> seen;
    for (int y = 0; y < screen->h; ++y) {
        for (int x = 0; x < screen->w; ++x) {
            Uint32 drawn = RgbAt(screen, x, y);
            Uint32 shown = RgbAt(shot, kWindowX + x, kWindowY + y);
            if (drawn != shown) {
                if (mismatches < 5) {
                    printf("pixel (%d, %d): engine %06X, X screen %06X\n", x, y, drawn, shown);
                }
                ++mismatches;
            }
        }
    }
    // The scene must really hold the clips: check a few known spots.
    const struct {
        int x, y;
        Uint32 rgb;
    } spots[] = {
        {40 + 5, 60 + 5, 0xE03030},    // the red clip's border
        {40 + 60, 60 + 40, 0x701818},  // its darker centre
    };
    for (const auto& spot : spots) {
        if (RgbAt(screen, spot.x, spot.y) != spot.rgb) {
            printf("engine pixel (%d, %d) is %06X, expected %06X\n", spot.x, spot.y,
                   RgbAt(screen, spot.x, spot.y), spot.rgb);
            ++mismatches;
        }
    }
    printf("frames %d, window at (%d, %d), %ld of %d pixels differ\n", root->frames, kWindowX, kWindowY,
           mismatches, screen->w * screen->h);
    SDL_FreeSurface(shot);
    child->Close(0, 0);
    delete child;
    delete root;
    SDL_Quit();
    return mismatches == 0 ? 0 : 1;
}
