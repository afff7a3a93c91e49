#include "app/MainLoop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/EngineConstants.h"
#include "engine/LEngine.h"
#include "platform/BuildSettings.h"
#include "platform/RaiseRequest.h"
#include "platform/StopSignals.h"
#include "app/SdlShellServices.h"
#include "app/AppConstants.h"
#include "app/WindowPlacement.h"
#include "app/WindowScale.h"
#include "platform/Log.h"

MainLoop::MainLoop(ShellServices* services)
    : services_(services), keyRepeat_(kKeyRepeatDelayMs, kKeyRepeatIntervalMs),
      pads_(kPadRepeatDelayMs, kPadRepeatIntervalMs)
{
    services_->SetDragArea(this);
}

MainLoop::~MainLoop()
{
    services_->SetDragArea(nullptr);
}

void MainLoop::StartClock()
{
    frameStart_ = services_->Ticks();
    pacer_.Start(frameStart_);
}

void MainLoop::Run()
{
    while (RunPass()) {
    }
}

bool MainLoop::RunPass()
{
    // Another start of the game in this run folder asked for the window.
    if (TakeRaiseRequest()) {
        services_->RaiseWindow();
    }
    if (StopRequested() || state_.videoFailed) {
        CloseForStop();
        // The shell is not asked for another window: after the loading
        // window it would open the main one.
        if (windows_.Top() == nullptr) {
            return false;
        }
    }
    if (windows_.Top() == nullptr) {
        if (sequence_ == nullptr || !sequence_->Next(windows_)) {
            return false;
        }
        pacer_.Wake(services_->Ticks());  // a new window: the next frame is its own
    }
    uint32_t now = services_->Ticks();
    const uint32_t wait = pacer_.WaitMs(now);
    if (wait > 0) {
        // Nothing due yet: sleep until the next frame is due or an event
        // comes, whichever is first.
        const bool input = services_->WaitForEvent(wait);
        now = services_->Ticks();
        // Input before the frame is due: play catches up with the last frame
        // a 20 ms loop would have run, so that the input finds what that
        // loop would have shown it.
        const int catchUp = input ? pacer_.CatchUpMs(now) : 0;
        if (catchUp > 0) {
            pacer_.BeginCatchUp(catchUp);
            frameStart_ += static_cast<uint32_t>(catchUp);
            RunFrame(static_cast<uint32_t>(catchUp), catchUp);
        }
    } else {
        const uint32_t elapsed = now - frameStart_;  // unsigned: survives the clock wrapping
        frameStart_ = now;
        RunFrame(elapsed, pacer_.BeginFrame(now));
    }

    if (!PumpEvents() && windows_.Top() != nullptr) {
        windows_.Top()->Close(0, 0);
    }

    if (state_.needFullRedraw) {
        if (sequence_ != nullptr) {
            for (LEngine* window : sequence_->ShellWindows()) {
                if (window != nullptr) {
                    window->SetTarget(state_.screen);
                    window->FullRedraw();
                }
            }
        }
        services_->Flip(state_.screen);
        state_.needFullRedraw = false;
    }
    return true;
}

void MainLoop::CloseForStop()
{
    // Every window closes as Alt+F4 closes the topmost one, the main window
    // last; whoever owns them then saves the game and the settings.
    for (int i = 0; i < kMaxStopCloses && windows_.Top() != nullptr; ++i) {
        LEngine* window = windows_.Top();
        window->Close(0, 0);
        if (windows_.Top() == window) {
            break;  // it stays: the loop goes on and the next pass tries again
        }
    }
}

