#ifndef GAME_WINDOWPICTURE_H
#define GAME_WINDOWPICTURE_H

#include <memory>

class LClip;
class LEngine;

// A picture the game shows in its window. Its holder owns it alone; the
// window borrows it (LEngine::ShowClip). Destroying it takes it out of the
// window's draw list, and a window destroyed first simply lets go of it.
using WindowPicture = std::unique_ptr<LClip>;

// The clip id of the clip table, shown or hidden, lent to window (may be
// null). Empty when the clip cannot be made.
WindowPicture NewWindowPicture(LEngine* window, int id, bool visible);

// A blank w × h picture with alpha (at least 1 × 1) at (x, y) with depth,
// lent to window (may be null).
WindowPicture NewBlankPicture(LEngine* window, int w, int h, int x, int y, int depth);

#endif  // GAME_WINDOWPICTURE_H
