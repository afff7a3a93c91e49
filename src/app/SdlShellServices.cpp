#include "app/SdlShellServices.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "resources/LMusic.h"

namespace {

// The X11 side of the game window, or false where there is none (the dummy
// driver, or a video mode not set yet).
bool X11Info(SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    return info.info.x11.display != nullptr;
}

}  // namespace

uint32_t SdlShellServices::Ticks()
{
    return SDL_GetTicks();
}

void SdlShellServices::Delay(uint32_t ms)
{
    SDL_Delay(ms);
}

bool SdlShellServices::PollEvent(SDL_Event& event)
{
    return SDL_PollEvent(&event) != 0;
}

void SdlShellServices::PrepareScaling()
{
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
}

SDL_Surface* SdlShellServices::SetVideoMode(int width, int height, int bitsPerPixel, uint32_t flags,
                                            int windowScale)
{
    RememberDesktopSize();
    // sdl12-compat opens a window (not full screen) this many times as large
    // and scales the picture into it; it reads the factor at every mode set
    // and hands the mouse events back in the surface's own pixels.
    std::string factor = std::to_string(windowScale > 0 ? windowScale : 1);
    setenv("SDL12COMPAT_WINDOW_SCALING", factor.c_str(), 1);
    return SDL_SetVideoMode(width, height, bitsPerPixel, flags);
}

int SdlShellServices::DesktopBitsPerPixel()
{
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info == nullptr || info->vfmt == nullptr) {
        return 0;
    }
    return info->vfmt->BitsPerPixel;
}

const char* SdlShellServices::LastError()
{
    return SDL_GetError();
}

void SdlShellServices::UpdateRects(SDL_Surface* screen, const std::vector<SDL_Rect>& rects)
{
    if (!rects.empty()) {
        // SDL_UpdateRects does not change the rectangles; its 1.2 signature
        // just does not say so.
        SDL_UpdateRects(screen, static_cast<int>(rects.size()), const_cast<SDL_Rect*>(rects.data()));
    }
}

void SdlShellServices::Flip(SDL_Surface* screen)
{
    if (screen != nullptr) {
        SDL_Flip(screen);
    }
}

void SdlShellServices::SetCaption(const char* title, const char* icon)
{
    SDL_WM_SetCaption(title, icon);
}

void SdlShellServices::RememberDesktopSize()
{
    if (desktopKnown_ || !SDL_WasInit(SDL_INIT_VIDEO)) {
        return;  // before SDL starts there is nothing to read yet
    }
    desktopKnown_ = true;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info != nullptr && info->current_w > 0 && info->current_h > 0) {
        desktopW_ = info->current_w;
        desktopH_ = info->current_h;
    }
}

void SdlShellServices::DesktopSize(int& width, int& height)
{
    RememberDesktopSize();
    width = desktopW_;
    height = desktopH_;
}

bool SdlShellServices::CursorPosition(int& x, int& y)
{
    SDL_SysWMinfo info;
    if (!X11Info(info)) {
        return false;
    }
    info.info.x11.lock_func();
    Display* display = info.info.x11.display;
    Window root, child;
    int rootX, rootY, winX, winY;
    unsigned int mask;
    Bool found = XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX,
                               &winY, &mask);
    info.info.x11.unlock_func();
    if (!found) {
        return false;
    }
    x = rootX;
    y = rootY;
    return true;
}

bool SdlShellServices::MoveWindow(int x, int y, int width, int height)
{
    SDL_SysWMinfo info;
    if (!X11Info(info) || info.info.x11.window == 0) {
        return false;
    }
    // sdl12-compat leaves wmwindow at 0; window is the top-level window itself.
    info.info.x11.lock_func();
    Display* display = info.info.x11.display;
    XMoveResizeWindow(display, info.info.x11.window, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XMapWindow(display, info.info.x11.window);
    XFlush(display);
    info.info.x11.unlock_func();
    return true;
}

void SdlShellServices::MusicUpdate()
{
    LMusic::Update();
}

void SdlShellServices::MusicPause()
{
    LMusic::Pause();
}

void SdlShellServices::MusicResume()
{
    LMusic::Resume();
}
