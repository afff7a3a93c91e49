/*
 * Layers a level's sky: a landscape stamped into the window, then a mist clip, the cloud and the
 * rainbow arc. Init has to run first, then SetLevel as each level starts; SetPercent hands the
 * progress to mist, cloud and arc, while Whiten drives the mist alone. The mist's strength is
 * changed through FillMist, which repaints its surface and records the alpha.
 */
#include "game/GameBackground.h"

#include <cstdio>

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/WindowPicture.h"
#include "game/objects/GameRain.h"
#include "platform/Log.h"

GameBackground::GameBackground() = default;

GameBackground::~GameBackground()
{
    Release();
}

void GameBackground::Init(LEngine* engine, bool visible)
{
    Release();
    engine_ = engine;
    animated_ = visible;
    rain_ = std::make_unique<GameRain>(engine);
    cloud_.Init(engine, visible);

    mist_ = std::make_unique<LClip>();
    mist_->CreateBlank(kMistW, kMistH, true);
    mist_->SetPos(0.0, 0.0);
    if (engine_ != nullptr) {
        engine_->ShowClip(*mist_);
    }
}

int GameBackground::MistAlphaForPercent(int p)
{
    // Percent 50 gives 50 * 150 / 100 = 75; multiplying before dividing keeps the small shares
    // from rounding to 0.
    return (100 - p) * kMistAlpha / 100;
}

void GameBackground::FillMist(int alpha)
{
    if (alpha < 0) {
        alpha = 0;
    } else if (alpha > 255) {
        alpha = 255;  // a long lost-level sequence saturates instead of wrapping
    }
    mistAlpha_ = alpha;
    if (mist_ == nullptr || mist_->Surface() == nullptr) {
        return;
    }
    SDL_Surface* s = mist_->Surface();
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(alpha)));
    // The mist ends short of the right edge of the screen, where the sky still
    // shows between the tree and the frame; it thins out towards its edge so
    // that no line is seen there.
    for (int i = 0; i < kMistFadeW && i < s->w; ++i) {
        SDL_Rect column = {static_cast<Sint16>(s->w - 1 - i), 0, 1, static_cast<Uint16>(s->h)};
        // With alpha 150 the outermost column gets 150 * 1 / 200 = 0 and the innermost (i = 99)
        // 150 * 199 / 200 = 149, which meets the full fill without a visible step.
        const int a = alpha * (2 * i + 1) / (2 * kMistFadeW);
        SDL_FillRect(s, &column, SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(a)));
    }
    mist_->MarkChanged();
}

void GameBackground::SetLevel(int levelIndex)
{
    FillMist(kMistAlpha);
    if (mist_ != nullptr) {
        mist_->SetVisible(animated_);
    }

    const int id = kClipLandscapeFirst + levelIndex;
    if (id >= kClipLandscapeFirst && id <= kLastLandscape) {
        std::unique_ptr<LClip> landscape = ClipLib::CreateClip(id, false);
        if (landscape != nullptr && engine_ != nullptr) {
            engine_->StampClip(std::move(landscape));  // the window destroys it
        }
    } else {
        LogFormat("GameBackground: no landscape for level %d\n", levelIndex);
    }

    if (rain_ != nullptr) {
        rain_->Reset();
    }
    cloud_.Reset();
    whiteness_ = kMistAlpha;
}

void GameBackground::SetPercent(int p)
{
    if (!animated_) {
        return;
    }
    if (p >= 100) {
        if (mist_ != nullptr) {
            // A later, lower percent refills the mist but does not show it again; SetLevel does
            // that.
            mist_->SetVisible(false);
        }
    } else if (p >= 0) {
        FillMist(MistAlphaForPercent(p));
    }
    cloud_.SetPercent(p);
    if (rain_ != nullptr) {
        rain_->SetTarget(p);
    }
}

void GameBackground::Whiten()
{
    // Counts from 150, not from the mist's present alpha, so the first step after SetLevel gives
    // 155 whatever the percent was.
    whiteness_ += kWhitenStep;
    FillMist(whiteness_);
}

void GameBackground::Release()
{
    mist_.reset();
    cloud_.Release();
    rain_.reset();
}
