// The help page: one picture with an OK button, a box that stops the page
// from opening by itself at start, and the program version at the bottom.
#ifndef WINDOWS_GWNDHELP_H
#define WINDOWS_GWNDHELP_H

#include <SDL.h>

#include <string>

#include "engine/LClipButton.h"
#include "engine/LClipCheckBox.h"
#include "engine/LEngine.h"

class GWndHelp : public LEngine {
public:
    static constexpr int kVersionY = 575;  // y of the version text, pixels

    // The help page of w × h at (px, py) with its button and box. The screen
    // is borrowed (null for a window attached to a parent).
    GWndHelp(SDL_Surface* screen, int px, int py, int pw, int ph);
    ~GWndHelp() override = default;

    // toWindow: the box takes value; otherwise value takes the box's state.
    // Used with Globals.DontShowBeginHelp.
    void SyncDontShow(bool& value, bool toWindow);

    // Base Attach, the help picture and "V. " + the program version.
    void Attach(WindowStack& stack) override;
    void OnControlClick(LClipControl* c) override;
    int OnKeyDown(int key, int modifiers) override;

    // The text printed at the bottom of the page.
    static std::string VersionText();

    LClipButton* okButton = nullptr;       // adopted by this window (AdoptControl)
    LClipCheckBox* dontShowBox = nullptr;  // adopted by this window (AdoptControl)
};

#endif  // WINDOWS_GWNDHELP_H
