/*
 * Reveals the rainbow arc by rewriting its picture's alpha. Reset makes the hidden picture,
 * SetTarget names a goal, and Step calls Reveal with a value one percent nearer at each timer
 * signal. Reveal compares the new edges with fadeStart_ and visibleStart_ and rewrites the columns
 * between them and the soft edge, so both fields must match what the picture shows. Picture and
 * window coordinates differ by the clip's position.
 */
#include "game/objects/GameRain.h"

#include <algorithm>

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/EngineConstants.h"
#include "engine/EngineServices.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/GameConstants.h"
#include "game/objects/ObjectSettings.h"
#include "content/SoundTable.h"
#include "game/WindowPicture.h"

namespace {

constexpr int kMaxPercent = 100;
constexpr int kEndPointInset = 25;  // half the soft edge: the end point sits in its middle

int ClampPercent(int percent)
{
    return std::max(GameRain::kMinPercent, std::min(kMaxPercent, percent));
}

}  // namespace

GameRain::GameRain(LEngine* engine)
    : stepCounter_(0, true), engine_(engine), current_(0), target_(0), fadeStart_(0), visibleStart_(0)
{}

GameRain::~GameRain()
{
    clip_.reset();
}

void GameRain::Reset()
{
    stepCounter_.Start(kStepPeriodMs, true);
    current_ = 0;
    target_ = 0;
    clip_.reset();
    // The arc's alpha is rewritten step by step, so it gets its own image.
    clip_ = ClipLib::CreateClip(kClipRain, true);
    if (clip_ == nullptr)
        return;
    if (engine_ != nullptr)
        engine_->ShowClip(*clip_);
    clip_->SetAlpha(0, nullptr, true);
    // Both edges start at the right border, meaning nothing is shown, so Reveal(0) opens the stub
    // from there. current_ stays 0 while the picture shows 6 %, so the steps up to 6 change
    // nothing visible.
    fadeStart_ = clip_->PicW();
    visibleStart_ = clip_->PicW();
    Reveal(0);
}

void GameRain::SetTarget(int percent)
{
    target_ = percent;
}

void GameRain::Step(int elapsedMs)
{
    if (target_ == current_)
        return;
    if (!stepCounter_.Step(elapsedMs))
        return;
    const int diff = target_ - current_;
    int direction = 1;
    if (diff < 0) {
        direction = -1;
        Sound().Play(kSoundRemoveRain, kSoundAnyChannel);
    }
    Reveal(current_ + direction * std::min(direction * diff, 1));
}

int GameRain::MsUntilDue() const
{
    return target_ == current_ ? kNotDueMs : stepCounter_.UntilSignal();
}

// A gives the band's lower edge and B its upper one, since y grows downwards. The curves are read
// at the two end columns alone.
void GameRain::BandRect(int x, int w, int& top, int& h) const
{
    const int x2 = x + w;
    top = std::min(RainCurveB(x), RainCurveB(x2));
    h = std::max(RainCurveA(x), RainCurveA(x2)) - top;
}

void GameRain::Invalidate(int x, int y, int w, int h)
{
    if (engine_ == nullptr || clip_ == nullptr)
        return;
    // The rectangle is in picture coordinates; the window wants its own.
    SDL_Rect r;
    r.x = static_cast<Sint16>(x + static_cast<int>(clip_->X()) - clip_->AlignX());
    r.y = static_cast<Sint16>(y + static_cast<int>(clip_->Y()) - clip_->AlignY());
    // A negative size would wrap to a large one in the unsigned field.
    r.w = static_cast<Uint16>(std::max(0, w));
    r.h = static_cast<Uint16>(std::max(0, h));
    engine_->InvalidateRect(r);
}

// For a picture 600 pixels wide, 50 % puts visible at 300 and fade at 250. A step to 51 % moves
// them to 294 and 244, so columns 294 … 300 turn opaque and 244 … 293 get the ramp. At 100 % both
// edges are 0 and no ramp is left.
void GameRain::Reveal(int percent)
{
    current_ = percent;
    percent = ClampPercent(percent);
    if (clip_ == nullptr)
        return;

    const int w = clip_->PicW();
    int visible = w - (w * percent) / 100;
    int fade = visible - kSoftEdge;
    if (visible >= w)
        visible = w - 1;
    if (fade < 0)
        fade = 0;

    if (fade > fadeStart_) {
        // The arc shrinks: what lay left of the new soft edge disappears.
        const int rw = fade - fadeStart_ + 1;
        int top = 0;
        int h = 0;
        BandRect(fadeStart_, rw, top, h);
        SDL_Rect r = {static_cast<Sint16>(fadeStart_), static_cast<Sint16>(top), static_cast<Uint16>(rw),
                      static_cast<Uint16>(std::max(0, h))};
        clip_->SetAlpha(0, &r, false);
        Invalidate(r.x, r.y, r.w, r.h);
    }
    fadeStart_ = fade;

    if (visible < visibleStart_) {
        // The arc grows: the newly covered part becomes fully opaque.
        const int rw = visibleStart_ - visible + 1;
        int top = 0;
        int h = 0;
        BandRect(visible, rw, top, h);
        SDL_Rect r = {static_cast<Sint16>(visible), static_cast<Sint16>(top), static_cast<Uint16>(rw),
                      static_cast<Uint16>(std::max(0, h))};
        clip_->SetAlpha(255, &r, false);
        Invalidate(r.x, r.y, r.w, r.h);
    }
    visibleStart_ = visible;

    // The ramp is written last and over its full width, because the new soft edge can still hold
    // columns of the old ramp or of the opaque part.
    const int ew = visibleStart_ - fadeStart_;
    if (ew > 0) {
        int top = 0;
        int h = 0;
        BandRect(fadeStart_, ew, top, h);
        SDL_Rect r = {static_cast<Sint16>(fadeStart_), static_cast<Sint16>(top), static_cast<Uint16>(ew),
                      static_cast<Uint16>(std::max(0, h))};
        clip_->SetAlphaChannel(0, 255, &r);
        Invalidate(r.x, r.y, r.w, r.h);
    }
}

void GameRain::EndPoint(int percent, int& x, int& y) const
{
    if (clip_ == nullptr)
        return;
    percent = ClampPercent(percent);
    const int w = clip_->PicW();
    // At 50 % of a picture 600 wide this is 600 − 300 − 25 = 275.
    const int px = w - (w * percent) / 100 - kEndPointInset;
    const int py = (RainCurveB(px) + RainCurveA(px)) / 2;
    x = static_cast<int>(clip_->X()) + px;
    y = static_cast<int>(clip_->Y()) + py;
}

int GameRain::BandY(int x, int mode) const
{
    const int cx = x - (clip_ != nullptr ? static_cast<int>(clip_->X()) : 0);
    const int a = RainCurveA(cx);
    const int b = RainCurveB(cx);
    if (mode == -1)
        return (b + a) / 2;
    // b − a is negative, so this lies above the top edge by a seventh of the band's height: a =
    // 170 and b = 100 give 90.
    return b + (b - a) / 7;
}

bool GameRain::BandCorners(int x, BandQuad& out) const
{
    if (clip_ == nullptr)
        return false;
    const int xl = x - kSoftEdge;
    const int xr = x + kSoftEdge;
    out.topLeftX = xl;
    out.topLeftY = RainCurveB(xl);
    out.bottomLeftX = xl;
    out.bottomLeftY = RainCurveA(xl);
    out.topRightX = xr;
    out.topRightY = RainCurveB(xr);
    out.bottomRightX = xr;
    out.bottomRightY = RainCurveA(xr);
    return true;
}
