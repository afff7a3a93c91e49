// What the renderer of the window that shows a clip last put of it on the
// screen. The clip carries it so that a redraw finds it without a lookup;
// only ClipRenderer reads or writes it. A clip not drawn since it joined a
// draw list has the blank record: nothing shown at (0, 0).
#ifndef ENGINE_CLIPDRAWRECORD_H
#define ENGINE_CLIPDRAWRECORD_H

#include <cstdint>

class LClipImage;

struct ClipDrawRecord {
    double x = 0.0;  // top-left of the frame; kHiddenClipPos while hidden
    double y = 0.0;
    bool visible = false;
    int32_t z = 0;  // depth (a depth change repaints)
    int32_t w = 0;  // frame size (a new size repaints the old area)
    int32_t h = 0;
    int32_t frameX = 0;  // where the frame drawn lies in the image strip
    int32_t frameY = 0;
    const LClipImage* image = nullptr;  // the strip it was drawn from (compared, never used)
};

#endif  // ENGINE_CLIPDRAWRECORD_H
