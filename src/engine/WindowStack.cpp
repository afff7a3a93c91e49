/*
 * Gathers one frame's changed rectangles by following the parent links from the top window,
 * rendering each window on the way.
 */
#include "engine/WindowStack.h"

#include "engine/LEngine.h"

DirtyRectList& WindowStack::CollectDirty(int& clipCount)
{
    for (LEngine* win = top_; win != nullptr; win = win->parent) {
        dirty_.insert(dirty_.end(), win->invalid.begin(), win->invalid.end());
        // Emptied once copied, so the next call does not add the same rectangles again.
        win->invalid.clear();
        clipCount += static_cast<int>(win->clips.size());
        win->Render();
    }
    return dirty_;
}
