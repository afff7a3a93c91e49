#ifndef APP_MAINLOOP_H
#define APP_MAINLOOP_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/DirtyList.h"
#include "engine/LEngine.h"
#include "engine/WindowStack.h"
#include "app/FramePacer.h"
#include "app/KeyRepeat.h"
#include "app/PadInput.h"
#include "app/ShellServices.h"

#include <SDL.h>

// What the shell's start-up provides to the loop: which window comes next and
// which shell windows exist.
class ShellWindowSequence {
public:
    virtual ~ShellWindowSequence() = default;
    // Runs at the top of a pass when no window is on the loop's stack:
    // attaches the next window to windows and returns true, or returns false
    // to end the loop.
    virtual bool Next(WindowStack& windows) = 0;
    // The shell windows that exist now (the loading window, the main window);
    // they are repainted on the new screen after a video-mode change. Not owned.
    virtual std::vector<LEngine*> ShellWindows() = 0;
};

// What the shell knows while it runs. The full-screen choice and the
// window's place come from the settings at start and go back to them at
// shutdown (Startup); the loop itself reads and writes no settings.
struct ShellState {
    SDL_Surface* screen = nullptr;  // the game's 800 x 600 video surface; owned by SDL
    bool fullScreen = false;        // full screen, else the frameless window
    int windowX = -1;               // the frameless window's desktop position; -1: never placed
    int windowY = -1;
    bool videoFailed = false;          // no video mode could be shown: the loop closes every window
    bool needFullRedraw = false;       // the video mode or the language changed: repaint every shell window
    bool appInactive = false;          // the application lost the input focus
    bool showTimingInCaption = false;  // diagnostics: frame timing in the caption
};

// Frame timing for the diagnostics caption, reset every reporting period.
struct FrameTiming {
    uint32_t onTimerMs = 0, offscreenMs = 0, screenMs = 0, allMs = 0;    // this frame's phases
    double onTimerSum = 0, offscreenSum = 0, screenSum = 0, allSum = 0;  // ms over the period
    uint32_t intervalSum = 0;  // ms between frame starts over the period
    int frames = 0;            // frames in the period
    long framesRun = 0;        // frames since the loop was made
    uint32_t period = 0;       // ms accumulated towards the next report
    int clipCount = 0;         // NClp: clips counted by the last dirty-area collection
    // Shares of the 20 ms budget at the last report (1.0 = the whole budget).
    double allShare = 0, onTimerShare = 0, offscreenShare = 0, screenShare = 0;
};

// The program's one loop: paces frames on a 20 ms grid, sleeping over the
// frames in which nothing is due (FramePacer), ticks the current window,
// presents what changed, pumps events, keeps the frameless window on the
// desktop and switches the video mode. It owns the stack of the game's
// windows: the window sequence attaches the shell windows to it, and they
// attach their children over themselves. It tells the services where the
// window manager may drag the window from (DragArea). All on the main thread.
class MainLoop final : public DragArea {
public:
    // The loop keeps the services pointer and gives them itself as the drag
    // area until it is destroyed; the caller keeps them alive.
    explicit MainLoop(ShellServices* services);
    ~MainLoop() override;
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    // The loop keeps the pointer; null ends the loop at the first pass without
    // a current window.
    void SetWindowSequence(ShellWindowSequence* sequence) { sequence_ = sequence; }

    // Frame start = now; the first frame comes 20 ms later.
    void StartClock();

    // With every set, a frame comes every 20 ms whether or not anything is
    // due, as the loop ran before it slept until something was due (for
    // comparisons). Off by default.
    void SetTickEveryFrame(bool every) { tickEveryFrame_ = every; }

    // One pass of the loop. Returns false when the window sequence ended it,
    // or when a stop signal (StopSignals.h) arrived: every window is then
    // closed as Alt+F4 closes them and the loop ends without a new one.
    bool RunPass();

    // Passes until the window sequence ends the loop.
    void Run();

    // Drains the event queue into the current window, then repeats a held key
    // or pad direction when it is due. Game pads reach the window as the
    // keys they stand for (PadInput); using one hides the mouse pointer
    // until the mouse moves, and unplugging one pauses the game as losing
    // the focus does. False when Alt+F4 was pressed or the window manager
    // asked to close the window; the events after it stay queued.
    bool PumpEvents();

    // Shows the game full screen or in the frameless window, from
    // State().fullScreen (falling back once to the other, which is then kept
    // there), stores the game's 800 x 600 surface in State().screen and sets
    // State().needFullRedraw. The frameless window is shown WindowFactor()
    // times as large. When neither can be shown prints "Unable to set video
    // mode: ..." , sets State().videoFailed (the next pass closes every
    // window as a stop signal does, saving the game) and returns false.
    bool SetVideoMode();
    // The player's choice (F4, the options): the mode again when it changed.
    void SetFullScreen(bool on);

