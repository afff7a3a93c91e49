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
// the display. Placement, dragging and the desktop cursor go through SDL's
// window calls; where the driver has no real windows (dummy) they do
// nothing harmful.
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
    // The window, or null before the first mode.
    SDL_Window* Window() const { return window_; }

    uint32_t Ticks() override;
    void WaitForEvent(uint32_t ms) override;
    bool PollEvent(SDL_Event& event) override;
    SDL_Surface* SetVideoMode(int width, int height, bool fullScreen, int windowScale) override;
    const char* LastError() override;
    void UpdateRects(SDL_Surface* screen, const std::vector<SDL_Rect>& rects) override;
    void Flip(SDL_Surface* screen) override;
    void WindowToGame(int& x, int& y) override;
    void SetCaption(const char* title) override;
    void DesktopSize(int& width, int& height) override;
    bool CursorPosition(int& x, int& y) override;
    bool MoveWindow(int x, int y, int width, int height) override;
    void ShowCursor(bool shown) override;
    void PadAdded(int deviceIndex) override;
    bool PadRemoved(SDL_JoystickID instance) override;
    void MusicUpdate() override;
    void MusicPause() override;
    void MusicResume() override;
    void RaiseWindow() override;

private:
    // The window's surface with the scaler laid out for it; null when there
    // is none. changed is set when the layout is new (everything must be shown).
    SDL_Surface* Output(bool& changed);
    // Event watch: where the pointer is on the desktop, from every mouse
    // event of the window as SDL takes it in.
    static int WatchPointer(void* services, SDL_Event* event);
    // Scales the rectangles of screen into the output and shows them.
    void Show(SDL_Surface* screen, const std::vector<SDL_Rect>& rects, bool whole);

    SDL_Window* window_ = nullptr;    // owned
    SDL_Surface* game_ = nullptr;     // owned: what the game draws on
    SDL_Surface* icon_ = nullptr;     // owned copy, applied to every new window
    SDL_Surface* staging_ = nullptr;  // owned: 32-bit output when the window's format differs
    ScreenScaler scaler_;
    int outW_ = 0, outH_ = 0;  // output size the scaler is laid out for
    bool fullScreen_ = false;
    bool pointerKnown_ = false;        // a mouse event of the window has been seen
    int pointerX_ = 0, pointerY_ = 0;  // desktop position of the pointer at that event
    std::string title_;
    std::vector<SDL_Rect> shown_;                         // output rectangles of the frame being shown
    std::map<SDL_JoystickID, SDL_GameController*> pads_;  // owned, by instance id
    std::set<SDL_JoystickID> ignored_;                    // joysticks already logged as ignored
};

#endif
