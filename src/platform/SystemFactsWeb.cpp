#include "platform/SystemInfo.h"

#include <emscripten.h>
#include <unistd.h>

#include <cstdlib>

// In the page the facts come from the browser: its user agent and
// languages, the screen and the processor count it reports. Memory and the
// processor's name are not told to a page.

namespace {

// A copy of a text of the page, made with malloc; the caller frees it.
// clang-format off
EM_JS(char*, PageText, (int which), {
    let text = "";
    if (which === 0) {
        text = navigator.userAgent || "";
    } else if (which === 1) {
        text = (navigator.languages && navigator.languages.length ? navigator.languages
                                                                  : [navigator.language || ""])
                   .join(", ");
    }
    const length = lengthBytesUTF8(text) + 1;
    const copy = _malloc(length);
    stringToUTF8(text, copy, length);
    return copy;
});
// clang-format on

// clang-format off
EM_JS(int, PageNumber, (int which), {
    if (which === 0) {
        return navigator.hardwareConcurrency || -1;
    }
    if (which === 1) {
        return screen.width || -1;
    }
    if (which === 2) {
        return screen.height || -1;
    }
    return screen.colorDepth || -1;
});
// clang-format on

std::string TakePageText(int which)
{
    char* text = PageText(which);
    std::string copy = text != nullptr ? text : "";
    free(text);
    return copy;
}

}  // namespace

SystemFacts GatherSystemFacts()
{
    SystemFacts facts;
    facts.systemName = "Browser";
    facts.processorCount = PageNumber(0);
    facts.screenW = PageNumber(1);
    facts.screenH = PageNumber(2);
    facts.screenDepth = PageNumber(3);
    facts.browser = TakePageText(0);
    facts.languages = TakePageText(1);
    char folder[4096];
    if (getcwd(folder, sizeof folder) != nullptr) {
        facts.workingFolder = folder;
    }
    return facts;
}
