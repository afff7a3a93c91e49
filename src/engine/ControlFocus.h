// The keyboard focus over a window's controls. Tab and Shift+Tab move it
// over the visible buttons and check boxes that are Tab stops, in reading order (top to bottom,
// then left to right), wrapping at the ends; the first Tab puts it on the first
// control (Shift+Tab on the last). A ring shows it; the focus and its ring
// go away when the pointer moves, so a player who only uses the mouse never
// sees them.
#ifndef ENGINE_CONTROLFOCUS_H
#define ENGINE_CONTROLFOCUS_H

#include <vector>

#include "engine/FocusRing.h"
#include "engine/LClipControl.h"

class LEngine;

class ControlFocus {
public:
    // The focus of window (borrowed, may be null: no ring is shown).
    explicit ControlFocus(LEngine* window);

    // Moves the focus to the next (back: previous) visible control of
    // controls in reading order and shows the ring; null when no control is
    // visible.
    LClipControl* Move(const std::vector<LClipControl*>& controls, bool back);
    // The focused control, null while the focus is hidden.
    LClipControl* Focused() const { return focused_; }
    // Hides the focus and its ring.
    void Hide();
    // The pointer is at (x, y): any move but a repeat of the last position
    // seen hides the focus.
    void PointerAt(int x, int y);
    // Puts the ring where the focused control is now (after it moved).
    void Refresh();
    const FocusRing& Ring() const { return ring_; }

private:
    LClipControl* focused_ = nullptr;
    bool pointerKnown_ = false;
    int pointerX_ = 0;
    int pointerY_ = 0;
    FocusRing ring_;
};

#endif  // ENGINE_CONTROLFOCUS_H
