#include "app/SdlShellServices.h"

#include <cstring>

#include "engine/SurfaceUtils.h"
#include "platform/BuildSettings.h"
#include "resources/LMusic.h"

SdlShellServices::~SdlShellServices()
{
    ClosePads();
    CloseWindow();
    if (icon_ != nullptr) {
        SDL_FreeSurface(icon_);
    }
}

void SdlShellServices::PrepareHints()
{
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
}

void SdlShellServices::PrepareFramebuffer()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
}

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

int SdlShellServices::WatchPointer(void* services, SDL_Event* event)
{
    auto* self = static_cast<SdlShellServices*>(services);
    if (self->window_ == nullptr) {
        return 1;
    }
    int x = 0, y = 0;
    if (event->type == SDL_MOUSEMOTION && event->motion.windowID == SDL_GetWindowID(self->window_)) {
        x = event->motion.x;
        y = event->motion.y;
    } else if ((event->type == SDL_MOUSEBUTTONDOWN || event->type == SDL_MOUSEBUTTONUP) &&
               event->button.windowID == SDL_GetWindowID(self->window_)) {
        x = event->button.x;
        y = event->button.y;
    } else {
        return 1;
    }
    // The event is read where the window stands now: the game moves its
    // window only between reads, and waits until the move is done.
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(self->window_, &wx, &wy);
    self->pointerX_ = wx + x;
    self->pointerY_ = wy + y;
    self->pointerKnown_ = true;
    return 1;
}

void SdlShellServices::CloseWindow()
{
    if (window_ != nullptr) {
        SDL_DelEventWatch(WatchPointer, this);
        pointerKnown_ = false;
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

uint32_t SdlShellServices::Ticks()
{
    return SDL_GetTicks();
}

void SdlShellServices::WaitForEvent(uint32_t ms)
{
    // With no event pointer SDL leaves the event in the queue. While game
    // controllers are open SDL polls here instead of sleeping on the
    // display's connection, a millisecond at a time, so a pad's press ends
    // the wait about as soon as a key's; at worst it waits for the next
    // frame, 20 ms.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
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
        SDL_AddEventWatch(WatchPointer, this);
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

const char* SdlShellServices::LastError()
{
    return SDL_GetError();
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
    if (out->w != outW_ || out->h != outH_) {
        outW_ = out->w;
        outH_ = out->h;
        scaler_.Configure(game_->w, game_->h, outW_, outH_);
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
        shown_.push_back(SDL_Rect{0, 0, out->w, out->h});
    } else {
        for (const SDL_Rect& r : rects) {
            const SDL_Rect o = scaler_.Scale(game_, target, r);
            if (o.w > 0 && o.h > 0) {
                shown_.push_back(o);
            }
        }
    }
    if (locked) {
        SDL_UnlockSurface(target);
    }
    if (!direct) {
        for (SDL_Rect r : shown_) {
            SDL_Rect at = r;
            SDL_BlitSurface(staging_, &r, out, &at);
        }
    }
    if (!shown_.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, shown_.data(), static_cast<int>(shown_.size()));
    }
}

void SdlShellServices::UpdateRects(SDL_Surface* screen, const std::vector<SDL_Rect>& rects)
{
    Show(screen, rects, false);
}

void SdlShellServices::Flip(SDL_Surface* screen)
{
    Show(screen, std::vector<SDL_Rect>(), true);
}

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
        x = static_cast<int>(static_cast<long long>(x) * pw / ww);
        y = static_cast<int>(static_cast<long long>(y) * ph / wh);
    }
    scaler_.OutputToGame(x, y);
}

void SdlShellServices::SetCaption(const char* title)
{
    title_ = title != nullptr ? title : "";
    if (window_ != nullptr) {
        SDL_SetWindowTitle(window_, title_.c_str());
    }
}

void SdlShellServices::DesktopSize(int& width, int& height)
{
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

bool SdlShellServices::CursorPosition(int& x, int& y)
{
    if (window_ == nullptr) {
        return false;
    }
    // The pointer as the window's own events place it on the desktop. While
    // the button is held SDL keeps those events coming outside the window
    // too. SDL's global pointer state is a cache that X11 refreshes only on
    // raw input events, which do not always come during a drag.
    SDL_PumpEvents();
    if (pointerKnown_) {
        x = pointerX_;
        y = pointerY_;
        return true;
    }
    int cx = 0, cy = 0;
    SDL_GetGlobalMouseState(&cx, &cy);
    x = cx;
    y = cy;
    return true;
}

bool SdlShellServices::MoveWindow(int x, int y, int width, int height)
{
    if (window_ == nullptr) {
        return false;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (!fullScreen_ && (w != width || h != height)) {
        SDL_SetWindowSize(window_, width, height);
    }
    SDL_SetWindowPosition(window_, x, y);
    SDL_ShowWindow(window_);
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

void SdlShellServices::ShowCursor(bool shown)
{
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}
