// Tuning constants of the engine: window geometry, frame pacing and the
// motion model. Each constant carries its unit.
#ifndef ENGINE_ENGINECONSTANTS_H
#define ENGINE_ENGINECONSTANTS_H

#include <cstddef>

// Size of every full-screen window and of the video mode, in pixels.
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;

// The frameless window is dragged by its top strip of this height, in pixels.
constexpr int kDragStripHeight = 40;

// Nominal frame length of the main loop, in ms; frames never come faster.
constexpr int kFrameMs = 20;

// Longest tick the main loop hands out, in ms (five nominal frames), so that
// a stall never makes game motion jump. A tick planned longer, because
// nothing was due before it, may come that much later than planned.
constexpr int kMaxTickMs = 100;

// "Nothing waits for time here": what MsUntilDue-style queries answer, in ms,
// for something that changes only by input or by another's step.
constexpr int kNotDueMs = 0x7fffffff;

// Longest sleep of the main loop with nothing due, in ms: the stop signals
// and another start's raise request are looked at least this often.
constexpr int kMaxWaitMs = 500;

// Waypoint speeds are given per reference step of this length, in ms.
constexpr int kReferenceStepMs = 30;

// A single tick never moves a clip by more than this many reference steps.
constexpr double kMaxMotionSteps = 5.0;

// Below this distance, in pixels, an axis counts as already reached and the
// clip steps straight along the other axis.
constexpr double kAxisEpsilon = 0.00001;

// Passed as the new depth of a clip move to leave the depth unchanged.
constexpr int kKeepDepth = -999999;

// WindowDepth of a window without a window clip (the root); a child window's
// clip lies one above it, in front of every ordinary clip.
constexpr int kRootWindowDepth = -1000000;

// Where FullRedraw records an invisible clip as drawn, in window pixels:
// far enough off-screen that its old rectangle never touches the window.
constexpr int kHiddenClipPos = -1000;

// Side of a cell of the grid the incremental redraw files clips under, in pixels.
constexpr int kRedrawGridCell = 64;

// Milliseconds per animation step of a new clip.
constexpr int kDefaultClipPeriodMs = 200;

// The widest and tallest picture SDL makes a surface for, in pixels.
constexpr int kMaxPictureSide = 16383;

// Zero bytes the clip loader puts after GIF data before decoding it: more
// than one whole data block (255 bytes and its count), so a block cut by the
// end of the data is followed by an empty one and the reader stops there.
constexpr size_t kGifPadding = 512;

// The keyboard focus ring: corner size of its nine-slice source picture
// (as the art tool draws it) and the depth of the ring around a control,
// in front of every control and picture of a window but the pause text.
constexpr int kFocusRingCorner = 16;
constexpr int kControlFocusDepth = -4000;

#endif  // ENGINE_ENGINECONSTANTS_H
