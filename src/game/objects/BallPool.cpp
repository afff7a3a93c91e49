/*
 * Lends out ball clips that are all made in the constructor, with a clip's visibility as the only
 * mark of use: Acquire searches for a hidden one and shows it, and Release hides it again.
 */
#include "game/objects/BallPool.h"

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/objects/ObjectSettings.h"

BallPool::BallPool(LEngine* engine, int count) : engine_(engine)
{
    balls_.reserve(count);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<LClip> clip = ClipLib::CreateClip(kClipSmallBalls, false);
        // A clip that cannot be made ends the filling, so Size may be less than count.
        if (clip == nullptr)
            break;
        clip->SetVisible(false);
        clip->Stop();
        auto ball = std::make_unique<HaloBall>();
        ball->clip = std::move(clip);
        balls_.push_back(std::move(ball));
    }
}

// Each record's clip leaves the window as the record goes.
BallPool::~BallPool() = default;

HaloBall* BallPool::Acquire()
{
    for (auto& b : balls_) {
        if (!b->clip->IsVisible()) {
            b->clip->SetVisible(true);
            b->clip->Stop();
            if (engine_ != nullptr)
                engine_->ShowClip(*b->clip);
            // Layer, angle and velocity still hold the values of the last use.
            return b.get();
        }
    }
    return nullptr;
}

void BallPool::Release(LClip* clip)
{
    if (clip == nullptr)
        return;
    clip->LeaveWindow();
    clip->SetVisible(false);
}

int BallPool::InUse() const
{
    int n = 0;
    for (const auto& b : balls_)
        if (b->clip->IsVisible())
            ++n;
    return n;
}
