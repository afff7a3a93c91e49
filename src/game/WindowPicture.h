#ifndef GAME_WINDOWPICTURE_H
#define GAME_WINDOWPICTURE_H

#include <memory>

class LClip;
class LEngine;

// A picture the game shows in its window. Its holder owns it alone; the
// window's draw list only refers to it. Releasing it takes it out of the
// list and deletes it.
struct PictureRemover {
    LEngine* window = nullptr;  // borrowed; null: the picture is in no window
    void operator()(LClip* clip) const;
};
using WindowPicture = std::unique_ptr<LClip, PictureRemover>;

// The clip id of the clip table, shown or hidden, added to window (may be
// null). Empty when the clip cannot be made.
WindowPicture NewWindowPicture(LEngine* window, int id, bool visible);

// A blank w × h picture with alpha (at least 1 × 1) at (x, y) with depth,
// added to window (may be null).
WindowPicture NewBlankPicture(LEngine* window, int w, int h, int x, int y, int depth);

// For a clip held in a plain std::unique_ptr<LClip> (one whose window is
// known only at the time it goes): destroys it and leaves clip null. A clip
// in the engine's draw list is taken out and destroyed by the engine, so that
// its area is repainted; any other is deleted here. engine may be null.
void DestroyClip(LEngine* engine, std::unique_ptr<LClip>& clip);

#endif  // GAME_WINDOWPICTURE_H
