// Constants shared by the game's modal windows: results handed to the
// parent window, the key codes they answer and their click sound.
#ifndef WINDOWS_WINDOWCONSTANTS_H
#define WINDOWS_WINDOWCONSTANTS_H

// Results a modal window reports to its parent's OnChildClosed.
constexpr int kResultOk = -1;      // OK, Enter
constexpr int kResultCancel = -2;  // Escape

// Keys (SDLKey values) the windows answer.
constexpr int kKeyEnter = 13;
constexpr int kKeyPadEnter = 271;
constexpr int kKeyEscape = 27;

// Sound played by every button and box of these windows (the click).
constexpr int kWindowClickSound = 4;

#endif  // WINDOWS_WINDOWCONSTANTS_H
