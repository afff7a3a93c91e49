// The game's entry point in the browser. A page must not block, so the loop
// is the browser's: every 20 ms (the design's frame) the browser calls one
// pass of the main loop, which ticks, draws and takes the events as on the
// desktop, and returns. When the player quits, the shutdown runs after the
// last pass and the page says that the game has closed.
#include <emscripten.h>

#include "app/App.h"
#include "app/Startup.h"
#include "engine/EngineConstants.h"

namespace {

// Lives as long as the page: main returns while the loop goes on.
ShellSequence sequence;

// clang-format off
EM_JS(void, TellPageClosed, (int exitCode), {
    if (Module.raintreeClosed) {
        Module.raintreeClosed(exitCode);
    }
});
// clang-format on

// The browser's timer counts from the start of a pass in fractions of a
// millisecond, the game's clock in whole ones: passes 20 ms apart would now
// and then find 19 ms gone and draw nothing. One more millisecond, and every
// pass is a frame of the game.
constexpr int kPassMs = kFrameMs + 1;

void Pass()
{
    MainLoop& loop = TheMainLoop();
    // A pass that came early asks for the rest of the frame (WaitForEvent).
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kPassMs);
    if (loop.RunPass()) {
        return;
    }
    emscripten_cancel_main_loop();
    loop.SetWindowSequence(nullptr);
    const int exitCode = ShutDown(sequence);
    TheApp().runningSequence = nullptr;
    TellPageClosed(exitCode);
}

}  // namespace

int main()
{
    int exitCode = 0;
    if (!StartUp(sequence, exitCode)) {
        TellPageClosed(exitCode);
        return exitCode;
    }
    MainLoop& loop = TheMainLoop();
    loop.SetWindowSequence(&sequence);
    TheApp().runningSequence = &sequence;
    loop.StartClock();
    // A timer rather than the display's refresh: the passes come every
    // frame of the design, whatever the screen's rate.
    emscripten_set_main_loop(Pass, 0, 0);
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kPassMs);
    return 0;
}
