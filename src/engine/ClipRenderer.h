// The redraw of one window: paints the window's background and its clips
// onto the surface it draws on, either whole or only where something
// changed. It remembers, per clip of the draw list, what it last put on the
// screen (in the clip's ClipDrawRecord, which only the renderer touches), so
// that a clip that moves, changes size or depth, or hides is erased where it
// was. For the changed rectangles it keeps, between frames,
// the clips that will be drawn and a grid that files them by where they
// stand, so that each rectangle looks only at the clips near it.
#ifndef ENGINE_CLIPRENDERER_H
#define ENGINE_CLIPRENDERER_H

#include <SDL.h>
#include <cstdint>
#include <vector>

#include "engine/ClipDrawRecord.h"
#include "engine/DirtyList.h"
#include "engine/DirtyRect.h"
#include "engine/LClip.h"

class LEngine;

class ClipRenderer {
public:
    // What was last drawn of a clip.
    using LastDrawn = ClipDrawRecord;

    // Paints the background and every visible clip of clips (back to front)
    // onto s, and records for each clip what is now on screen. Every rectangle
    // of owner in dirty is replaced by one covering width × height.
    void FullRedraw(const std::vector<LClip*>& clips, SDL_Surface* background, SDL_Surface* s,
                    DirtyRectList& dirty, LEngine* owner, int width, int height);
    // Merges into dirty, for owner, the old and new rectangles of every
    // clip that changed, moved or was hidden; then repaints each rectangle
    // owner has there (background, then the clips over it, back to front) and
    // hands it on to handTo moved by (offsetX, offsetY). With handTo null the
    // rectangles stay owner's, unmoved.
    void IncrementalRedraw(const std::vector<LClip*>& clips, SDL_Surface* background, SDL_Surface* s,
                           DirtyRectList& dirty, LEngine* owner, LEngine* handTo, int offsetX, int offsetY);

    // The record of c (the blank one when c was not drawn since it joined
    // the draw list).
    LastDrawn Drawn(const LClip& c) const { return c.drawn_; }
    // Drops the record of a clip that leaves the draw list: in another
    // window, or in this one again, it starts blank.
    void Forget(LClip* c) { c->drawn_ = LastDrawn(); }

private:
    // A drawable clip and where its frame stands, gathered once per redraw.
    struct DrawnClip {
        DirtyRect rect;
        const LClip* clip;
    };

    // Files the clips of drawn_ that touch area under a grid of cells.
    void IndexDrawnClips(const DirtyRect& area);
    // Indexes into drawn_, ascending (back to front), of the clips filed in
    // the cells d touches; d must lie inside the indexed area.
    const std::vector<int>& ClipsNear(const DirtyRect& d);

    std::vector<DrawnClip> drawn_;        // drawable clips of the incremental redraw
    std::vector<std::vector<int>> grid_;  // per cell, indexes into drawn_
    std::vector<int> near_;               // scratch of ClipsNear
    int gridCols_ = 0;
    int gridRows_ = 0;
};

#endif  // ENGINE_CLIPRENDERER_H
