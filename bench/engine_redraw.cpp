// Per-frame CPU cost of the engine window: tick + CollectDirty (which
// renders) for the incremental dirty-rectangle redraw and for a full redraw
// of the same scene, in one run. Scene: a root window over an 800×600
// background with 300 clips of 20×20 with per-pixel alpha; 30 of them move
// and 30 animate every tick.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "TestKit.h"
#include "engine/SurfaceUtils.h"
#include "engine/EngineConstants.h"
#include "engine/LEngine.h"
#include "engine/WindowStack.h"

namespace {

constexpr int kClips = 300;
constexpr int kMoving = 30;
constexpr int kAnimating = 30;
constexpr int kClipSize = 20;
constexpr int kFrames = 4;
// Each run first plays these frames without counting them, so a run makes 1050 frames and reports
// on the last 1000.
constexpr int kWarmupFrames = 50;
constexpr int kMeasuredFrames = 1000;
constexpr int kRounds = 7;

// Counts CPU time of the whole process, so time spent waiting or given to other programs does not
// enter the result.
double CpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// Draws one soft disc per animation frame, side by side in an 80x20 strip, and returns a converted
// copy; the raw surface is freed here.
SDL_Surface* MakeAlphaStrip(uint32_t seed)
{
    SDL_Surface* raw = SDL_CreateRGBSurface(SDL_SWSURFACE, kClipSize * kFrames, kClipSize, 32, 0x00FF0000u,
                                            0x0000FF00u, 0x000000FFu, 0xFF000000u);
    for (int y = 0; y < raw->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(raw->pixels) + y * raw->pitch);
        for (int x = 0; x < raw->w; ++x) {
            // The modulo restarts the disc in every frame: column 25 lies in the second frame and
            // gives 5 - 10 = -5 from its centre.
            const int lx = x % kClipSize - kClipSize / 2;
            const int ly = y - kClipSize / 2;
            const int d2 = lx * lx + ly * ly;
            // Opaque at the centre (d2 = 0 gives 255) and fading outwards: d2 = 98 gives 59, and
            // from 100 on the pixel is fully transparent. The cut-off also keeps the subtraction
            // from going below zero.
            const Uint32 a = d2 >= 100 ? 0u : static_cast<Uint32>(255 - d2 * 2);
            // Red depends on the column in the whole strip, so the same spot differs by 60 (modulo
            // 256) from one frame to the next and an animation step really changes pixels. The
            // masks keep each channel out of its neighbour's bits.
            row[x] = (a << 24) | ((seed * 40u + static_cast<Uint32>(x) * 3u) & 0xFFu) << 16 |
                     ((static_cast<Uint32>(y) * 9u) & 0xFFu) << 8 | (seed & 0xFFu);
        }
    }
    SDL_Surface* converted = ConvertToAlphaFormat(raw);
    SDL_FreeSurface(raw);
    return converted;
}

struct Result {
    double msPerFrame;
    double rectsPerFrame;
};

// Orders by time alone and returns the middle run whole, so its rectangle count belongs to the
// same run as its time. The list must not be empty.
Result Median(std::vector<Result> runs)
{
    std::sort(runs.begin(), runs.end(),
              [](const Result& a, const Result& b) { return a.msPerFrame < b.msPerFrame; });
    return runs[runs.size() / 2];
}