    // The player's choice of window scale (RAINTREE_SCALE: "1" to "8", "auto",
    // or null for auto). Takes effect at the first windowed mode.
    void SetScaleSetting(const char* setting) { scaleSetting_ = setting != nullptr ? setting : ""; }

    // Screen pixels per game pixel of the frameless window: the setting's
    // factor, or the largest that fits the desktop (WindowScale). Chosen once,
    // at the first call, from the desktop size.
    int WindowFactor();

    // Moves the frameless window to State().windowX/Y (a desktop
    // position): in the middle of the desktop when it was never placed
    // (-1), and back inside the nearest display (WindowPlacement) when its
    // drag strip would be out of reach. The position used is stored.
    void PlaceMainWindow();

    // After a display came, went or changed, or the window moved to another
    // display: brings the frameless window back within reach as
    // PlaceMainWindow does, when it is out of reach. Nothing in full screen
    // or before the first video mode.
    void KeepWindowOnDesktop();

    // The drag strip: the top kDragStripHeight game pixels of the frameless
    // window, except where a visible control of the current window lies;
    // nothing in full screen.
    bool Draggable(int x, int y) override;

    // Sets the caption to the game title, then moves and sizes the game window
    // to the desktop rectangle; nothing happens when there is no such window.
    void PlaceWindow(int x, int y, int width, int height);

    // Sets the caption back to the game title (it may show the timing).
    void RefreshCaption();

    // Shows the whole of State().screen on the display.
    void ShowWholeScreen();

    // Sends the rectangles of list, cut to the screen, to the display in one
    // call (empty ones are left out); with renderMode 1 flips the whole screen
    // instead.
    void Present(const DirtyRectList& list, int renderMode);

    const FrameTiming& Timing() const { return timing_; }
    ShellState& State() { return state_; }

    // The windows the loop ticks, draws and hands input to; the top one is
    // the current window.
    WindowStack& Windows() { return windows_; }

private:
    // One frame: elapsed real ms since the last (for the timing), tickMs of
    // play handed to the windows; then the next frame is planned.
    void RunFrame(uint32_t elapsed, int tickMs);
    void PlanNextFrame();
    bool HandleEvent(const SDL_Event& event);  // false: close the topmost window
    bool HandleWindowEvent(const SDL_WindowEvent& event);
    // The mouse and key events of HandleEvent; window is the current window
    // when the event came (may be null).
    void MouseButtonDown(const SDL_MouseButtonEvent& button, LEngine* window);
    void MouseButtonUp(const SDL_MouseButtonEvent& button, LEngine* window);
    void MouseWheel(const SDL_MouseWheelEvent& wheel, LEngine* window);
    bool KeyPressed(const SDL_KeyboardEvent& key);  // false for Alt+F4
    bool KeyDown(int key, int modifiers);           // a press or a repeat; false for Alt+F4
    bool DeliverPadKeys();                          // padKeys_ to the window; false for Alt+F4
    void PadRemoved(SDL_JoystickID instance);
    void ShowCursor(bool shown);
    void Activate(bool gained);
    void CloseForStop();
    static constexpr int kMaxStopCloses = 16;  // windows closed in one pass at most
    void ClosePeriod();
    // Brings State().windowX/Y back within reach of the player
    // (WindowPlacement) and logs it; true when they changed.
    bool KeepPositionReachable();
    SDL_Surface* TryMode(bool fullScreen);

    ShellServices* services_;                  // not owned
    WindowStack windows_;                      // the game's windows; they must go before the loop
    ShellWindowSequence* sequence_ = nullptr;  // not owned
    FramePacer pacer_;                         // when the next frame comes
    bool tickEveryFrame_ = false;              // SetTickEveryFrame
    uint32_t frameStart_ = 0;                  // ms, start of the last frame (for the timing)
    uint32_t phaseClock_ = 0;                  // ms, start of the phase being measured
    std::string scaleSetting_;                 // RAINTREE_SCALE as given; "" = auto
    int windowFactor_ = 0;                     // 0 until chosen
    FrameTiming timing_;
    std::vector<SDL_Rect> presented_;     // the rectangles of the frame being presented
    KeyRepeat keyRepeat_;                 // the held key's repeats
    PadInput pads_;                       // the game pads' buttons and sticks as keys
    std::vector<PadInput::Key> padKeys_;  // keys made by the event being handled
    bool cursorHidden_ = false;           // the pad hid the mouse pointer
    ShellState state_;
};

class SdlShellServices;

// The process-wide loop on the real SDL services, and those services.
MainLoop& TheMainLoop();
SdlShellServices& TheShellServices();

// Shorthands for the process-wide loop.
void RunMainLoop();
bool PumpEvents();
bool SetVideoMode();
void PlaceMainWindow();
void PlaceWindow(int x, int y, int width, int height);
void RefreshCaption();

#endif
