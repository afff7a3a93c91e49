// When the main loop's next frame comes. Frames stand on a grid of kFrameMs
// from the last one, as a loop ticking every 20 ms would run them; the next
// is planned on the first grid point at which a window says something is
// due, so that the frames between, which would only gather time, are left
// out and their time goes to the planned one. Input brings the next frame
// forward to the next grid point, after play has caught up with the last
// grid point before the input came: the input then finds the state a loop
// ticking every 20 ms would have shown it. Times are the services' clock
// (ms, wrapping after 49 days).
#ifndef APP_FRAMEPACER_H
#define APP_FRAMEPACER_H

#include <cstdint>

class FramePacer final {
public:
    // A frame was at now; the next is due one frame later.
    void Start(uint32_t now);

    // Ms from now until the next frame is due; 0 when it is due.
    uint32_t WaitMs(uint32_t now) const;

    // The frame at now begins: returns the ms of play it ticks, the time
    // since the last frame, at most kMaxTickMs - kFrameMs later than
    // planned (a stall must not make the game jump).
    int BeginFrame(uint32_t now);

    // Woken before the frame was due: the ms of play up to the last grid
    // point at or before now (0 when none has passed since the last frame).
    int CatchUpMs(uint32_t now) const;
    // The catch-up frame of CatchUpMs(now) begins: the grid moves on by it.
    void BeginCatchUp(int ms);

    // After a frame: nothing is due for msUntilDue ms of play (0: at the next
    // frame). The next frame comes on the first grid point at or after it,
    // one frame at least and kMaxWaitMs at most.
    void Plan(int msUntilDue);

    // Input was handled at now: the next frame comes at the first grid
    // point after the last frame that is not before now, unless one was due
    // sooner.
    void Wake(uint32_t now);

    // Ms between the last frame and the next, as planned.
    uint32_t PlannedMs() const { return dueMs_; }

private:
    uint32_t frameStart_ = 0;  // ms, the last frame
    uint32_t dueMs_ = 0;       // ms after frameStart_: the next frame, a multiple of kFrameMs
};

#endif
