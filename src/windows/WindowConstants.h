// Constants shared by the game's modal windows: the results they hand to
// the parent window and the volume sliders' key step. Their buttons and
// boxes click with kSoundButtonClick (content/SoundTable.h).
#ifndef WINDOWS_WINDOWCONSTANTS_H
#define WINDOWS_WINDOWCONSTANTS_H

#include "engine/WindowResults.h"

// One press of Left or Right moves a focused volume slider by this much of
// its 0 ... 128 (sixteen presses from silent to full).
constexpr int kVolumeKeyStep = 8;

#endif  // WINDOWS_WINDOWCONSTANTS_H
