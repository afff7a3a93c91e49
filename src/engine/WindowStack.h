// The windows on screen and what they changed in this frame. The root
// window is attached first; every window attached after it is a modal child
// of the window that was on top, and closing it hands the top back. The
// stack also keeps the frame's changed rectangles: the windows add theirs as
// they change and render, the main loop presents them and empties the list.
// The main loop owns the game's one stack; a test or a tool makes its own.
// Main thread only.
#ifndef ENGINE_WINDOWSTACK_H
#define ENGINE_WINDOWSTACK_H

#include "engine/DirtyList.h"

class LEngine;

class WindowStack {
public:
    WindowStack() = default;
    // The stack must outlive every window attached to it: a window takes its
    // rectangles out of the list as it is destroyed.
    WindowStack(const WindowStack&) = delete;
    WindowStack& operator=(const WindowStack&) = delete;

    // The window that takes ticks and input: the last one attached that has
    // not closed since. Null while no window is attached. Not owned.
    LEngine* Top() const { return top_; }

    // The changed rectangles of this frame, in the coordinates of their
    // owner (the root's are screen coordinates).
    DirtyRectList& DirtyRects() { return dirty_; }

    // Renders every window from the top down to the root, in that order,
    // after moving each one's invalidated rectangles into the list. Adds the
    // draw list sizes to clipCount. Returns the list; nothing happens while
    // no window is attached.
    DirtyRectList& CollectDirty(int& clipCount);

private:
    friend class LEngine;  // Attach, Close and the window's destructor move the top

    LEngine* top_ = nullptr;  // the current window, or null
    DirtyRectList dirty_;     // the frame's rectangles, owners among this stack's windows
};

#endif  // ENGINE_WINDOWSTACK_H
