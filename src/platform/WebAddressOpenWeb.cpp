#include "platform/WebAddress.h"

#include <emscripten.h>

namespace {

// A new tab that cannot reach back into the game's page.
// clang-format off
EM_JS(int, OpenInNewTab, (const char* address), {
    // With noopener the browser returns no window, opened or not.
    window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
    return 1;
});
// clang-format on

}  // namespace

// In the page the address opens in a new tab, for the same addresses the
// desktop hands to its handler.
bool OpenUrl(const char* address)
{
    return IsOpenableUrl(address) && OpenInNewTab(address) != 0;
}
