// The ring that shows where the keyboard focus is: a picture stretched
// around a rectangle of its window (a button, a check box, a drop, the
// cloud). The picture is built from the nine-slice source the clip table
// names (ClipTableView::focusRingRow): corners copied, edges and middle repeated, so that the
// ring keeps its line width at every size. The ring owns its clip; the clip
// is in the window's draw list only while the ring is shown.
#ifndef ENGINE_FOCUSRING_H
#define ENGINE_FOCUSRING_H

#include <SDL.h>

#include <memory>

#include "engine/LClip.h"

class LEngine;

class FocusRing {
public:
    // How far the ring reaches outside the rectangle it surrounds, pixels.
    static constexpr int kMargin = 6;

    // A hidden ring for window (borrowed, may be null: the ring is then
    // never shown) drawn at depth.
    FocusRing(LEngine* window, int depth);
    ~FocusRing();
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;

    // Shows the ring around r (window coordinates); the picture is rebuilt
    // only when the size changes. False when the source picture is missing.
    bool Show(const SDL_Rect& r);
    // Takes the ring out of the window.
    void Hide();
    bool Shown() const { return shown_; }
    // The ring's picture (null before the first Show).
    const LClip* Clip() const { return clip_.get(); }

    // Fills dst (32-bit) with src stretched by nine slices of corner pixels:
    // the corners copied, the edges and the middle repeated. For tests and
    // for Show.
    static void NineSlice(SDL_Surface* src, int corner, SDL_Surface* dst);

private:
    bool Build(int w, int h);

    LEngine* window_;
    int depth_;
    bool shown_ = false;
    std::unique_ptr<LClip> clip_;  // owned; lent to window_ while shown
};

#endif  // ENGINE_FOCUSRING_H
