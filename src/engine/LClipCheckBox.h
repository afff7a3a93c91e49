// A two-valued box made of a six-frame clip: normal, hover and pressed looks
// for the unticked and the ticked value. The box never changes its value by
// itself: the window's OnControlClick calls Toggle.
#ifndef ENGINE_LCLIPCHECKBOX_H
#define ENGINE_LCLIPCHECKBOX_H

#include <cstdint>

#include "engine/LClipControl.h"

class LClipCheckBox : public LClipControl {
public:
    // Looks (`state`): 0-2 unticked, 3-5 ticked; normal, hover, pressed.
    enum : int32_t {
        STATE_NORMAL = 0,
        STATE_HOVER = 1,
        STATE_PRESSED = 2,
        STATE_TICKED = 3,
        STATE_TICKED_HOVER = 4,
        STATE_TICKED_PRESSED = 5
    };

    LClipCheckBox() = default;
    ~LClipCheckBox() override = default;

    bool OnMouseMove(int px, int py, bool leftDown) override;
    bool OnMouseDown(int px, int py) override;
    // A release inside completes a click and clears `pressed`; a release
    // outside leaves `pressed` set.
    bool OnMouseUp(int px, int py) override;
    // Stores the state and shows its frame.
    void SetState(int newState) override;

    void SetTicked(bool v);
    void Toggle();

    // True when (px, py) (window coordinates) is on the box: both right and
    // bottom edges count, the anchor does not, and with alphaHit a transparent
    // pixel does not.
    bool Inside(int px, int py) const;
    // The frame that shows a state.
    static int FrameOfState(int s);

    int32_t state = STATE_NORMAL;
    bool ticked = false;

private:
    int RestingState() const { return ticked ? STATE_TICKED : STATE_NORMAL; }
};

#endif  // ENGINE_LCLIPCHECKBOX_H
