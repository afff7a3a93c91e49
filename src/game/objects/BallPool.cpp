#include "game/objects/BallPool.h"

#include "engine/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/objects/ObjectSettings.h"

BallPool::BallPool(LEngine* engine, int count) : engine_(engine)
{
    balls_.reserve(count);
    for (int i = 0; i < count; ++i) {
        LClip* clip = ClipLib::CreateClip(kClipSmallBalls, false);
        if (clip == nullptr)
            break;
        clip->SetVisible(false);
        clip->mode = CLIP_STOPPED;
        std::unique_ptr<HaloBall> ball(new HaloBall());
        ball->clip.reset(clip);
        balls_.push_back(std::move(ball));
    }
}

BallPool::~BallPool()
{
    // Out of the window's list first; the records then delete their clips.
    for (auto& b : balls_) {
        if (engine_ != nullptr)
            engine_->RemoveClip(b->clip.get(), false);
    }
}

HaloBall* BallPool::Acquire()
{
    for (auto& b : balls_) {
        if (!b->clip->Visible) {
            b->clip->SetVisible(true);
            b->clip->mode = CLIP_STOPPED;
            if (engine_ != nullptr)
                engine_->AddClip(b->clip.get());
            return b.get();
        }
    }
    return nullptr;
}

void BallPool::Release(LClip* clip)
{
    if (clip == nullptr)
        return;
    if (engine_ != nullptr)
        engine_->RemoveClip(clip, false);
    clip->SetVisible(false);
}

int BallPool::InUse() const
{
    int n = 0;
    for (const auto& b : balls_)
        if (b->clip->Visible)
            ++n;
    return n;
}
