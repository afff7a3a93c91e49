#ifndef APP_SHELLSERVICES_H
#define APP_SHELLSERVICES_H

#include <SDL.h>

#include <cstdint>
#include <vector>

// Everything the main loop takes from the outside world: the clock, the event
// queue, the display, the desktop and the music player. The game uses
// SdlShellServices; tests hand the loop a scripted stand-in so that its rules
// run without sleeping, without a display and without sound.
class ShellServices {
public:
    virtual ~ShellServices() = default;

    // Clock: milliseconds since start (wraps after 49 days) and a short sleep.
    virtual uint32_t Ticks() = 0;
    virtual void Delay(uint32_t ms) = 0;

    // Takes the next pending event into event; false when the queue is empty.
    virtual bool PollEvent(SDL_Event& event) = 0;

    // Display. SetVideoMode returns the screen surface (owned by SDL) or null.
    // The surface is width x height; a window (not full screen) is shown
    // windowScale times as large on the desktop, sharp, and mouse events still
    // come in the surface's own pixels.
    virtual SDL_Surface* SetVideoMode(int width, int height, int bitsPerPixel, uint32_t flags,
                                      int windowScale) = 0;
    // Bits per pixel of the desktop format, or 0 when the video system does not say.
    virtual int DesktopBitsPerPixel() = 0;
    // The video system's text for its last failure.
    virtual const char* LastError() = 0;
    // Shows the rectangles of the screen surface on the display, in one go:
    // sdl12-compat redraws its whole window once per call, so a frame's
    // changed areas travel together.
    virtual void UpdateRects(SDL_Surface* screen, const std::vector<SDL_Rect>& rects) = 0;
    virtual void Flip(SDL_Surface* screen) = 0;
    // Sets the window caption and, when icon is not null, the icon caption.
    virtual void SetCaption(const char* title, const char* icon) = 0;

    // Desktop. The size is that of the desktop before the game set any mode;
    // -1 x -1 when the video system reports none.
    virtual void DesktopSize(int& width, int& height) = 0;
    // Reads the desktop cursor position; false (x, y unchanged) when unknown.
    virtual bool CursorPosition(int& x, int& y) = 0;
    // Moves and sizes the game's top-level window to the desktop rectangle,
    // not topmost, and shows it. False when there is no such window.
    virtual bool MoveWindow(int x, int y, int width, int height) = 0;

    // Music player: per-frame update (starts the next track when one ended),
    // pause and resume when the application loses or gains the focus.
    virtual void MusicUpdate() = 0;
    virtual void MusicPause() = 0;
    virtual void MusicResume() = 0;
};

#endif
