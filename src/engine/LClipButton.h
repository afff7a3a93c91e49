// A push button made of a three-frame clip: normal, pressed and hover looks.
// A press inside and a release inside make a click (the window calls its
// OnControlClick); a press may play the button's click sound, through the
// installed sound effects (mode 0: restarted on its own channel).
#ifndef ENGINE_LCLIPBUTTON_H
#define ENGINE_LCLIPBUTTON_H

#include <cstdint>

#include "engine/LClipControl.h"

class LClipButton : public LClipControl {
public:
    // Button states (`state`).
    enum : int32_t { STATE_NORMAL = 0, STATE_HOVER = 1, STATE_PRESSED = 2 };

    LClipButton() = default;
    ~LClipButton() override = default;

    bool OnMouseMove(int px, int py, bool leftDown) override;
    bool OnMouseDown(int px, int py) override;
    bool OnMouseUp(int px, int py) override;
    void SetHot(bool on) override;
    // Stores the state and shows its frame (normal 0, hover 2, pressed 1).
    void SetState(int newState) override;

    // True when (px, py) (window coordinates) is on the visible button: both
    // right and bottom edges count, the anchor does not, and with alphaHit a
    // transparent pixel does not.
    bool Inside(int px, int py) const;
    // The frame that shows a state.
    static int FrameOfState(int s);

    bool hot = false;  // reported over the button by SetHot
    int32_t state = STATE_NORMAL;
};

#endif  // ENGINE_LCLIPBUTTON_H
