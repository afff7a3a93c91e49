#ifndef SHELL_SHELLCONSTANTS_H
#define SHELL_SHELLCONSTANTS_H

// Fixed numbers of the application shell: the window, the frame pacing and
// the drag strip.

const int kWindowWidth = 800;       // px, every full-screen window and the video mode
const int kWindowHeight = 600;      // px
const int kDragStripHeight = 40;    // px, a left press above this y starts dragging the window
const int kFrameMs = 20;            // ms, nominal frame length; no frame starts earlier
const int kMaxFrameMs = 100;        // ms, longer gaps are cut so motion never jumps more than 5 frames
const int kDragStepMs = 100;        // ms of frame time between two moves of a dragged window
const int kTimingPeriodMs = 1000;   // ms, the timing statistics are reported after more than this
const int kFullScreenBpp = 16;      // bits per pixel of the full-screen mode
const int kFallbackBpp = 32;        // bits per pixel when the desktop format is unknown
const int kMaxSiteUrlLength = 1023; // bytes kept of the maker's web address
const int kMaxMessageLength = 1023; // bytes of a formatted message box text

#endif
