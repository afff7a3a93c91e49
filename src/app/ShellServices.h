#ifndef APP_SHELLSERVICES_H
#define APP_SHELLSERVICES_H

#include <SDL.h>

#include <cstdint>
#include <vector>

// Which points of the frameless window move it when the left button goes
// down there. The desktop asks while it takes the press in, before the game
// sees it: a press on such a point never reaches the game, and the window
// manager moves the window under the pointer until the button is released.
class DragArea {
public:
    virtual ~DragArea() = default;
    // True when a left press at (x, y), in game pixels, drags the window.
    virtual bool Draggable(int x, int y) = 0;
};

// Everything the main loop takes from the outside world: the clock, the event
// queue, the display, the desktop, the game pads and the music player. The game uses
// SdlShellServices; tests hand the loop a scripted stand-in so that its rules
// run without sleeping, without a display and without sound.
class ShellServices {
public:
    virtual ~ShellServices() = default;

    // Clock: milliseconds since start (wraps after 49 days).
    virtual uint32_t Ticks() = 0;
    // Sleeps until an event is waiting or ms have passed, whichever comes
    // first; the event stays queued for PollEvent. True when one is waiting.
    virtual bool WaitForEvent(uint32_t ms) = 0;

    // Takes the next pending event into event; false when the queue is empty.
    virtual bool PollEvent(SDL_Event& event) = 0;

    // Display. Shows the game's width x height picture in the frameless
    // window (windowScale times as large on the desktop) or full screen, and
    // returns the surface the game draws that picture on: 32-bit, owned by
    // the services, the same surface in every mode. Null when the display
    // cannot show the mode.
    virtual SDL_Surface* SetVideoMode(int width, int height, bool fullScreen, int windowScale) = 0;
    // The video system's text for its last failure.
    virtual const char* LastError() = 0;
    // Shows the rectangles of the game surface on the display, in one go.
    virtual void UpdateRects(SDL_Surface* screen, const std::vector<SDL_Rect>& rects) = 0;
    // Shows the whole game surface.
    virtual void Flip(SDL_Surface* screen) = 0;
    // True once after the display left full screen by itself (the page's
    // full screen ended in the browser); never on the desktop.
    virtual bool TakeFullScreenLeft() = 0;
    // Maps a point of the game window (a mouse event's) to the game picture's pixels.
    virtual void WindowToGame(int& x, int& y) = 0;
    // Sets the window caption.
    virtual void SetCaption(const char* title) = 0;

    // Desktop. The size of the desktop the window is on; -1 x -1 when the
    // video system reports none.
    virtual void DesktopSize(int& width, int& height) = 0;
    // The usable area (the desktop without its panels) of every display, in
    // desktop pixels. Empty where the driver has no real windows (dummy) or
    // knows no display.
    virtual void UsableAreas(std::vector<SDL_Rect>& areas) = 0;
    // Moves and sizes the frameless game window to the desktop rectangle and
    // shows it. False when there is no such window.
    virtual bool MoveWindow(int x, int y, int width, int height) = 0;
    // The window manager drags the frameless window from the points area
    // calls draggable, never in full screen. The services keep the pointer
    // (null: nothing drags); the caller keeps it alive.
    virtual void SetDragArea(DragArea* area) = 0;

    // Shows or hides the mouse pointer over the game (hidden while the
    // player uses a pad).
    virtual void ShowCursor(bool shown) = 0;

    // Game pads. A joystick device came (SDL's device index; at start, or
    // plugged in, or newly known as a game controller): one that SDL knows as
    // a game controller is opened, once; any other is logged as ignored,
    // once.
    virtual void PadAdded(int deviceIndex) = 0;
    // Closes the game controller with SDL's instance id; false when it was
    // not open.
    virtual bool PadRemoved(SDL_JoystickID instance) = 0;
    // True while a game controller is open: SDL then polls it while the
    // loop waits, a millisecond at a time, so a long wait saves nothing.
    virtual bool PadsOpen() = 0;

    // Music player: per-frame update (starts the next track when one ended),
    // pause and resume when the application loses or gains the focus.
    virtual void MusicUpdate() = 0;
    // Ms until MusicUpdate has something to do (the current track ends, or
    // none plays: 0); a very large number when it waits for nothing.
    virtual int MusicMsUntilDue() = 0;
    virtual void MusicPause() = 0;
    virtual void MusicResume() = 0;

    // Brings the window to the front and asks for the input focus, restored
    // first when it is minimised (another start of the game asked for it).
    virtual void RaiseWindow() = 0;
};

#endif
