// The keys every modal window of the game answers in the same way: Enter
// (main or keypad) closes it with kResultOk, Escape with kResultCancel. The
// level map, the options and the message window are such windows.
#ifndef WINDOWS_GMODALWINDOW_H
#define WINDOWS_GMODALWINDOW_H

#include <SDL.h>

#include "engine/LEngine.h"

class GModalWindow : public LEngine {
public:
    GModalWindow(SDL_Surface* screen, int px, int py, int pw, int ph) : LEngine(screen, px, py, pw, ph, false)
    {}
    ~GModalWindow() override = default;

    // Closes on Enter or Escape, then hands every key to the base window.
    int OnKeyDown(int key, int modifiers) override;
};

#endif  // WINDOWS_GMODALWINDOW_H