void MainLoop::RunFrame(uint32_t elapsed, int tickMs)
{
    timing_.period += elapsed;
    timing_.intervalSum += elapsed;
    timing_.frames++;
    timing_.framesRun++;
    timing_.onTimerMs = timing_.offscreenMs = timing_.screenMs = timing_.allMs = 0;
    // The report comes before this frame is measured: its phases count towards
    // the next period.
    if (timing_.period > static_cast<uint32_t>(kTimingPeriodMs)) {
        ClosePeriod();
    }

    phaseClock_ = services_->Ticks();

    if (windows_.Top() != nullptr) {
        windows_.Top()->Tick(tickMs, kFrameMs);
    }
    services_->MusicUpdate();

    uint32_t t = services_->Ticks();
    timing_.onTimerMs = t - phaseClock_;
    timing_.onTimerSum += timing_.onTimerMs;
    phaseClock_ = t;

    if (windows_.Top() != nullptr) {
        timing_.clipCount = 0;
        windows_.CollectDirty(timing_.clipCount);
        t = services_->Ticks();
        timing_.offscreenMs = t - phaseClock_;
        timing_.offscreenSum += timing_.offscreenMs;
        phaseClock_ = t;
        Present(windows_.DirtyRects(), windows_.Top()->RenderMode());
        windows_.DirtyRects().clear();
        timing_.screenMs = services_->Ticks() - phaseClock_;
        timing_.allMs = timing_.onTimerMs + timing_.offscreenMs + timing_.screenMs;
        timing_.screenSum += timing_.screenMs;
        timing_.allSum += timing_.allMs;
    }
    PlanNextFrame();
}

void MainLoop::PlanNextFrame()
{
    int due = windows_.Top() != nullptr ? windows_.Top()->StackMsUntilDue() : 0;
    due = std::min(due, services_->MusicMsUntilDue());
    // A held key or pad direction repeats on its own clock, checked each
    // frame; with a pad open SDL polls through every wait anyway.
    if (tickEveryFrame_ || keyRepeat_.Held() || pads_.Repeating() || services_->PadsOpen()) {
        due = 0;
    }
    pacer_.Plan(due);
}

void MainLoop::ClosePeriod()
{
    double budget = static_cast<double>(timing_.frames) * kFrameMs;
    timing_.allShare = timing_.allSum / budget;
    timing_.onTimerShare = timing_.onTimerSum / budget;
    timing_.offscreenShare = timing_.offscreenSum / budget;
    timing_.screenShare = timing_.screenSum / budget;
    timing_.allSum = timing_.onTimerSum = timing_.offscreenSum = timing_.screenSum = 0;
    timing_.period = 0;
    if (state_.showTimingInCaption) {
        char caption[256];
        snprintf(
            caption, sizeof caption,
            "dTime = %d  ALL = %2.1f,  OnTimer = %2.1f,  Offscreen = %2.1f,   Screen = %2.1f  , NClp = %d",
            static_cast<int>(timing_.intervalSum / static_cast<uint32_t>(timing_.frames)),
            timing_.allShare * 100, timing_.onTimerShare * 100, timing_.offscreenShare * 100,
            timing_.screenShare * 100, timing_.clipCount);
        services_->SetCaption(caption);
    }
    timing_.intervalSum = 0;
    timing_.frames = 0;
}

void MainLoop::Present(const DirtyRectList& list, int renderMode)
{
    SDL_Surface* screen = state_.screen;
    if (screen == nullptr) {
        return;
    }
    if (renderMode == 1) {
        services_->Flip(screen);
        return;
    }
    presented_.clear();
    for (const DirtyRect& r : list) {
        int left = r.left < 0 ? 0 : r.left;
        int top = r.top < 0 ? 0 : r.top;
        int right = r.right > screen->w ? screen->w : r.right;
        int bottom = r.bottom > screen->h ? screen->h : r.bottom;
        if (left < right && top < bottom) {
            presented_.push_back(SDL_Rect{left, top, right - left, bottom - top});
        }
    }
    if (!presented_.empty()) {
        services_->UpdateRects(screen, presented_);
    }
}

bool MainLoop::PumpEvents()
{
    // The choice follows the page, as after the options' box.
    if (services_->TakeFullScreenLeft()) {
        state_.fullScreen = false;
    }
    // Whatever input did is looked at by the next frame on the grid.
    SDL_Event event;
    while (services_->PollEvent(event)) {
        pacer_.Wake(services_->Ticks());
        if (!HandleEvent(event)) {
            return false;  // the rest of the queue waits for the next pass
        }
    }
    int key = 0, modifiers = 0;
    while (keyRepeat_.Due(services_->Ticks(), key, modifiers)) {
        pacer_.Wake(services_->Ticks());
        if (!KeyDown(key, modifiers)) {
            keyRepeat_.Clear();
            return false;
        }
    }
    pads_.Repeats(services_->Ticks(), padKeys_);
    if (!padKeys_.empty()) {
        pacer_.Wake(services_->Ticks());
    }
    return DeliverPadKeys();
}

