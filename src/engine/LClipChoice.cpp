/*
 * Every change of value goes through SetValue, which clamps it and then shows the current state's
 * look through SetState.
 */
#include "engine/LClipChoice.h"

#include <algorithm>

int LClipChoice::Count() const
{
    return std::max(1, FrameCount() / 3);
}

void LClipChoice::SetState(int newState)
{
    state = newState;
    // Value 2 starts at frame 6.
    SetFrame(value * 3 + FrameOfState(newState));
}

void LClipChoice::SetValue(int v)
{
    value = std::clamp(v, 0, Count() - 1);
    SetState(state);
}

void LClipChoice::Next()
{
    SetValue(value + 1 < Count() ? value + 1 : 0);
}

void LClipChoice::Previous()
{
    SetValue(value > 0 ? value - 1 : Count() - 1);
}
