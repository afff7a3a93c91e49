// Constants shared by the game's modal windows: the results they hand to
// the parent window and their click sound.
#ifndef WINDOWS_WINDOWCONSTANTS_H
#define WINDOWS_WINDOWCONSTANTS_H

#include "content/SoundTable.h"
#include "engine/WindowResults.h"

// Sound played by every button and box of these windows (the click).
constexpr int kWindowClickSound = kSoundButtonClick;

// One press of Left or Right moves a focused volume slider by this much of
// its 0 ... 128 (sixteen presses from silent to full).
constexpr int kVolumeKeyStep = 8;

// The note shown while the web site opens: how long, and where (above the
// site button at (694, 572), right-aligned with the side column at x 795).
constexpr int kSiteNoteMs = 2500;
constexpr int kSiteNoteW = 220, kSiteNoteH = 24;
constexpr int kSiteNoteX = 795 - kSiteNoteW, kSiteNoteY = 572 - kSiteNoteH - 4;

#endif  // WINDOWS_WINDOWCONSTANTS_H
