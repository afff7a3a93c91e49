// The loading screen shown before the main window. While it is up the clip
// library loads the rows of the clip table, as many in each tick as fit in
// kLoadBudgetMs of the game clock; a drop plays, then falls towards the
// bottom at a speed that follows the loading progress and splashes when it
// lands. The window closes itself once at least three seconds have passed
// and every row is loaded; keys do not skip it.
#ifndef WINDOWS_GWNDINTRO_H
#define WINDOWS_GWNDINTRO_H

#include <SDL.h>

#include "engine/LEngine.h"

class GWndIntro : public LEngine {
public:
    static constexpr int kMinShowMs = 3000;  // the intro stays up at least this long, ms
    static constexpr int kGroundY = 500;     // y where the drop lands, pixels
    static constexpr int kFallStep = 13;     // first script step of the falling loop
    static constexpr int kSplashStep = 18;   // first script step of the splash
    static constexpr int kFallPeriod = 250;  // step period while falling, ms
    static constexpr int kDropPeriod = 200;  // step period of the first frames, ms
    static constexpr int kExitCode = 1;      // exit code when loading fails (through Exiter())
    // Clip loading in one tick, ms of the game clock: under half of the 20 ms
    // frame, so the drop's animation keeps its pace while the rows load.
    static constexpr int kLoadBudgetMs = 8;
    // The fall is fastest from this loading percent on (the drop then takes
    // about 0.4 s to the ground): loading is usually done before the drop
    // falls, and the drop must land and splash before the window closes.
    static constexpr int kFastestFallPercent = 62;

    // The loading screen of w × h at (px, py) (the shell uses 0, 0, 800, 600)
    // with its logo, text and drop. The screen is borrowed.
    GWndIntro(SDL_Surface* screen, int px, int py, int pw, int ph);
    ~GWndIntro() override = default;

    // Base Attach, then the background picture; the three seconds start here.
    void Attach(WindowStack& stack) override;
    void OnTimer(int elapsedMs, int frameMs) override;

    // Fall speed of the drop (fraction of the height per 30 ms) for a loading
    // percent: 0 at 0 % (the drop hangs), growing with the percent up to
    // kFastestFallPercent, and that speed from there to 100 %.
    static double FallSpeed(int loadPercent);

    LClip* drop = nullptr;  // adopted by this window (AdoptClip)
    int dropStartY = 0;     // y of the drop at construction
    int loadPercent = 0;    // last result of the clip library's load step
    int elapsed = 0;        // ms since Attach

private:
    // Loads clip rows until kLoadBudgetMs of the game clock have gone, at
    // least one (the row that crosses the budget is finished). The clip
    // library's last result: its percent, or -1 when a row failed.
    static int LoadRows();
};

#endif  // WINDOWS_GWNDINTRO_H
