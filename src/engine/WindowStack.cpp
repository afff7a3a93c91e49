/*
 * Builds a frame by following parent links, queuing each window's invalidated rectangles before it
 * renders.
 */
#include "engine/WindowStack.h"

#include "engine/LEngine.h"

DirtyRectList& WindowStack::CollectDirty(int& clipCount)
{
    for (LEngine* win = top_; win != nullptr; win = win->Parent()) {
        win->TakeInvalidated(dirty_);
        clipCount += static_cast<int>(win->Clips().size());
        win->Render();
    }
    return dirty_;
}
