// A button that shows one of several values, made of a clip of three frames
// per value (normal, pressed and hover looks, as a push button). A click is
// reported to the window like any button's; the window decides what it does
// (usually Next), so the value never changes by itself.
#ifndef ENGINE_LCLIPCHOICE_H
#define ENGINE_LCLIPCHOICE_H

#include "engine/LClipButton.h"

class LClipChoice : public LClipButton {
public:
    LClipChoice() = default;
    ~LClipChoice() override = default;

    // Shows the state's look of the current value.
    void SetState(int newState) override;

    // The number of values: the clip's frames / 3, at least 1.
    int Count() const;
    int Value() const { return value; }
    // Shows value v (clamped to 0 .. Count() - 1).
    void SetValue(int v);
    // The next or previous value, wrapping round at either end.
    void Next();
    void Previous();

private:
    int value = 0;
};

#endif  // ENGINE_LCLIPCHOICE_H
