#include "app/SdlShellServices.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/EngineConstants.h"
#include "engine/SurfaceUtils.h"
#include "platform/BuildSettings.h"
#include "resources/LMusic.h"

// SdlShellServices in the browser. SDL's window is the page's 800 x 600
// canvas; the page's style sheet sizes it to fill the page with its shape
// kept, so the browser scales the picture, and SDL already gives mouse and
// touch positions in the canvas's own pixels. Full screen is the browser's,
// of the whole page. The page has no desktop: no window position, no
// dragging, no desktop size.

namespace {

// The changed rectangles of the canvas's RGBA picture at pixels (its full
// width and height) go to the canvas; rects holds x, y, w, h for each.
// clang-format off
EM_JS(void, PutCanvasRects, (const unsigned char* pixels, int width, int height, const int* rects, int count),
      {
          const canvas = Module.canvas;
          if (!canvas) {
              return;
          }
          if (!Module.raintreeFirstFrame) {
              Module.raintreeFirstFrame = performance.now();  // since the page's navigation
          }
          if (!Module.raintreeContext) {
              Module.raintreeContext = canvas.getContext("2d", {alpha : false});
          }
          // The picture's view is made again when the memory has grown (the old
          // one is detached then) or moved.
          let image = Module.raintreeImage;
          if (!image || image.data.buffer !== HEAPU8.buffer || Module.raintreePixels !== pixels) {
              image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width,
                                    height);
              Module.raintreeImage = image;
              Module.raintreePixels = pixels;
          }
          for (let i = 0; i < count; ++i) {
              const r = rects + i * 16;
              Module.raintreeContext.putImageData(image, 0, 0, HEAP32[r >> 2], HEAP32[(r + 4) >> 2],
                                                  HEAP32[(r + 8) >> 2], HEAP32[(r + 12) >> 2]);
          }
      });

EM_JS(void, SetPageFullScreen, (int on), {
    if (Module.raintreeSetFullScreen) {
        Module.raintreeSetFullScreen(on !== 0);
    }
});
// clang-format on

// 1 once when the page is not full screen although the game asked for it:
// the browser refused, or the player left it with the browser's own key.
// clang-format off
EM_JS(int, PageLeftFullScreen, (),
      { return Module.raintreeTakeFullScreenLeft ? Module.raintreeTakeFullScreenLeft() : 0; });

EM_JS(void, SetPageTitle, (const char* title), { document.title = UTF8ToString(title); });
// clang-format on

}  // namespace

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
}

void SdlShellServices::PrepareFramebuffer() {}

void SdlShellServices::SetIcon(SDL_Surface* icon)
{
    // The page's icons come with its manifest; the copy is only kept.
    if (icon_ != nullptr) {
        SDL_FreeSurface(icon_);
        icon_ = nullptr;
    }
    if (icon != nullptr) {
        icon_ = SDL_DuplicateSurface(icon);
    }
}

SDL_HitTestResult SdlShellServices::HitTest(SDL_Window*, const SDL_Point*, void*)
{
    return SDL_HITTEST_NORMAL;  // no window to drag in a page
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
}

bool SdlShellServices::WaitForEvent(uint32_t ms)
{
    // A page never blocks: the browser's timer brings the next pass of the
    // loop when the frame is due (the events wait in SDL's queue).
    // Input reaches the page's queue without waking it, so a pass still
    // comes every frame (the loop only ticks when something is due); longer
    // waits would keep the player waiting.
    const uint32_t pass = std::min(ms, static_cast<uint32_t>(kFrameMs + 1));
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(pass));
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

bool SdlShellServices::PollEvent(SDL_Event& event)
{
    if (SDL_PollEvent(&event) != 0) {
        return true;
    }
    if (PageLeftFullScreen() != 0) {
        fullScreen_ = false;
        fullScreenLeft_ = true;
    }
    return false;
}

bool SdlShellServices::TakeFullScreenLeft()
{
    const bool left = fullScreenLeft_;
    fullScreenLeft_ = false;
    return left;
}

SDL_Surface* SdlShellServices::SetVideoMode(int width, int height, bool fullScreen, int)
{
    if (game_ == nullptr) {
        game_ = CreateDisplaySurface(width, height, false);
        // The canvas's bytes: red, green, blue, alpha.
        staging_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (game_ == nullptr || staging_ == nullptr) {
            return nullptr;
        }
        SDL_SetSurfaceBlendMode(game_, SDL_BLENDMODE_NONE);
    }
    if (window_ == nullptr) {
        // Neither high density nor resizable: the canvas keeps the game's
        // pixels and the page's style sheet scales it.
        window_ = SDL_CreateWindow(title_.empty() ? kGameTitle : title_.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                   SDL_WINDOWPOS_UNDEFINED, width, height, 0);
        if (window_ == nullptr) {
            return nullptr;
        }
    }
    if (fullScreen != fullScreen_) {
        SetPageFullScreen(fullScreen ? 1 : 0);
    }
    fullScreen_ = fullScreen;
    return game_;
}

SDL_Surface* SdlShellServices::Output(bool& changed)
{
    changed = false;
    return staging_;
}

void SdlShellServices::Show(SDL_Surface* screen, const std::vector<SDL_Rect>& rects, bool whole)
{
    if (screen == nullptr || screen != game_ || staging_ == nullptr) {
        return;
    }
    shown_.clear();
    if (whole) {
        shown_.push_back(SDL_Rect{0, 0, game_->w, game_->h});
    } else {
        shown_ = rects;
    }
    for (SDL_Rect r : shown_) {
        SDL_Rect at = r;
        SDL_BlitSurface(game_, &r, staging_, &at);
    }
    if (!shown_.empty()) {
        PutCanvasRects(static_cast<const unsigned char*>(staging_->pixels), staging_->w, staging_->h,
                       reinterpret_cast<const int*>(shown_.data()), static_cast<int>(shown_.size()));
    }
}

void SdlShellServices::WindowToGame(int&, int&)
{
    // SDL maps the page's positions to the canvas's pixels, the game's.
}

void SdlShellServices::SetCaption(const char* title)
{
    title_ = title != nullptr ? title : "";
    SetPageTitle(title_.c_str());
}

void SdlShellServices::DesktopSize(int& width, int& height)
{
    width = -1;
    height = -1;
}

void SdlShellServices::UsableAreas(std::vector<SDL_Rect>& areas)
{
    areas.clear();  // the page places the canvas: there is nothing to keep on a display
}

bool SdlShellServices::MoveWindow(int, int, int, int)
{
    return false;  // the page places the canvas
}

void SdlShellServices::RaiseWindow()
{
    // A page cannot bring its tab to the front.
}
