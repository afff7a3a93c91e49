#include "app/VideoInfo.h"

#include <SDL.h>

namespace {
const char* const kRuleLine = "================================================================\n";
}  // namespace

void LogVideoInfo(std::ostream& log)
{
    log << "====================== Video info ==============================\n";
    char name[64];
    if (SDL_VideoDriverName(name, sizeof name) != nullptr) {
        log << "Name of the video driver: " << name << "\n";
    }
    log << "Initialized video info:\n";
    if (const SDL_VideoInfo* info = SDL_GetVideoInfo()) {
        log << "Is it possible to create hardware surfaces? . . . . ." << (info->hw_available ? 1 : 0)
            << "\n";
        log << "Is there a window manager available . . . . . . . . ." << (info->wm_available ? 1 : 0)
            << "\n";
        log << "Are hardware to hardware blits accelerated? . . . . ." << (info->blit_hw ? 1 : 0) << "\n";
        log << "Are hardware to hardware colorkey blits accelerated? " << (info->blit_hw_CC ? 1 : 0) << "\n";
        log << "Are hardware to hardware alpha blits accelerated? . ." << (info->blit_hw_A ? 1 : 0) << "\n";
        log << "Are software to hardware blits accelerated? . . . . ." << (info->blit_sw ? 1 : 0) << "\n";
        log << "Are software to hardware colorkey blits accelerated? " << (info->blit_sw_CC ? 1 : 0) << "\n";
        log << "Are software to hardware alpha blits accelerated? . ." << (info->blit_sw_A ? 1 : 0) << "\n";
        log << "Are color fills accelerated?  . . . . . . . . . . . ." << (info->blit_fill ? 1 : 0) << "\n";
        log << "Total amount of video memory in Kilobytes . . . . . ." << info->video_mem << "\n";
        log << "\n";
        if (const SDL_PixelFormat* format = info->vfmt) {
            log << "BitsPerPixel  " << static_cast<int>(format->BitsPerPixel) << "\n";
            log << "BytesPerPixel " << static_cast<int>(format->BytesPerPixel) << "\n";
            log << "colorkey      " << format->colorkey << "\n";
            log << "alpha         " << static_cast<int>(format->alpha) << "\n";
        }
    }
    log << kRuleLine;
    log.flush();
}
