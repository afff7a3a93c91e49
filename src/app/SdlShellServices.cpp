#include "app/SdlShellServices.h"

#include <cstring>

#include "engine/SurfaceUtils.h"
#include "platform/BuildSettings.h"
#include "platform/Log.h"
#include "resources/LMusic.h"
#include "windows/Globals.h"

namespace {

// False for the drivers that draw into memory only (dummy, offscreen): their
// windows stand on no desktop and no window manager moves them.
bool HasRealWindows()
{
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver != nullptr && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

}  // namespace

SdlShellServices::~SdlShellServices()
{
    ClosePads();
    CloseWindow();
    // The icon is not part of CloseWindow, because a window opened later gets it again; it goes
    // only here or when SetIcon replaces it.
    if (icon_ != nullptr) {
        SDL_FreeSurface(icon_);
    }
}

// Call this before SDL is initialised, since SDL decides about its signal handlers then. Closing
// the window posts no quit event, SIGINT and SIGTERM keep the process's own handling, and a
// full-screen window stays up when it loses the focus.
void SdlShellServices::PrepareHints()
{
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
}

// Needs the video subsystem running, as there is no driver name before that, and must come before
// the first SDL_GetWindowSurface, where SDL reads the hint. Other drivers keep SDL's own choice.
void SdlShellServices::PrepareFramebuffer()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
}

// Keeps a copy, so the caller still owns the surface it passed. Null drops the copy but leaves an
// open window's present icon as it is.
void SdlShellServices::SetIcon(SDL_Surface* icon)
{
    if (icon_ != nullptr) {
        SDL_FreeSurface(icon_);
        icon_ = nullptr;
    }
    if (icon != nullptr) {
        icon_ = SDL_DuplicateSurface(icon);
    }
    if (window_ != nullptr && icon_ != nullptr) {
        SDL_SetWindowIcon(window_, icon_);
    }
}

SDL_HitTestResult SdlShellServices::HitTest(SDL_Window*, const SDL_Point* point, void* services)
{
    auto* self = static_cast<SdlShellServices*>(services);
    return self->DragsAt(point->x, point->y) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

bool SdlShellServices::DragsAt(int x, int y)
{
    if (fullScreen_ || dragArea_ == nullptr || window_ == nullptr || game_ == nullptr) {
        return false;
    }
    // The strip is the game's top rows: at scale 2 the window's top 80.
    WindowToGame(x, y);
    return dragArea_->Draggable(x, y);
}

void SdlShellServices::CloseWindow()
{
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (game_ != nullptr) {
        SDL_FreeSurface(game_);
        game_ = nullptr;
    }
    if (staging_ != nullptr) {
        SDL_FreeSurface(staging_);
        staging_ = nullptr;
    }
    outW_ = outH_ = 0;
}

bool SdlShellServices::WaitForEvent(uint32_t ms)
{
    // With no event pointer SDL leaves the event in the queue. While game
    // controllers are open SDL polls here instead of sleeping on the
    // display's connection, a millisecond at a time, so a pad's press ends
    // the wait about as soon as a key's; at worst it waits for the next
    // frame, 20 ms.
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)) != 0;
}

bool SdlShellServices::PollEvent(SDL_Event& event)
{
    return SDL_PollEvent(&event) != 0;
}

