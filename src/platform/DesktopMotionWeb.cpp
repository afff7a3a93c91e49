#include "platform/DesktopMotion.h"

#include <emscripten.h>

bool DesktopAsksForReducedMotion()
{
    // The page's media query; a browser without it asks for nothing.
    // clang-format off
    return EM_ASM_INT({
        return (window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches) ? 1 : 0;
    }) != 0;
    // clang-format on
}
