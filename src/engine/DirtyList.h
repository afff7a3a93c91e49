// A list of changed rectangles. Windows append to their stack's list while
// they render (each repaints exactly the rectangles it owns and hands them
// on to its parent); the main loop presents the list and then empties it.
#ifndef ENGINE_DIRTYLIST_H
#define ENGINE_DIRTYLIST_H

#include <vector>

#include "engine/DirtyRect.h"

using DirtyRectList = std::vector<DirtyRect>;

// Adds r to list: every rectangle of the same owner that overlaps r (edges
// that only touch do not count) is taken out and r grows to cover it,
// walking the list once from its start; r is then appended unless empty.
void MergeDirtyRect(DirtyRectList& list, DirtyRect r);

#endif  // ENGINE_DIRTYLIST_H
