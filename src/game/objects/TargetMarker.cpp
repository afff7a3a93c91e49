/*
 * Runs the clip of one slot marker as a small state machine. Setup makes the clip and starts the
 * birth animation; Tick watches for its last step and moves on to the pulse by itself. Collect
 * ends hidden in kNone, while pulse, off and fade-out last until another call changes them. In a
 * return flight the frame follows the clip's height instead of time. The wanted visibility is kept
 * apart from the clip's own, so a marker can stay hidden after its animation and reappear later.
 */
#include "game/objects/TargetMarker.h"

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/EngineConstants.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/WindowPicture.h"

// Before C++17 these arrays need a definition outside the class, because Play takes their
// addresses.
constexpr char TargetMarker::kPulseScript[];
constexpr char TargetMarker::kCollectScript[];
constexpr char TargetMarker::kFadeScript[];

TargetMarker::TargetMarker(LEngine* engine)
    : engine_(engine), targetX_(0), targetY_(0), startY_(0), homeX_(0), homeY_(0), visible_(true),
      state_(kNone)
{}

TargetMarker::~TargetMarker()
{
    RemoveClip();
}

void TargetMarker::RemoveClip()
{
    clip_.reset();
}

void TargetMarker::Setup(int slot, int x, int y, bool visible)
{
    RemoveClip();
    homeX_ = x;
    homeY_ = y;
    visible_ = visible;
    clip_ = ClipLib::CreateClip(kClipTargetMarkerFirst + slot, false);
    if (clip_ == nullptr) {
        return;
    }
    if (engine_ != nullptr) {
        engine_->ShowClip(*clip_);
    }
    clip_->SetVisible(visible_);
    SetPosition(x, y);
    clip_->SetDepth(kDepth);
    // The depth was set after the clip had been shown, so the engine's drawing order has to be
    // renewed.
    if (engine_ != nullptr) {
        engine_->InvalidateOrder();
    }
    if (state_ != kBirth) {
        Play(kPeriodMs, nullptr);
        state_ = kBirth;
    }
}

void TargetMarker::Play(int periodMs, const char* script)
{
    if (clip_ == nullptr) {
        return;
    }
    clip_->SetPeriod(periodMs);
    clip_->SetSequence(script);
    clip_->SetFrame(0);
    clip_->RestartStepTime();
    clip_->Play(CLIP_PLAY_FORWARD);
}

bool TargetMarker::AtLastStep() const
{
    return clip_ != nullptr && clip_->Frame() >= clip_->FrameCount() - 1;
}

void TargetMarker::Pulse()
{
    Play(kPeriodMs, kPulseScript);
    if (clip_ != nullptr) {
        clip_->SetVisible(visible_);  // a marker that faded out comes back
    }
    state_ = kPulse;
}

void TargetMarker::Off()
{
    if (clip_ != nullptr) {
        clip_->SetSequence(nullptr);
        clip_->SetFrame(clip_->FrameCount() - 1);
        clip_->Stop();
        clip_->SetVisible(visible_);
    }
    state_ = kOff;
}

void TargetMarker::Collect()
{
    Play(kCollectMs, kCollectScript);
    state_ = kCollect;
}

void TargetMarker::FadeOut()
{
    Play(kPeriodMs, kFadeScript);
    state_ = kFadeOut;
}

// Without a clip the state stays as it was. A repeated call while returning sets a new target and
// measures progress from the present height.
void TargetMarker::Return(int x, int y, double speed)
{
    if (clip_ == nullptr) {
        return;
    }
    Play(clip_->GetPeriod(), nullptr);
    targetX_ = x;
    targetY_ = y;
    startY_ = static_cast<int>(clip_->Y());
    clip_->MoveTo(Waypoint(x, y, speed, false), true, kKeepDepth);
    clip_->Stop();
    if (state_ != kReturn) {
        Play(kPeriodMs, nullptr);
        clip_->SetVisible(visible_);
        state_ = kReturn;
    }
}

void TargetMarker::SetPosition(int x, int y)
{
    if (clip_ != nullptr) {
        clip_->SetPos(x, y);
    }
}

void TargetMarker::SetVisible(bool v)
{
    // Remembered even if the clip stays hidden below: Pulse, Off and Return apply it when they
    // bring the marker back.
    visible_ = v;
    if (clip_ == nullptr) {
        return;
    }
    // A marker that has shrunk away (or is shrinking away) stays hidden.
    if (!v || (state_ != kNone && state_ != kFadeOut)) {
        clip_->SetVisible(v);
    }
}

int TargetMarker::CentreX() const
{
    return clip_ != nullptr ? static_cast<int>(clip_->X()) + clip_->PicW() / 2 : 0;
}

int TargetMarker::CentreY() const
{
    return clip_ != nullptr ? static_cast<int>(clip_->Y()) + clip_->PicH() / 2 : 0;
}

bool TargetMarker::IsMoving() const
{
    return clip_ != nullptr && clip_->IsMoving();
}

void TargetMarker::Tick(int elapsedMs)
{
    (void)elapsedMs;  // the window animates the clip; the marker follows its steps
    if (clip_ == nullptr) {
        return;
    }
    switch (state_) {
    case kBirth:
        if (AtLastStep()) {
            Pulse();
        }
        break;
    case kCollect:
        if (AtLastStep()) {
            clip_->SetVisible(false);
            // kNone also keeps a later SetVisible(true) from showing the collected marker again.
            state_ = kNone;
        }
        break;
    case kReturn: {
        const int count = clip_->FrameCount();
        if (IsMoving()) {
            const int span = targetY_ - startY_;
            int frame = count - 1;
            // Progress is the share of the vertical way still left. With 10 frames and a flight
            // from y 300 to 100, y 200 leaves half: 9 - 5 = frame 4. At the start 9 - 10 = -1 is
            // raised to 0, and overshooting the target is capped at 9. A level flight has no span
            // to divide by and shows the last frame.
            if (span != 0) {
                const double left = static_cast<double>(targetY_) - clip_->Y();
                frame = count - 1 - static_cast<int>(count * left / span);
            }
            if (frame < 0) {
                frame = 0;
            }
            if (frame > count - 1) {
                frame = count - 1;
            }
            clip_->SetFrame(frame);
        } else {
            // On arrival the marker rests on its last frame; the state stays kReturn until another
            // call such as Pulse or Off.
            clip_->SetFrame(count - 1);
            clip_->Stop();
        }
        break;
    }
    default:
        break;
    }
}