// Builds the scene in a fresh root window and runs it in the given render mode.
Result Run(SDL_Surface* screen, int renderMode)
{
    // The fixed seed gives every run the same starting positions and depths, so both render modes
    // work on the same scene.
    std::mt19937 rng(12345);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    WindowStack windows;
    auto root = std::make_unique<LEngine>(screen, 0, 0, kWindowWidth, kWindowHeight, false);
    root->Attach(windows);
    root->SetRenderMode(renderMode);
    for (int y = 0; y < kWindowHeight; y += 25) {
        for (int x = 0; x < kWindowWidth; x += 25) {
            SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), 25, 25};
            // Colours vary by tile; the cast wraps, so x = 275 gives red 19.
            SDL_FillRect(
                root->Background(), &r,
                SDL_MapRGB(root->Background()->format, static_cast<Uint8>(x), static_cast<Uint8>(y), 90));
        }
    }
    // These pointers do not own the clips: the root window adopts them, so the list is usable only
    // until root is reset.
    std::vector<LClip*> moving;
    for (int i = 0; i < kClips; ++i) {
        LClip* c = root->AdoptClip(std::make_unique<LClip>());
        c->SetImageSurface(MakeAlphaStrip(static_cast<uint32_t>(i)), kFrames);
        c->SetPos(pick(0, kWindowWidth - kClipSize), pick(0, kWindowHeight - kClipSize));
        c->SetDepth(pick(-10, 10));
        // The first 30 clips animate and the last 30 (270 to 299) move, so no clip does both and
        // 240 stay still.
        if (i < kAnimating) {
            c->Play(CLIP_PLAY_FORWARD);
            c->SetPeriod(kFrameMs);  // a new frame every tick
        } else {
            c->Stop();
        }
        if (i >= kClips - kMoving)
            moving.push_back(c);
    }

    Result result = {0.0, 0.0};
    double rects = 0.0;
    double start = 0.0;
    for (int frame = 0; frame < kWarmupFrames + kMeasuredFrames; ++frame) {
        if (frame == kWarmupFrames) {
            // Clock and rectangle count restart together before this frame's work, so both cover
            // the same 1000 frames.
            start = CpuSeconds();
            rects = 0.0;
        }
        for (LClip* c : moving) {
            // A clip gets a new target only once it has arrived, which keeps all 30 moving
            // throughout the run.
            if (!c->IsMoving()) {
                c->MoveTo(
                    Waypoint(pick(0, kWindowWidth - kClipSize), pick(0, kWindowHeight - kClipSize), 0.004),
                    true, kKeepDepth);
            }
        }
        root->Tick(kFrameMs, kFrameMs);
        int clipCount = 0;
        rects += static_cast<double>(windows.CollectDirty(clipCount).size());
        // Nothing here presents the rectangles, so the list is emptied by hand before the next
        // frame.
        windows.DirtyRects().clear();
    }
    const double elapsed = CpuSeconds() - start;
    result.msPerFrame = elapsed * 1000.0 / kMeasuredFrames;
    result.rectsPerFrame = rects / kMeasuredFrames;
    // The scene is torn down after the elapsed time was taken, so this cost is not measured.
    root.reset();
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    // "incremental" or "full" runs only that mode (for profiling).
    const char* only = argc > 1 ? argv[1] : "";
    SDL_Surface* screen = testkit::OpenScreen();
    if (screen == nullptr) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return 1;
    }
    std::printf("engine_redraw: %d clips of %dx%d with per-pixel alpha, %d moving, %d animating; "
                "%d rounds of %d frames per mode, medians\n",
                kClips, kClipSize, kClipSize, kMoving, kAnimating, kRounds, kMeasuredFrames);
    if (std::strcmp(only, "incremental") == 0 || std::strcmp(only, "full") == 0) {
        // Only the two exact words get here, so the first letter is enough to tell them apart.
        const bool full = only[0] == 'f';
        const Result r = Run(screen, full ? LEngine::kRenderFull : LEngine::kRenderDirty);
        std::printf("%s: %.3f ms CPU per frame\n", only, r.msPerFrame);
        SDL_Quit();
        return 0;
    }
    // The two modes take turns, and the median of the rounds is reported, so
    // that a busy machine disturbs both alike.
    std::vector<Result> incrementalRuns;
    std::vector<Result> fullRuns;
    for (int round = 0; round < kRounds; ++round) {
        incrementalRuns.push_back(Run(screen, LEngine::kRenderDirty));
        fullRuns.push_back(Run(screen, LEngine::kRenderFull));
    }
    // Each mode's median is picked separately, so the two may come from different rounds.
    const Result incremental = Median(incrementalRuns);
    const Result full = Median(fullRuns);
    std::printf("incremental: %.3f ms CPU per frame (tick + CollectDirty + render), %.1f dirty rectangles\n",
                incremental.msPerFrame, incremental.rectsPerFrame);
    std::printf("full redraw: %.3f ms CPU per frame (tick + CollectDirty + render)\n", full.msPerFrame);
    const double ratio = incremental.msPerFrame / full.msPerFrame;
    std::printf("ratio incremental / full = %.3f (target <= 0.25): %s\n", ratio,
                ratio <= 0.25 ? "met" : "NOT met");
    SDL_Quit();
    // A missed target is only printed; the exit code stays 0.
    return 0;
}