SDL_Surface* SdlShellServices::SetVideoMode(int width, int height, bool fullScreen, int windowScale)
{
    if (windowScale < 1) {
        windowScale = 1;
    }
    if (game_ == nullptr) {
        game_ = CreateDisplaySurface(width, height, false);
        if (game_ == nullptr) {
            return nullptr;
        }
    }
    const int w = width * windowScale;
    const int h = height * windowScale;
    if (window_ == nullptr) {
        Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI;
        if (fullScreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        window_ = SDL_CreateWindow(title_.empty() ? kGameTitle : title_.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (window_ == nullptr) {
            return nullptr;
        }
        if (icon_ != nullptr) {
            SDL_SetWindowIcon(window_, icon_);
        }
        // The desktop's own move drags the window: it follows the pointer
        // exactly, and it works where a program may not place its own
        // window (Wayland).
        if (SDL_SetWindowHitTest(window_, HitTest, this) != 0 && HasRealWindows()) {
            LogFormat("Warning: the window cannot be dragged by its top strip here: %s\n", SDL_GetError());
        }
    } else if (fullScreen) {
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            return nullptr;
        }
    } else {
        if (SDL_SetWindowFullscreen(window_, 0) != 0) {
            return nullptr;
        }
        SDL_SetWindowSize(window_, w, h);
    }
    fullScreen_ = fullScreen;
    outW_ = outH_ = 0;  // lay the picture out again at the next showing
    return game_;
}

SDL_Surface* SdlShellServices::Output(bool& changed)
{
    changed = false;
    if (window_ == nullptr) {
        return nullptr;
    }
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    if (out == nullptr) {
        return nullptr;
    }
    // The settings' choice of sharp pixels is followed as soon as it changes.
    if (out->w != outW_ || out->h != outH_ || Globals.SharpPixels != sharpPixels_) {
        outW_ = out->w;
        outH_ = out->h;
        sharpPixels_ = Globals.SharpPixels;
        scaler_.Configure(game_->w, game_->h, outW_, outH_, sharpPixels_);
        if (staging_ != nullptr) {
            SDL_FreeSurface(staging_);
            staging_ = nullptr;
        }
        changed = true;
    }
    return out;
}

void SdlShellServices::Show(SDL_Surface* screen, const std::vector<SDL_Rect>& rects, bool whole)
{
    if (screen == nullptr || screen != game_) {
        return;
    }
    bool changed = false;
    SDL_Surface* out = Output(changed);
    if (out == nullptr) {
        return;
    }
    whole = whole || changed;
    // The scaler writes 32-bit words of the game's layout; a window of
    // another format gets them through a staging surface.
    const bool direct = out->format->format == game_->format->format;
    SDL_Surface* target = out;
    if (!direct) {
        if (staging_ == nullptr) {
            staging_ = CreateDisplaySurface(out->w, out->h, false);
            if (staging_ == nullptr) {
                return;
            }
        }
        target = staging_;
    }
    const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    shown_.clear();
    if (whole) {
        scaler_.ClearBorders(target);
        scaler_.Scale(game_, target, SDL_Rect{0, 0, game_->w, game_->h});
        // The borders were painted too, so the whole output is presented and not just the picture
        // area.
        shown_.push_back(SDL_Rect{0, 0, out->w, out->h});
    } else {
        for (const SDL_Rect& r : rects) {
            const SDL_Rect o = scaler_.Scale(game_, target, r);
            // Scale returns an empty rectangle when the game rectangle lies outside the picture.
            if (o.w > 0 && o.h > 0) {
                shown_.push_back(o);
            }
        }
    }
    // Unlocked before the copy below, since SDL does not blit locked surfaces.
    if (locked) {
        SDL_UnlockSurface(target);
    }
    if (!direct) {
        for (SDL_Rect r : shown_) {
            // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so
            // it gets a copy and shown_ stays intact for the update. Staging and output are the
            // same size, hence the same position in both.
            SDL_Rect at = r;
            SDL_BlitSurface(staging_, &r, out, &at);
        }
    }
    if (!shown_.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, shown_.data(), static_cast<int>(shown_.size()));
    }
}

// Leaves x and y untouched when there is no window or no output surface.
void SdlShellServices::WindowToGame(int& x, int& y)
{
    if (window_ == nullptr || game_ == nullptr) {
        return;
    }
    bool changed = false;
    if (Output(changed) == nullptr) {
        return;
    }
    // Events come in the window's units, which a high-density display
    // counts in more than one pixel each.
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    if (ww > 0 && wh > 0 && (pw != ww || ph != wh)) {
        // With a window 800 units and 1600 pixels wide, x = 100 becomes 200, which the scaler at
        // factor 2 maps back to game column 100. The product is taken in 64 bits so that it cannot
        // overflow.
        x = static_cast<int>(static_cast<long long>(x) * pw / ww);
        y = static_cast<int>(static_cast<long long>(y) * ph / wh);
    }
    scaler_.OutputToGame(x, y);
}

// The title is kept for windows opened later; while it is empty, SetVideoMode uses kGameTitle.
void SdlShellServices::SetCaption(const char* title)
{
    title_ = title != nullptr ? title : "";
    if (window_ != nullptr) {
        SDL_SetWindowTitle(window_, title_.c_str());
    }
}

void SdlShellServices::DesktopSize(int& width, int& height)
{
    // Both stay -1 when the size cannot be found.
    width = -1;
    height = -1;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return;
    }
    int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (display < 0) {
        display = 0;
    }
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        width = mode.w;
        height = mode.h;
    }
}

void SdlShellServices::UsableAreas(std::vector<SDL_Rect>& areas)
{
    areas.clear();
    if (!HasRealWindows()) {
        return;  // nothing to keep on a desktop
    }
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect area;
        if (SDL_GetDisplayUsableBounds(i, &area) == 0 && area.w > 0 && area.h > 0) {
            areas.push_back(area);
        }
    }
}

bool SdlShellServices::MoveWindow(int x, int y, int width, int height)
{
    if (window_ == nullptr) {
        return false;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // In full screen the desktop sets the size, so only a windowed size is corrected.
    if (!fullScreen_ && (w != width || h != height)) {
        SDL_SetWindowSize(window_, width, height);
    }
    SDL_SetWindowPosition(window_, x, y);
    SDL_ShowWindow(window_);
    return true;
}

bool SdlShellServices::TakeFullScreenLeft()
{
    return false;
}

void SdlShellServices::RaiseWindow()
{
    if (window_ == nullptr) {
        return;
    }
    // A minimised window is mapped again first: raising alone leaves it an icon.
    if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
        SDL_RestoreWindow(window_);
    }
    SDL_RaiseWindow(window_);
}
