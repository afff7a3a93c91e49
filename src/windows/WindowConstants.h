// Constants shared by the game's modal windows: the results they hand to
// the parent window and their click sound.
#ifndef WINDOWS_WINDOWCONSTANTS_H
#define WINDOWS_WINDOWCONSTANTS_H

#include "engine/WindowResults.h"

// Sound played by every button and box of these windows (the click).
constexpr int kWindowClickSound = 4;

#endif  // WINDOWS_WINDOWCONSTANTS_H
