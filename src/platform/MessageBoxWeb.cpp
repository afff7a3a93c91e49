#include "platform/MessageBox.h"

#include <emscripten.h>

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

void PresentMessage(const std::string& text)
{
    ShowInPage(text.c_str());
}
