#include "engine/DirtyList.h"

#include <algorithm>

void MergeDirtyRect(DirtyRectList& list, DirtyRect r)
{
    // One pass that keeps the rectangles not absorbed, in order. R grows as it
    // goes, so a later rectangle may merge with the grown R while an earlier one
    // that only touches the grown R stays: the walk never restarts.
    size_t keep = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const DirtyRect& q = list[i];
        if (q.owner == r.owner && r.Overlaps(q)) {
            r.left = std::min(r.left, q.left);
            r.top = std::min(r.top, q.top);
            r.right = std::max(r.right, q.right);
            r.bottom = std::max(r.bottom, q.bottom);
            continue;
        }
        if (keep != i) {
            list[keep] = q;
        }
        ++keep;
    }
    list.resize(keep);
    if (!r.IsEmpty()) {
        list.push_back(r);
    }
}
