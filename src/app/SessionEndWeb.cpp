#include "app/SessionEnd.h"

#include <emscripten.h>

#include "app/App.h"
#include "app/Startup.h"
#include "game/Game.h"
#include "windows/GMainWindow.h"
#include "windows/Globals.h"

namespace {

// The page's listeners: leaving the page (closing the tab, reloading,
// going elsewhere) and the page becoming hidden save as a stop signal does
// on the desktop; the page glue then writes the save folders to the
// browser's storage (web/pre.js).
// clang-format off
EM_JS(void, ListenForLeaving, (), {
    const save = () =>
    {
        _raintree_save_for_leaving();
        if (Module.raintreeFlushNow) {
            Module.raintreeFlushNow();
        }
    };
    window.addEventListener("pagehide", save);
    document.addEventListener(
        "visibilitychange", () => {
            if (document.visibilityState === "hidden") {
                save();
            }
        });
});
// clang-format on

}  // namespace

// The game as the autosave writes it while it is played, and the settings:
// the page may come back (from the browser's page cache, or shown again),
// and then play goes on from here.
extern "C" EMSCRIPTEN_KEEPALIVE void raintree_save_for_leaving()
{
    ShellSequence* sequence = TheApp().runningSequence;
    GMainWindow* main = sequence != nullptr ? sequence->MainWindow() : nullptr;
    if (main != nullptr && main->game != nullptr) {
        main->game->Save();
    }
    KeepShellChoices();
    SaveGlobals();
}

void WatchSessionEnd()
{
    ListenForLeaving();
}
