#ifndef APP_SHELLCONSTANTS_H
#define APP_SHELLCONSTANTS_H

// Fixed numbers of the application shell. The window size, the drag strip
// and the frame pacing are shared with the engine (engine/EngineConstants.h).

const int kDragStepMs = 100;        // ms of frame time between two moves of a dragged window
const int kTimingPeriodMs = 1000;   // ms, the timing statistics are reported after more than this
const int kFullScreenBpp = 16;      // bits per pixel of the full-screen mode
const int kFallbackBpp = 32;        // bits per pixel when the desktop format is unknown
const int kMaxSiteUrlLength = 1023; // bytes kept of the maker's web address
const int kMaxMessageLength = 1023; // bytes of a formatted message box text

#endif