bool MainLoop::DeliverPadKeys()
{
    bool go = true;
    for (size_t i = 0; i < padKeys_.size() && go; ++i) {
        const PadInput::Key& k = padKeys_[i];
        if (k.down) {
            ShowCursor(false);  // the player has the pad in hand
            go = KeyDown(k.key, k.modifiers);
        } else if (windows_.Top() != nullptr) {
            windows_.Top()->OnKeyUp(k.key, k.modifiers);
        }
    }
    padKeys_.clear();
    return go;
}

void MainLoop::PadRemoved(SDL_JoystickID instance)
{
    if (!services_->PadRemoved(instance)) {
        return;  // not one of ours
    }
    pads_.Removed(instance, padKeys_);
    DeliverPadKeys();
    // The player lost the hand on the game: the same pause as switching
    // away, without what the desktop's focus means for the music.
    if (windows_.Top() != nullptr) {
        windows_.Top()->OnActivate(false);
    }
}

void MainLoop::ShowCursor(bool shown)
{
    if (cursorHidden_ == !shown) {
        return;
    }
    cursorHidden_ = !shown;
    services_->ShowCursor(shown);
}

void MainLoop::Activate(bool gained)
{
    if (windows_.Top() != nullptr) {
        windows_.Top()->OnActivate(gained);
    }
    if (gained) {
        services_->MusicResume();
    } else {
        services_->MusicPause();
        keyRepeat_.Clear();  // the key-up goes to whoever has the focus now
        pads_.StopRepeats();
    }
    state_.appInactive = !gained;
}

bool MainLoop::KeyDown(int key, int modifiers)
{
    if (key == SDLK_F4) {
        if ((modifiers & KMOD_ALT) != 0) {
            return false;
        }
        state_.fullScreen = !state_.fullScreen;
        SetVideoMode();
    }
    if (windows_.Top() != nullptr) {
        windows_.Top()->OnKeyDown(key, modifiers);
    }
    return true;
}

bool MainLoop::HandleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
        Activate(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        Activate(false);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // The desktop lost what was shown: show the whole picture again.
        services_->Flip(state_.screen);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The window took its new size after a mode switch: the whole
        // picture again, and the window must still be within reach.
        services_->Flip(state_.screen);
        KeepWindowOnDesktop();
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        KeepWindowOnDesktop();
        break;
    case SDL_WINDOWEVENT_MOVED:
        // The window manager moved the window (the player dragged it, or it
        // placed it): that is where it stands, and where it opens next time.
        // In full screen the window covers the display and says nothing
        // about the frameless window's place.
        if (!state_.fullScreen) {
            state_.windowX = event.data1;
            state_.windowY = event.data2;
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        // The window manager's close (its Alt+F4, a task bar's "close")
        // is the game's own Alt+F4: the topmost window closes.
        return false;
    default:
        break;
    }
    return true;
}

