#include "game/objects/BallPool.h"

#include "engine/ClipLib.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/objects/ObjectSettings.h"

BallPool& BallPool::Instance()
{
    static BallPool pool;
    return pool;
}

void BallPool::Create(LEngine* engine, int count)
{
    if (created_)
        return;
    // Records left from before are only ever hidden ones (in-use balls keep
    // the pool created), so they can go.
    for (auto& b : balls_) {
        if (!b->clip->Visible) {
            delete b->clip;
            b->clip = nullptr;
        }
    }
    balls_.clear();
    engine_ = engine;
    balls_.reserve(count);
    for (int i = 0; i < count; ++i) {
        LClip* clip = ClipLib::CreateClip(kClipSmallBalls, false);
        if (clip == nullptr)
            break;
        clip->SetVisible(false);
        clip->mode = CLIP_STOPPED;
        std::unique_ptr<HaloBall> ball(new HaloBall());
        ball->clip = clip;
        balls_.push_back(std::move(ball));
    }
    created_ = true;
}

HaloBall* BallPool::Acquire()
{
    if (!created_)
        return nullptr;
    for (auto& b : balls_) {
        if (!b->clip->Visible) {
            b->clip->SetVisible(true);
            b->clip->mode = CLIP_STOPPED;
            if (engine_ != nullptr)
                engine_->AddClip(b->clip);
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

void BallPool::Destroy()
{
    for (auto& b : balls_) {
        if (engine_ != nullptr)
            engine_->RemoveClip(b->clip, false);
        delete b->clip;
    }
    balls_.clear();
    engine_ = nullptr;
    created_ = false;
}

int BallPool::InUse() const
{
    int n = 0;
    for (const auto& b : balls_)
        if (b->clip->Visible)
            ++n;
    return n;
}
