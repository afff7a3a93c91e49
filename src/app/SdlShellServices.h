#ifndef APP_SDLSHELLSERVICES_H
#define APP_SDLSHELLSERVICES_H

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ScreenScaler.h"
#include "app/ShellServices.h"

// The real services on SDL2. The game draws on an 800 x 600 surface of its
// own; the window shows it through the window's surface (shared memory on
// X11), scaled by ScreenScaler, and only the changed rectangles travel to
// the display. Placement and dragging go through SDL's window calls (the
// drag is the window manager's own move, started by SDL's hit test); where
// the driver has no real windows (dummy) they do nothing harmful.
class SdlShellServices final : public ShellServices {
public:
    SdlShellServices() = default;
    ~SdlShellServices() override;
    SdlShellServices(const SdlShellServices&) = delete;
    SdlShellServices& operator=(const SdlShellServices&) = delete;

    // SDL's settings the game relies on; before SDL_Init. The game handles
    // the window's close itself, keeps its own signal handlers and does not
    // minimise when full screen loses the focus.
    static void PrepareHints();
    // After SDL_Init: on X11 the window's surface is X shared memory, so
    // that a frame sends only its changed rectangles, without a renderer
    // repainting the whole window for every update.
    static void PrepareFramebuffer();

    // The window icon (copied; the caller keeps its surface). Set before or
    // after the window exists.
    void SetIcon(SDL_Surface* icon);
    // Closes the window and frees the game surface (before SDL_Quit).
    void CloseWindow();
    // Opens every game controller SDL knows now and logs the other
    // joysticks as ignored (after SDL_INIT_GAMECONTROLLER).
    void OpenPads();
    // Closes every open game controller (before SDL_Quit).
    void ClosePads();
    // How many game controllers are open.
    int OpenPadCount() const { return static_cast<int>(pads_.size()); }
    bool PadsOpen() override { return !pads_.empty(); }
    // The window, or null before the first mode.
    SDL_Window* Window() const { return window_; }
    // The hit test's answer for the window point (x, y), in window units:
    // true where the drag area calls the game pixel under it draggable;
    // false in full screen, without a window or without a drag area.
    bool DragsAt(int x, int y);

    uint32_t Ticks() override;
    bool WaitForEvent(uint32_t ms) override;
    bool PollEvent(SDL_Event& event) override;
    SDL_Surface* SetVideoMode(int width, int height, bool fullScreen, int windowScale) override;
    const char* LastError() override;
    void UpdateRects(SDL_Surface* screen, const std::vector<SDL_Rect>& rects) override;
    void Flip(SDL_Surface* screen) override;
    void WindowToGame(int& x, int& y) override;
    void SetCaption(const char* title) override;
    void DesktopSize(int& width, int& height) override;
    void UsableAreas(std::vector<SDL_Rect>& areas) override;
    bool MoveWindow(int x, int y, int width, int height) override;
    void SetDragArea(DragArea* area) override { dragArea_ = area; }
    void ShowCursor(bool shown) override;
    void PadAdded(int deviceIndex) override;
    bool PadRemoved(SDL_JoystickID instance) override;
    bool TakeFullScreenLeft() override;
    void MusicUpdate() override;
    int MusicMsUntilDue() override;
    void MusicPause() override;
    void MusicResume() override;
    void RaiseWindow() override;

private:
    // The window's surface with the scaler laid out for it; null when there
    // is none. changed is set when the layout is new (everything must be shown).
    SDL_Surface* Output(bool& changed);
    // SDL's hit test: a point of the window (window units) is draggable
    // where the drag area says so, in the frameless window only.
    static SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* point, void* services);
    // Scales the rectangles of screen into the output and shows them.
    void Show(SDL_Surface* screen, const std::vector<SDL_Rect>& rects, bool whole);

    SDL_Window* window_ = nullptr;    // owned
    SDL_Surface* game_ = nullptr;     // owned: what the game draws on
    SDL_Surface* icon_ = nullptr;     // owned copy, applied to every new window
    SDL_Surface* staging_ = nullptr;  // owned: 32-bit output when the window's format differs
    ScreenScaler scaler_;
    int outW_ = 0, outH_ = 0;   // output size the scaler is laid out for
    bool sharpPixels_ = false;  // the scaler keeps to whole factors
    bool fullScreen_ = false;
    bool fullScreenLeft_ = false;   // the page left full screen; not yet taken (browser)
    DragArea* dragArea_ = nullptr;  // not owned
    std::string title_;
    std::vector<SDL_Rect> shown_;                         // output rectangles of the frame being shown
    std::map<SDL_JoystickID, SDL_GameController*> pads_;  // owned, by instance id
    std::set<SDL_JoystickID> ignored_;                    // joysticks already logged as ignored
};

#endif
