/*
 * Turns mouse events into the six looks of a check box. The mouse handlers leave the tick alone
 * and only report whether the pointer was inside; SetTicked and Toggle change it.
 */
#include "engine/LClipCheckBox.h"

int LClipCheckBox::FrameOfState(int s)
{
    // Indexed by state: state 1 shows frame 2 and state 2 shows frame 1. A state outside 0 to 5
    // shows frame 0.
    static const int kFrames[] = {0, 2, 1, 3, 5, 4};
    return s >= 0 && s < 6 ? kFrames[s] : 0;
}

bool LClipCheckBox::Inside(int px, int py) const
{
    // Both edges count: at x 10 with width 20, px from 10 to 30 is inside.
    if (px < X() || px > X() + PicW() || py < Y() || py > Y() + PicH()) {
        return false;
    }
    return !(alphaHit && AlphaMiss(px, py));
}

void LClipCheckBox::SetState(int newState)
{
    state = newState;
    SetFrame(FrameOfState(newState));
}

bool LClipCheckBox::OnMouseMove(int px, int py, bool leftDown)
{
    if (Inside(px, py)) {
        SetState(leftDown ? (ticked ? STATE_TICKED_PRESSED : STATE_PRESSED)
                          : (ticked ? STATE_TICKED_HOVER : STATE_HOVER));
        return true;
    }
    SetState(RestingState());
    return false;
}

bool LClipCheckBox::OnMouseDown(int px, int py)
{
    if (Inside(px, py)) {
        SetState(ticked ? STATE_TICKED_PRESSED : STATE_PRESSED);
        pressed = true;
        return true;
    }
    SetState(RestingState());
    return false;
}

bool LClipCheckBox::OnMouseUp(int px, int py)
{
    if (Inside(px, py)) {
        pressed = false;
        SetState(RestingState());
        return true;
    }
    SetState(RestingState());
    return false;
}

void LClipCheckBox::SetTicked(bool v)
{
    ticked = v;
    SetState(v ? STATE_TICKED : STATE_NORMAL);
}

void LClipCheckBox::Toggle()
{
    ticked = !ticked;
    SetState(ticked ? STATE_TICKED : STATE_NORMAL);
}
