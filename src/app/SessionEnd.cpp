#include "app/SessionEnd.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/App.h"
#include "app/Startup.h"
#include "platform/Log.h"
#include "windows/Globals.h"

namespace {

const char* const kRuleLine = "================================================================\n";

// Xlib calls this when the connection to the X server is lost (the server
// stopped, the session ended) and ends the process when it returns; SDL
// and the exit handlers would then work on a dead connection and crash.
// The game and the settings touch no display, so they are saved first, and
// the process ends at once with code 1.
int OnDisplayLost(Display*)
{
    App& app = TheApp();
    if (!app.leavingDisplay) {
        app.leavingDisplay = true;
        Log("The connection to the display was lost: saving the game and closing.\n");
        if (app.runningSequence != nullptr) {
            app.runningSequence->DeleteWindows();
        }
        KeepShellChoices();
        SaveGlobals();
        Log(std::string(kRuleLine) + "Exit. Display lost.\n" + kRuleLine);
    }
    std::fflush(nullptr);
    _exit(1);
}

}  // namespace

void WatchSessionEnd()
{
    XSetIOErrorHandler(OnDisplayLost);
}
