// The horizontal volume slider of the options window: a bar picture and a
// handle button the player drags along it. The handle's left edge maps to a
// value 0 ... maxValue over the bar's free run (range = bar width − handle
// width − both margins). The slider is no window of its own: its window
// routes presses and moves to OnPress and OnDrag in window coordinates.
#ifndef WINDOWS_GVOLUME_H
#define WINDOWS_GVOLUME_H

#include "engine/LClip.h"
#include "engine/LClipButton.h"
#include "engine/LEngine.h"

#include <memory>

class GVolume {
public:
    static constexpr int kLeftMargin = 5;   // free pixels at the bar's left end before value 0
    static constexpr int kRightMargin = 0;  // free pixels at the bar's right end after maxValue
    static constexpr int kYOffset = -13;    // handle top relative to the bar top, pixels
    static constexpr int kMaxValue = 128;   // the mixer's full volume

    // A slider in window: the bar is a copy (with its own image) of row
    // barClipId of the clip table at that row's position, the handle a button
    // of row handleClipId without click sound, standing at value 0. Both are
    // added to the window, which keeps them in its lists; the slider destroys
    // them. The window is borrowed and must outlive the slider.
    GVolume(LEngine* window, int barClipId, int handleClipId, int leftMargin = kLeftMargin,
            int rightMargin = kRightMargin, int yOffset = kYOffset, int maxValue = kMaxValue);
    // Destroys the bar and the handle (they leave the window as they go).
    virtual ~GVolume();

    GVolume(const GVolume&) = delete;
    GVolume& operator=(const GVolume&) = delete;

    // The pointer moved to (px, py) (window coordinates): while the handle is
    // pressed it follows the pointer, its left edge kept on the bar's run.
    virtual void OnDrag(int px, int py);
    // The left button went down at (px, py) (window coordinates): on the
    // handle it is grabbed where it was hit; on the bar the handle jumps so
    // that its left edge is at the press (kept on the run).
    virtual void OnPress(int px, int py);

    // The value the handle's left edge stands for, 0 ... maxValue. Setting a
    // value and reading it back gives the same value whenever the run has at
    // least maxValue pixels (the real slider has).
    int Value() const;
    // Puts the handle at value v (below 0 counts as 0, above maxValue as
    // maxValue) and forgets where it was grabbed.
    void SetValue(int v);

    // Pixels of the handle's run along the bar; 0 when the pictures are
    // missing or the handle is as wide as the bar.
    int Range() const;
    // The handle's drawn left edge (position minus anchor), window pixels.
    int HandleLeft() const;

    LEngine* window = nullptr;            // borrowed: the window that shows the slider
    std::unique_ptr<LClip> bar;           // owned; lent to the window's draw list
    std::unique_ptr<LClipButton> handle;  // owned; lent to the window's controls
    int leftMargin = kLeftMargin;
    int rightMargin = kRightMargin;
    int yOffset = kYOffset;
    int maxValue = kMaxValue;
};

#endif  // WINDOWS_GVOLUME_H
