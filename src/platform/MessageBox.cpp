/*
 * Picks a dialog program for an error text and runs it. PresentMessage asks MessageDialogCommand
 * for an argument list, which is empty when headless or when neither program is found in PATH, and
 * hands a non-empty one to RunAndWait. Nothing is kept between calls.
 */
#include "platform/MessageBox.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/Processes.h"

namespace {

bool FindInPath(const char* program)
{
    const char* path = getenv("PATH");
    if (path == nullptr) {
        return false;
    }
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty entry, as in "/bin::/usr/bin", would otherwise turn into "/zenity" in the root
        // folder.
        if (dir.empty()) {
            continue;
        }
        std::string full = dir + "/" + program;
        if (access(full.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

bool IsHeadless()
{
    const char* display = getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        return true;
    }
    // The dummy video driver means nobody is looking at a screen (tests, CI).
    const char* name = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    // A running driver decides alone; SDL_VIDEODRIVER counts only while there is none.
    if (name != nullptr) {
        return strcmp(name, "dummy") == 0;
    }
    const char* driver = getenv("SDL_VIDEODRIVER");
    return driver != nullptr && strcmp(driver, "dummy") == 0;
}

}  // namespace

std::vector<std::string> MessageDialogCommand(const std::string& text)
{
    if (IsHeadless()) {
        return {};
    }
    if (FindInPath("zenity")) {
        // Without --no-markup, "<" and "&" would be read as Pango markup; joined to "--text=", a
        // leading '-' stays text.
        return {"zenity", "--error", "--no-markup", "--title=", "--text=" + text};
    }
    if (FindInPath("xmessage")) {
        // xmessage would read a text starting with '-' as an option.
        std::string shown = (!text.empty() && text[0] == '-') ? " " + text : text;
        return {"xmessage", "-center", "-title", " ", "-buttons", "OK:0", shown};
    }
    return {};
}

void PresentMessage(const std::string& text)
{
    std::vector<std::string> dialog = MessageDialogCommand(text);
    if (!dialog.empty()) {
        RunAndWait(dialog);
    }
}
