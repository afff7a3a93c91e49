#include "platform/MessageBox.h"

#include <emscripten.h>

#include <cstdarg>
#include <cstdio>

#include "platform/PlatformConstants.h"
#include "platform/Log.h"
#include "platform/Translate.h"

namespace {

// The page shows the message over the game (web/index.html); it does not
// wait for an answer: a page cannot block its own script.
// clang-format off
EM_JS(void, ShowInPage, (const char* text), {
    const shown = UTF8ToString(text);
    if (Module.raintreeShowMessage) {
        Module.raintreeShowMessage(shown);
    } else {
        console.error(shown);
    }
});
// clang-format on

}  // namespace

std::vector<std::string> MessageDialogCommand(const std::string&)
{
    return {};  // no programs in a page
}

void ShowMessage(const char* format, ...)
{
    // The log stays in English; the page speaks the player's language.
    char text[kMaxMessageLength + 1];
    char shown[kMaxMessageLength + 1];
    va_list args, shownArgs;
    va_start(args, format);
    va_copy(shownArgs, args);
    vsnprintf(text, sizeof text, format, args);
    vsnprintf(shown, sizeof shown, Tr(format), shownArgs);
    va_end(shownArgs);
    va_end(args);
    Log(std::string(text) + "\n");
    ShowInPage(shown);
}
