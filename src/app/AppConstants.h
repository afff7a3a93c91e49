#ifndef APP_APPCONSTANTS_H
#define APP_APPCONSTANTS_H

// Fixed numbers of the application. The window size, the drag strip and the
// frame pacing are shared with the engine (engine/EngineConstants.h).

const int kTimingPeriodMs = 1000;     // ms, the timing statistics are reported after more than this
const int kKeyRepeatDelayMs = 500;    // ms a key is held before it repeats
const int kKeyRepeatIntervalMs = 30;  // ms between two repeats of a held key
// A held pad direction starts repeating as a key does, but then steps more
// slowly: a thumb lets go of a stick or a D-pad less precisely than a finger
// lets go of a key, and at about seven steps a second the player can stop
// the focus on the drop or button wanted.
const int kPadRepeatDelayMs = 500;
const int kPadRepeatIntervalMs = 150;

#endif
