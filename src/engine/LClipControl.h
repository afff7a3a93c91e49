// A clip that takes mouse and key input from its window. The window routes
// the mouse to the controls in its control list with window-relative
// coordinates; a press and a release on the same control make a click,
// which the window receives as OnControlClick. Buttons and check boxes
// derive from this class and override the input slots.
#ifndef ENGINE_LCLIPCONTROL_H
#define ENGINE_LCLIPCONTROL_H

#include <cstdint>

#include "engine/LClip.h"

class LClipControl : public LClip {
public:
    // All flags false, stopped.
    LClipControl();
    // Leaves its window while still a control, so that the window also
    // forgets it as a control and as the focus.
    ~LClipControl() override;

    // Copies the clip as LClip does, then clears the control flags and stops
    // the animation: a control's frame is set only through SetState.
    void CopyFrom(const LClip& src, bool ownImage) override;

    // --- what a control overrides of LClip, and its own hooks ---

    // The pointer moved to (px, py) (window coordinates). True when taken.
    virtual bool OnMouseMove(int px, int py, bool leftDown);
    // The left button went down at (px, py). True when it hit this control.
    virtual bool OnMouseDown(int px, int py);
    // The left button was released at (px, py). True completes a click.
    virtual bool OnMouseUp(int px, int py);
    // A key for controls with acceptsKeys. True when used.
    virtual bool OnKey(int key, int modifiers);
    // The pointer was reported over (on) or away from the control.
    virtual void SetHot(bool on);
    // Shows the look of a state; the base control has no states.
    virtual void SetState(int newState);

    // A press plays soundId from now on.
    void SetClickSound(int soundId);
    // True when the point (window coordinates) misses the shown frame or lies
    // on one of its fully transparent pixels.
    bool AlphaMiss(int px, int py) const;

    int32_t clickSound = 0;  // sound played by a press when playsClickSound
    bool playsClickSound = false;
    bool alphaHit = false;     // transparent pixels do not hit the control
    bool acceptsKeys = false;  // the window passes key presses to OnKey
    bool tabStop = true;       // Tab stops here (ControlFocus)
    bool pressed = false;      // the left button went down here and was not released here
};

#endif  // ENGINE_LCLIPCONTROL_H