bool MainLoop::HandleEvent(const SDL_Event& event)
{
    LEngine* window = windows_.Top();
    switch (event.type) {
    case SDL_WINDOWEVENT:
        return HandleWindowEvent(event.window);
    case SDL_DISPLAYEVENT:
        // A monitor came, went or turned: the window may stand where no
        // display shows it any more.
        KeepWindowOnDesktop();
        break;
    case SDL_MOUSEMOTION:
        ShowCursor(true);
        if (window != nullptr) {
            int x = event.motion.x, y = event.motion.y;
            services_->WindowToGame(x, y);
            window->OnMouseMove(x, y);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        MouseButtonDown(event.button, window);
        break;
    case SDL_MOUSEBUTTONUP:
        MouseButtonUp(event.button, window);
        break;
    case SDL_MOUSEWHEEL:
        MouseWheel(event.wheel, window);
        break;
    case SDL_KEYDOWN:
        return KeyPressed(event.key);
    case SDL_KEYUP:
        keyRepeat_.Released(event.key.keysym.sym);
        if (window != nullptr)
            window->OnKeyUp(event.key.keysym.sym, event.key.keysym.mod);
        break;
    case SDL_TEXTINPUT:
        if (window != nullptr)
            window->OnTextInput(event.text.text);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        pads_.Button(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN,
                     services_->Ticks(), padKeys_);
        return DeliverPadKeys();
    case SDL_CONTROLLERAXISMOTION:
        pads_.Axis(event.caxis.which, event.caxis.axis, event.caxis.value, services_->Ticks(), padKeys_);
        return DeliverPadKeys();
    case SDL_JOYDEVICEADDED:
        // A game controller comes with both events; the services open it once.
        services_->PadAdded(event.jdevice.which);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        services_->PadAdded(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        PadRemoved(event.cdevice.which);
        break;
    default:
        // Middle button, raw joystick input, and SDL's quit request:
        // with the window's close handled above, that one only repeats it.
        break;
    }
    return true;
}

// A mouse button pressed at the window point of button (a left press on the
// drag strip never comes here: the window manager took it). window is the
// current window when the event came (may be null).
void MainLoop::MouseButtonDown(const SDL_MouseButtonEvent& button, LEngine* window)
{
    int x = button.x, y = button.y;
    services_->WindowToGame(x, y);
    if (button.button == SDL_BUTTON_LEFT) {
        if (window != nullptr)
            window->OnLeftDown(x, y);
    } else if (button.button == SDL_BUTTON_RIGHT) {
        if (window != nullptr)
            window->OnRightDown(x, y);
    }
}

// A mouse button released.
void MainLoop::MouseButtonUp(const SDL_MouseButtonEvent& button, LEngine* window)
{
    int x = button.x, y = button.y;
    services_->WindowToGame(x, y);
    if (button.button == SDL_BUTTON_LEFT) {
        if (window != nullptr)
            window->OnLeftUp(x, y);
    } else if (button.button == SDL_BUTTON_RIGHT) {
        if (window != nullptr)
            window->OnRightUp(x, y);
    }
}

// The wheel turned: one step up or down for the window, whichever way the
// desktop reports it.
void MainLoop::MouseWheel(const SDL_MouseWheelEvent& wheel, LEngine* window)
{
    int steps = wheel.y;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        steps = -steps;
    }
    int x = wheel.mouseX, y = wheel.mouseY;
    services_->WindowToGame(x, y);
    if (window != nullptr && steps > 0) {
        window->OnWheelUp(x, y);
    } else if (window != nullptr && steps < 0) {
        window->OnWheelDown(x, y);
    }
}

// A key pressed (the desktop's own repeats are left out: the game repeats
// keys itself). False for Alt+F4.
bool MainLoop::KeyPressed(const SDL_KeyboardEvent& key)
{
    if (key.repeat != 0) {
        return true;
    }
    const int sym = key.keysym.sym;
    const int modifiers = key.keysym.mod;
    keyRepeat_.Pressed(sym, modifiers, services_->Ticks());
    if (!KeyDown(sym, modifiers)) {
        keyRepeat_.Clear();
        return false;
    }
    return true;
}

SDL_Surface* MainLoop::TryMode(bool fullScreen)
{
    SDL_Surface* screen = services_->SetVideoMode(kWindowWidth, kWindowHeight, fullScreen,
                                                  fullScreen ? 1 : WindowFactor());
    if (screen != nullptr && !fullScreen) {
        PlaceMainWindow();
    }
    return screen;
}

bool MainLoop::SetVideoMode()
{
    SDL_Surface* screen = TryMode(state_.fullScreen);
    if (screen == nullptr) {
        // A stored mode the display cannot show must not lock the player out.
        screen = TryMode(!state_.fullScreen);
        if (screen != nullptr) {
            state_.fullScreen = !state_.fullScreen;
        }
    }
    if (screen == nullptr) {
        LogToOutputFormat("Unable to set video mode: %s\n", services_->LastError());
        // The windows close as at a stop signal, saving the game; the
        // program then ends with code 1.
        state_.videoFailed = true;
        return false;
    }
    state_.screen = screen;
    state_.needFullRedraw = true;
    return true;
}

void MainLoop::SetFullScreen(bool on)
{
    if (on != state_.fullScreen) {
        state_.fullScreen = on;
        SetVideoMode();
    }
}

int MainLoop::WindowFactor()
{
    if (windowFactor_ == 0) {
        int w = -1, h = -1;
        services_->DesktopSize(w, h);
        std::ostringstream note;
        windowFactor_ = WindowScale::Choose(scaleSetting_.c_str(), w, h, note);
        Log(note.str());
    }
    return windowFactor_;
}

void MainLoop::PlaceMainWindow()
{
    int& x = state_.windowX;
    int& y = state_.windowY;
    if (x == -1 || y == -1) {
        // Never placed: the middle of the desktop.
        int w = -1, h = -1;
        services_->DesktopSize(w, h);
        if (w != -1 && h != -1) {
            x = (w - kWindowWidth * WindowFactor()) / 2;
            y = (h - kWindowHeight * WindowFactor()) / 2;
        }
    }
    KeepPositionReachable();
    PlaceWindow(x, y, kWindowWidth * WindowFactor(), kWindowHeight * WindowFactor());
}

void MainLoop::KeepWindowOnDesktop()
{
    if (state_.fullScreen || state_.screen == nullptr) {
        return;
    }
    if (KeepPositionReachable()) {
        PlaceWindow(state_.windowX, state_.windowY, kWindowWidth * WindowFactor(),
                    kWindowHeight * WindowFactor());
    }
}

bool MainLoop::KeepPositionReachable()
{
    const SDL_Rect window = {state_.windowX, state_.windowY, kWindowWidth * WindowFactor(),
                             kWindowHeight * WindowFactor()};
    std::vector<SDL_Rect> areas;
    services_->UsableAreas(areas);
    const SDL_Point reachable = WindowPlacement::KeepReachable(window, kDragStripHeight * WindowFactor(),
                                                               areas);
    if (reachable.x == window.x && reachable.y == window.y) {
        return false;
    }
    LogFormat("The window at (%d, %d) is out of reach on every display; it goes to (%d, %d).\n", window.x,
              window.y, reachable.x, reachable.y);
    state_.windowX = reachable.x;
    state_.windowY = reachable.y;
    return true;
}

bool MainLoop::Draggable(int x, int y)
{
    if (state_.fullScreen || x < 0 || x >= kWindowWidth || y < 0 || y >= kDragStripHeight) {
        return false;
    }
    // A control in the strip (the logo button) stays a control: a press on
    // it must reach the window that shows it.
    const LEngine* window = windows_.Top();
    if (window == nullptr) {
        return true;
    }
    const int px = x - window->X();
    const int py = y - window->Y();
    for (const LClipControl* c : window->Controls()) {
        const int left = TruncCoord(c->X()) - c->AlignX();
        const int top = TruncCoord(c->Y()) - c->AlignY();
        if (c->IsVisible() && px >= left && px <= left + c->PicW() && py >= top && py <= top + c->PicH()) {
            return false;
        }
    }
    return true;
}

void MainLoop::PlaceWindow(int x, int y, int width, int height)
{
    services_->SetCaption(kGameTitle);
    services_->MoveWindow(x, y, width, height);
}

void MainLoop::ShowWholeScreen()
{
    services_->Flip(state_.screen);
}

void MainLoop::RefreshCaption()
{
    services_->SetCaption(kGameTitle);
}

void RunMainLoop()
{
    TheMainLoop().Run();
}

bool PumpEvents()
{
    return TheMainLoop().PumpEvents();
}

bool SetVideoMode()
{
    return TheMainLoop().SetVideoMode();
}

void PlaceMainWindow()
{
    TheMainLoop().PlaceMainWindow();
}

void PlaceWindow(int x, int y, int width, int height)
{
    TheMainLoop().PlaceWindow(x, y, width, height);
}

void RefreshCaption()
{
    TheMainLoop().RefreshCaption();
}
