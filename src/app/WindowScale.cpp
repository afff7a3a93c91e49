#include "app/WindowScale.h"

#include <cstring>

#include "engine/EngineConstants.h"

namespace {
// The window may take this share of the desktop's width and height, in
// percent; the rest is left for a panel and the window's surroundings.
const int kDesktopSharePercent = 90;
}  // namespace

int WindowScale::Fit(int desktopWidth, int desktopHeight)
{
    int factor = 1;
    // Whole pixels only: factor * 800 <= 0.9 * width, without rounding.
    while (factor < kMaxFactor && (factor + 1) * kWindowWidth * 100 <= desktopWidth * kDesktopSharePercent &&
           (factor + 1) * kWindowHeight * 100 <= desktopHeight * kDesktopSharePercent) {
        ++factor;
    }
    return factor;
}

int WindowScale::Parse(const char* setting)
{
    if (setting == nullptr || setting[0] == '\0' || std::strcmp(setting, "auto") == 0) {
        return kAuto;
    }
    if (setting[1] == '\0' && setting[0] >= '1' && setting[0] <= '0' + kMaxFactor) {
        return setting[0] - '0';
    }
    return kInvalid;
}

int WindowScale::Choose(const char* setting, int desktopWidth, int desktopHeight, std::ostream& log)
{
    int factor = Parse(setting);
    if (factor == kInvalid) {
        log << "RAINTREE_SCALE=\"" << setting << "\" is not a whole number from 1 to " << kMaxFactor
            << " or \"auto\"; the window scale is chosen from the desktop size\n";
    }
    if (factor <= 0) {
        factor = Fit(desktopWidth, desktopHeight);
    }
    log << "Window scale: " << factor << " (desktop " << desktopWidth << "x" << desktopHeight << ")\n";
    log.flush();
    return factor;
}
