#include "engine/LClipButton.h"

#include "engine/EngineServices.h"
#include "engine/LEngine.h"

int LClipButton::FrameOfState(int s)
{
    switch (s) {
    case STATE_HOVER:
        return 2;
    case STATE_PRESSED:
        return 1;
    default:
        return 0;
    }
}

bool LClipButton::Inside(int px, int py) const
{
    if (!IsVisible() || px < X() || px > X() + PicW() || py < Y() || py > Y() + PicH()) {
        return false;
    }
    return !(alphaHit && AlphaMiss(px, py));
}

void LClipButton::SetState(int newState)
{
    state = newState;
    SetFrame(FrameOfState(newState));
}

bool LClipButton::OnMouseMove(int px, int py, bool leftDown)
{
    if (!Inside(px, py)) {
        SetHot(false);
        return false;
    }
    if (pressed && leftDown) {
        if (state != STATE_PRESSED)
            SetState(STATE_PRESSED);
        return true;
    }
    // Only the first button under the pointer in its window's pass shows the
    // hover look; a button in no window competes with nobody.
    LEngine* window = Window();
    if (window == nullptr || !window->HoverTaken()) {
        if (window != nullptr)
            window->TakeHover();
        if (state != STATE_HOVER)
            SetState(STATE_HOVER);
        return true;
    }
    // An earlier control in the window's list already shows the hover look.
    if (state == STATE_HOVER)
        SetState(STATE_NORMAL);
    return true;
}

void LClipButton::SetHot(bool on)
{
    if (on) {
        if (acceptsKeys) {
            return;
        }
        const LEngine* window = Window();
        if (state != STATE_HOVER && (window == nullptr || !window->HoverTaken()))
            SetState(STATE_HOVER);
        hot = true;
    } else {
        SetState(pressed ? STATE_PRESSED : STATE_NORMAL);
        hot = false;
    }
}

bool LClipButton::OnMouseDown(int px, int py)
{
    // With alphaHit a press counts only on a button already showing its hover
    // look, i.e. one the pointer has really moved onto.
    if (Inside(px, py) && (!alphaHit || state == STATE_HOVER)) {
        SetState(STATE_PRESSED);
        if (playsClickSound) {
            Sound().Play(clickSound, 0);
        }
        pressed = true;
        return true;
    }
    SetState(STATE_NORMAL);
    return false;
}

bool LClipButton::OnMouseUp(int px, int py)
{
    SetState(STATE_NORMAL);
    pressed = false;
    return Inside(px, py);
}
