// Frame cost of the real game: GMainWindow and its Game headless (dummy
// video and audio drivers) in the demonstration for 10 simulated minutes of
// 20 ms frames. For every frame it measures the CPU time of one pass of the
// main loop's frame (tick + the music player's update + CollectDirty with
// rendering + presentation of the changed rectangles) and, on the same frame
// right after it, the CPU time of a full redraw of the whole screen with its
// presentation. Prints mean, median, 99th percentile and maximum of both,
// the ratio of the means and the 99th percentile as a share of the 20 ms
// budget, with the targets.
//
// The settings are the game's defaults (full screen: the 800 x 600 picture
// in 32 bits, scaled to the desktop), except that music is off and the help
// page does not open; the
// data comes from data.dat. CPU time is the main thread's own
// (CLOCK_THREAD_CPUTIME_ID), so the mixer's thread is not counted.
//
// Usage: bench_frame_cost [simulated minutes, default 10] [window] 2>/dev/null
// (the game's log goes to standard error). With "window" the game switches to
// the frameless window after start-up, as F4 does; on a real display
// (SDL_VIDEODRIVER=x11 under an X server) the window has the scale chosen
// from the desktop or RAINTREE_SCALE, and the figures include presenting the
// changed areas in it.
//
// Then it ends the demonstration, plays on to the player's turn of a new
// game and times frames in which the game and the settings are saved, as
// they are while a game is played (on the save queue's thread), against
// frames without, and the same saves written at once as at close: wall
// time, as a save waits for the disk.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "app/MainLoop.h"
#include "engine/LEngine.h"
#include "game/Game.h"
#include "resources/SaveQueue.h"
#include "soak/HeadlessDemo.h"
#include "windows/GMainWindow.h"
#include "windows/Globals.h"

namespace {

const int kWarmupFrames = 250;  // the demonstration's first level is dealt

double ThreadCpuUs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1.0e6 + t.tv_nsec / 1.0e3;
}

struct Stats {
    double mean, median, p99, max;
};

Stats Summarise(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v)
        sum += x;
    Stats s;
    s.mean = sum / v.size();
    s.median = v[v.size() / 2];
    s.p99 = v[std::min(v.size() - 1, static_cast<size_t>(v.size() * 0.99))];
    s.max = v.back();
    return s;
}

double WallUs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1.0e6 + t.tv_nsec / 1.0e3;
}

const int kSaveFrames = 200;

