/*
 * Keeps a fixed set of spark clips and reuses them, so a burst creates no clips. A clip's
 * visibility is the busy flag: Burst claims sparks through Acquire and gives them a frame range
 * and a velocity, Tick moves the visible ones, and Release hides them again. A backward spark that
 * reaches its end frame fires forward bursts, whose sparks end without multiplying. Changed start
 * times only set dirty_; the sort itself runs at the end of Tick.
 */
#include "game/objects/SparkPool.h"

#include <algorithm>
#include <cstdlib>

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "engine/EngineServices.h"
#include "game/WindowPicture.h"
#include "game/objects/ObjectSettings.h"
#include "game/objects/RandUnit.h"
#include "platform/Random.h"

namespace {

constexpr int kSparkDepth = -100;    // in front of drops and balls
constexpr int kSparkSteps = 6;       // steps a spark plays
constexpr int kReverseStart = 5;     // a reverse spark starts on the last frame of its group
constexpr int kColourGroups = 14;    // colour groups of the strip
constexpr double kSparkLift = 0.02;  // upward pull per tick, pixels per tick²

}  // namespace

SparkPool::SparkPool() : engine_(nullptr), created_(false), dirty_(false) {}

SparkPool::~SparkPool()
{
    Clear();
}

void SparkPool::Create(LEngine* engine, int count)
{
    if (created_)
        return;
    Clear();
    engine_ = engine;
    sparks_.reserve(count);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<LClip> clip = ClipLib::CreateClip(kClipSmallBalls, false);
        // A clip that cannot be made is left out, so the pool may hold fewer than count sparks,
        // but none without a clip.
        if (clip == nullptr)
            continue;
        clip->SetVisible(false);
        sparks_.push_back(Spark{0, 0, false, 0, 0.0, 0.0, std::move(clip)});
    }
    created_ = true;
    dirty_ = true;
}

void SparkPool::Clear()
{
    sparks_.clear();  // a spark on screen leaves the window as its clip goes
    created_ = false;
}

int SparkPool::ActiveCount() const
{
    int n = 0;
    for (const Spark& s : sparks_)
        if (s.clip->IsVisible())
            ++n;
    return n;
}

// While all sparks are busy, repeated calls return the same last one, so the rest of a burst lands
// on a single clip.
SparkPool::Spark* SparkPool::Acquire()
{
    if (sparks_.empty())
        return nullptr;
    for (Spark& s : sparks_) {
        if (!s.clip->IsVisible()) {
            s.clip->SetVisible(true);
            if (engine_ != nullptr)
                engine_->ShowClip(*s.clip);
            return &s;
        }
    }
    // Every spark is busy: the newest one is taken over.
    return &sparks_.back();
}

void SparkPool::Release(Spark& s)
{
    if (engine_ != nullptr)
        s.clip->LeaveWindow();
    s.clip->SetVisible(false);
    // Zero sorts the spark to the front, where Acquire starts looking.
    s.startTime = 0;
    dirty_ = true;
}

void SparkPool::Burst(int c, double x, double y, bool keepTime, bool reverse, int n)
{
    // Varies n by less than a third: 30 gives a d of 0 to 9, so 21 to 39 sparks, and 3 stays 3.
    // The test avoids a modulo by zero when n is below 3.
    const int d = (n / 3 > 0) ? EffectsRandom().Next() % (n / 3) : 0;
    n = (EffectsRandom().Next() % 2 == 1) ? n + d : n - d;

    for (int i = 0; i < n; ++i) {
        Spark* s = Acquire();
        if (s == nullptr)
            return;
        s->vx = 0.0;
        s->vy = 0.0;
        if (!keepTime) {
            s->startTime = GameClock().Ticks();
            dirty_ = true;
        }
        LClip* clip = s->clip.get();
        const int frames = clip->FrameCount();
        s->colour = c;
        s->keepTime = keepTime;
        clip->SetPos(x, y);
        clip->SetDepth(kSparkDepth);
        clip->SetFrame(frames * c / kColourGroups + (reverse ? kReverseStart : 0));
        // The end frame is six steps on, wrapped round the strip. With 84 frames, colour 13 starts
        // at 78 and 84 becomes 0; in reverse, colour 0 starts at 5 and -1 becomes 83.
        int target = clip->Frame() + (reverse ? -kSparkSteps : kSparkSteps);
        if (frames > 0) {
            target %= frames;
            if (target < 0)
                target += frames;
        }
        s->targetStep = target;
        clip->SetPeriod(100 + EffectsRandom().Next() % 101);
        clip->Play(reverse ? CLIP_PLAY_BACKWARD : CLIP_PLAY_FORWARD);
        s->vx = RandUnit() - 0.5;
        s->vy = RandUnit() * 0.5;
    }
    if (engine_ != nullptr)
        engine_->InvalidateOrder();
}

bool SparkPool::AnyFlying() const
{
    for (const Spark& s : sparks_) {
        if (s.clip->IsVisible())
            return true;
    }
    return false;
}

void SparkPool::Tick()
{
    for (size_t i = 0; i < sparks_.size(); ++i) {
        Spark& s = sparks_[i];
        LClip* clip = s.clip.get();
        if (!clip->IsVisible())
            continue;
        s.vy -= kSparkLift;
        clip->SetPos(clip->X() + s.vx, clip->Y() + s.vy);
        // Leaving the top ends even a backward spark without child bursts.
        if (clip->Y() < 0) {
            Release(s);
            continue;
        }
        if (clip->Frame() != s.targetStep)
            continue;
        if (clip->Mode() == CLIP_PLAY_BACKWARD) {
            // Copy what the children need: a burst may take this very spark over.
            const int c = s.colour;
            const bool keep = s.keepTime;
            const double px = clip->X();
            const double py = clip->Y();
            // The limit is drawn anew on each pass: one burst is certain and three are the most,
            // so at most nine child sparks.
            for (int bursts = 0; bursts < EffectsRandom().Next() % 3 + 1; ++bursts) {
                int child = c + ((EffectsRandom().Next() % 2 == 1) ? 1 : -1);
                if (child < 0)
                    child = kColourGroups - 1;
                Burst(child, px, py, keep, false, 3);
            }
        }
        Release(s);
    }
    // Sorting waits until the walk is over, because it moves the Spark records that the index and
    // s refer to. The clips stay where they are, so pointers to them remain valid.
    if (dirty_) {
        std::stable_sort(sparks_.begin(), sparks_.end(),
                         [](const Spark& a, const Spark& b) { return a.startTime < b.startTime; });
        dirty_ = false;
    }
}
