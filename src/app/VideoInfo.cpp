#include "app/VideoInfo.h"

#include <SDL.h>

#include <cstring>

namespace {
const char* const kRuleLine = "================================================================\n";

// Drivers that put windows on a desktop with a window manager.
bool IsDesktopDriver(const char* driver)
{
    return std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0;
}
}  // namespace

void LogVideoInfo(std::ostream& log)
{
    log << "====================== Video info ==============================\n";
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (driver != nullptr) {
        log << "Name of the video driver: " << driver << "\n";
    }
    log << "Initialized video info:\n";
    SDL_DisplayMode mode;
    if (driver != nullptr && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        // The game draws in software surfaces and shows them through the
        // window's own surface: no hardware surfaces or accelerated blits,
        // and SDL2 does not report the video memory.
        log << "Is it possible to create hardware surfaces? . . . . .0\n";
        log << "Is there a window manager available . . . . . . . . ." << (IsDesktopDriver(driver) ? 1 : 0)
            << "\n";
        log << "Are hardware to hardware blits accelerated? . . . . .0\n";
        log << "Are hardware to hardware colorkey blits accelerated? 0\n";
        log << "Are hardware to hardware alpha blits accelerated? . .0\n";
        log << "Are software to hardware blits accelerated? . . . . .0\n";
        log << "Are software to hardware colorkey blits accelerated? 0\n";
        log << "Are software to hardware alpha blits accelerated? . .0\n";
        log << "Are color fills accelerated?  . . . . . . . . . . . .0\n";
        log << "Total amount of video memory in Kilobytes . . . . . .0\n";
        log << "\n";
        log << "BitsPerPixel  " << SDL_BITSPERPIXEL(mode.format) << "\n";
        log << "BytesPerPixel " << SDL_BYTESPERPIXEL(mode.format) << "\n";
        log << "colorkey      " << 0 << "\n";
        log << "alpha         " << 255 << "\n";
    }
    log << kRuleLine;
    log.flush();
}
