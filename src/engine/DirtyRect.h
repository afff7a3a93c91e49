// A changed area of one window, waiting to be repainted and presented.
#ifndef ENGINE_DIRTYRECT_H
#define ENGINE_DIRTYRECT_H

#include <cstdint>

class LEngine;

struct DirtyRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;         // exclusive
    int32_t bottom = 0;        // exclusive
    LEngine* owner = nullptr;  // not owned: the window whose coordinates these are and that repaints it

    bool IsEmpty() const { return left >= right || top >= bottom; }
    // True when the two rectangles share at least one pixel (touching edges do not count).
    bool Overlaps(const DirtyRect& o) const
    {
        return top < o.bottom && o.left < right && o.top < bottom && left < o.right;
    }
};

#endif  // ENGINE_DIRTYRECT_H
