#ifndef APP_SDLSHELLSERVICES_H
#define APP_SDLSHELLSERVICES_H

#include "app/ShellServices.h"

// The real services: SDL 1.2 for the clock, events and display, X11 (through
// SDL_GetWMInfo) for the desktop cursor and moving the frameless window. Where
// no X11 window exists (the dummy driver) the desktop calls do nothing.
class SdlShellServices final : public ShellServices {
public:
    // Asks sdl12-compat for sharp (nearest-neighbour) scaling of the screen,
    // unless the player chose a method with SDL12COMPAT_SCALE_METHOD. It is
    // read when SDL starts its video, so this must run before SDL_Init.
    static void PrepareScaling();

    uint32_t Ticks() override;
    void Delay(uint32_t ms) override;
    bool PollEvent(SDL_Event& event) override;
    SDL_Surface* SetVideoMode(int width, int height, int bitsPerPixel, uint32_t flags,
                              int windowScale) override;
    int DesktopBitsPerPixel() override;
    const char* LastError() override;
    void UpdateRects(SDL_Surface* screen, const std::vector<SDL_Rect>& rects) override;
    void Flip(SDL_Surface* screen) override;
    void SetCaption(const char* title, const char* icon) override;
    void DesktopSize(int& width, int& height) override;
    bool CursorPosition(int& x, int& y) override;
    bool MoveWindow(int x, int y, int width, int height) override;
    void MusicUpdate() override;
    void MusicPause() override;
    void MusicResume() override;

private:
    // Reads the desktop size once, before the first video mode replaces what
    // SDL_GetVideoInfo reports.
    void RememberDesktopSize();

    bool desktopKnown_ = false;  // the desktop size below has been read
    int desktopW_ = -1;          // px, -1 when the video system reports none
    int desktopH_ = -1;          // px
};

#endif
