/*
 * Times frames from a start moment and a wait in whole frames. Plan sets the wait after Start or
 * BeginFrame, and Wake may shorten it. CatchUpMs and BeginCatchUp use up part of it without moving
 * its end.
 */
#include "app/FramePacer.h"

#include "engine/EngineConstants.h"

namespace {

constexpr uint32_t kFrame = static_cast<uint32_t>(kFrameMs);

// The smallest multiple of a frame that is at least ms, and one frame at least.
uint32_t GridAtOrAfter(uint32_t ms)
{
    const uint32_t frames = (ms + kFrame - 1) / kFrame;
    return frames > 0 ? frames * kFrame : kFrame;
}

}  // namespace

void FramePacer::Start(uint32_t now)
{
    frameStart_ = now;
    dueMs_ = kFrame;
}

uint32_t FramePacer::WaitMs(uint32_t now) const
{
    const uint32_t elapsed = now - frameStart_;  // unsigned: survives the clock wrapping
    return elapsed < dueMs_ ? dueMs_ - elapsed : 0;
}

int FramePacer::BeginFrame(uint32_t now)
{
    uint32_t elapsed = now - frameStart_;
    // After a one-frame wait the cap is exactly kMaxTickMs; a longer wait raises it, so planned
    // idle time is not cut.
    const uint32_t longest = dueMs_ + static_cast<uint32_t>(kMaxTickMs) - kFrame;
    if (elapsed > longest) {
        elapsed = longest;
    }
    frameStart_ = now;
    return static_cast<int>(elapsed);
}

int FramePacer::CatchUpMs(uint32_t now) const
{
    const uint32_t elapsed = now - frameStart_;
    if (elapsed >= dueMs_) {
        return 0;  // the frame itself is due
    }
    // With 10 ms frames, 25 ms elapsed gives 20; the other 5 stay counted from the moved start.
    return static_cast<int>(elapsed / kFrame * kFrame);
}

void FramePacer::BeginCatchUp(int ms)
{
    frameStart_ += static_cast<uint32_t>(ms);
    // ms must not exceed dueMs_, or the unsigned wait wraps to a huge one.
    dueMs_ -= static_cast<uint32_t>(ms);
}

void FramePacer::Plan(int msUntilDue)
{
    const uint32_t due = msUntilDue > 0 ? static_cast<uint32_t>(msUntilDue) : 0;
    dueMs_ = GridAtOrAfter(due < static_cast<uint32_t>(kMaxWaitMs) ? due : static_cast<uint32_t>(kMaxWaitMs));
}

void FramePacer::Wake(uint32_t now)
{
    const uint32_t next = GridAtOrAfter(now - frameStart_);
    if (next < dueMs_) {
        dueMs_ = next;
    }
}