// Ends the demonstration as a mouse press does, closes the level map it
// opens and lets the new game deal its first level. True in the player's turn.
bool ReachPlayerTurn(HeadlessDemo& demo)
{
    GMainWindow* window = demo.Window();
    if (window->game == nullptr)
        return false;
    window->game->OnLeftDown(400, 300);
    for (int i = 0; i < 6000; ++i) {
        demo.CloseChildWindows();
        demo.Frame();
        Game* game = window->game.get();
        if (game != nullptr && !game->IsDemo() && game->State() == GameState::PLAYER_TURN)
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
    const long frames = static_cast<long>(minutes * 60000.0 / kFrameMs);
    if (frames <= 0) {
        std::fprintf(stderr, "usage: bench_frame_cost [simulated minutes]\n");
        return 1;
    }
    HeadlessDemo demo;
    std::string error;
    if (!demo.Start(RAINTREE_RUN_DIR, true, error)) {
        std::fprintf(stderr, "cannot start the game: %s\n", error.c_str());
        return 1;
    }
    const bool windowed = argc > 2 && std::strcmp(argv[2], "window") == 0;
    if (windowed) {
        TheMainLoop().SetFullScreen(false);
        LEngine* root = TheMainLoop().Windows().Top()->Root();
        root->SetTarget(TheMainLoop().State().screen);  // the new mode's surface, as the loop does
        TheMainLoop().State().needFullRedraw = false;
        demo.FullRedrawFrame();
    }
    // The game first runs to a stable state; then the demonstration deals
    // its first level.
    for (int i = 0; i < 3000 && !demo.DemoRunning(); ++i) {
        demo.Frame();
    }
    for (int i = 0; i < kWarmupFrames; ++i) {
        demo.Frame();
    }
    if (!demo.DemoRunning()) {
        std::fprintf(stderr, "the demonstration did not start\n");
        return 1;
    }

    std::vector<double> frameUs, fullUs;
    frameUs.reserve(frames);
    fullUs.reserve(frames);
    double clipSum = 0;
    for (long i = 0; i < frames; ++i) {
        const double t0 = ThreadCpuUs();
        clipSum += demo.Frame();
        const double t1 = ThreadCpuUs();
        demo.FullRedrawFrame();
        const double t2 = ThreadCpuUs();
        frameUs.push_back(t1 - t0);
        fullUs.push_back(t2 - t1);
    }
    const bool stillDemo = demo.DemoRunning();
    const SDL_Surface* screen = TheMainLoop().State().screen;
    const int depth = screen != nullptr ? screen->format->BitsPerPixel : 0;

    // A frame in which the game is saved while played, as the main window
    // does it (the game, then the settings), against the frames around it:
    // wall time, since the save waits for the disk.
    std::vector<double> plainWallUs, saveWallUs, saveCpuUs, syncWallUs;
    const bool playing = ReachPlayerTurn(demo);
    if (playing) {
        Game* game = demo.Window()->game.get();
        for (int i = 0; i < kSaveFrames; ++i) {
            double w0 = WallUs();
            demo.Frame();
            plainWallUs.push_back(WallUs() - w0);
            w0 = WallUs();
            const double c0 = ThreadCpuUs();
            demo.Frame();
            game->SaveWhilePlaying();
            SaveGlobalsWhilePlaying();
            saveCpuUs.push_back(ThreadCpuUs() - c0);
            saveWallUs.push_back(WallUs() - w0);
            // The disk's share: the same saves written at once, as at close
            // (after the queue has written the ones above).
            TheSaveQueue().Flush();
            w0 = WallUs();
            game->Save();
            SaveGlobals();
            syncWallUs.push_back(WallUs() - w0);
        }
    }
    const std::string saveFailure = playing ? demo.Window()->game->SaveFailure() : std::string();
    demo.Stop();

    const Stats f = Summarise(frameUs);
    const Stats r = Summarise(fullUs);
    const double budgetUs = kFrameMs * 1000.0;
    std::printf("frame_cost: %ld frames of %d ms (%.1f simulated minutes) of the demonstration, "
                "800x600x%d screen (%s, window scale %d), data.dat\n",
                frames, kFrameMs, minutes, depth, windowed ? "frameless window" : "full screen",
                windowed ? TheMainLoop().WindowFactor() : 1);
    std::printf("  mean clips counted per frame (NClp): %.1f\n", clipSum / frames);
    std::printf("  CPU per frame, us        mean   median      p99      max\n");
    std::printf("  frame (tick..present) %7.1f  %7.1f  %7.1f  %7.1f\n", f.mean, f.median, f.p99, f.max);
    std::printf("  full redraw + present %7.1f  %7.1f  %7.1f  %7.1f\n", r.mean, r.median, r.p99, r.max);
    const double ratio = f.mean / r.mean;
    std::printf("  mean frame / mean full redraw = %.3f  (target <= 0.25: %s)\n", ratio,
                ratio <= 0.25 ? "met" : "NOT met");
    std::printf("  frame p99 = %.1f %% of the 20 ms budget  (target <= 10 %%: %s)\n",
                100.0 * f.p99 / budgetUs, f.p99 <= 0.1 * budgetUs ? "met" : "NOT met");
    if (!stillDemo) {
        std::printf("  note: the demonstration was no longer running at the end\n");
    }
    if (!playing) {
        std::printf("  frame with a save: NOT measured (the game did not reach the player's turn)\n");
        return 1;
    }
    const Stats pw = Summarise(plainWallUs);
    const Stats sw = Summarise(saveWallUs);
    const Stats sc = Summarise(saveCpuUs);
    const Stats sy = Summarise(syncWallUs);
    std::printf("  %d frames of the player's turn, every other one with a save of the game and the settings\n"
                "  as while playing (written on the save queue's thread)%s\n",
                2 * kSaveFrames, saveFailure.empty() ? "" : (" (FAILED: " + saveFailure + ")").c_str());
    std::printf("  wall per frame, us          mean   median      p99      max\n");
    std::printf("  frame without a save     %7.1f  %7.1f  %7.1f  %7.1f\n", pw.mean, pw.median, pw.p99,
                pw.max);
    std::printf("  frame with a save        %7.1f  %7.1f  %7.1f  %7.1f\n", sw.mean, sw.median, sw.p99,
                sw.max);
    std::printf("  CPU of a frame with a save %5.1f  %7.1f  %7.1f  %7.1f\n", sc.mean, sc.median, sc.p99,
                sc.max);
    std::printf("  the same saves written at once %6.1f  %7.1f  %7.1f  %7.1f  (the disk's share)\n", sy.mean,
                sy.median, sy.p99, sy.max);
    std::printf("  frame with a save, p99 = %.1f %% of the 20 ms budget  (target <= 50 %%: %s)\n",
                100.0 * sw.p99 / budgetUs, sw.p99 <= 0.5 * budgetUs ? "met" : "NOT met");
    return 0;
}
