// The loading screen shown before the main window. While it is up the clip
// library loads one row of the clip table per tick; a drop plays, then falls
// towards the bottom at a speed that follows the loading progress and
// splashes when it lands. The window closes itself once at least three
// seconds have passed and every row is loaded; keys do not skip it.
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

    // The loading screen of w × h at (px, py) (the shell uses 0, 0, 800, 600)
    // with its logo, text and drop. The screen is borrowed.
    GWndIntro(SDL_Surface* screen, int px, int py, int pw, int ph);
    ~GWndIntro() override = default;

    // Base Attach, then the background picture; the three seconds start here.
    void Attach(WindowStack& stack) override;
    void OnTimer(int elapsedMs, int frameMs) override;

    // Fall speed of the drop (fraction of the height per 30 ms) for a loading
    // percent: 0 at 0 % (the drop hangs), infinite at 70 % (it lands at once),
    // negative above.
    static double FallSpeed(int loadPercent);

    LClip* drop = nullptr;  // adopted by this window (AdoptClip)
    int dropStartY = 0;     // y of the drop at construction
    int loadPercent = 0;    // last result of the clip library's load step
    int elapsed = 0;        // ms since Attach
};

#endif  // WINDOWS_GWNDINTRO_H
