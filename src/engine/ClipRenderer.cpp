#include "engine/ClipRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/DirtyList.h"
#include "engine/EngineConstants.h"
#include "engine/SurfaceUtils.h"

namespace {

// Where a clip's current frame is drawn, in window coordinates.
DirtyRect ClipRect(const LClip& c)
{
    DirtyRect r;
    r.left = TruncCoord(c.X()) - c.AlignX();
    r.top = TruncCoord(c.Y()) - c.AlignY();
    r.right = r.left + c.PicW();
    r.bottom = r.top + c.PicH();
    return r;
}

DirtyRect Intersect(const DirtyRect& a, const DirtyRect& b)
{
    DirtyRect r;
    r.left = std::max(a.left, b.left);
    r.top = std::max(a.top, b.top);
    r.right = std::min(a.right, b.right);
    r.bottom = std::min(a.bottom, b.bottom);
    r.owner = a.owner;
    return r;
}

// True when background pixels can be copied to s row by row: same pixel
// layout, plain software surfaces, no colour key or surface alpha.
bool SameLayout(SDL_Surface* a, SDL_Surface* b)
{
    const SDL_PixelFormat* fa = a->format;
    const SDL_PixelFormat* fb = b->format;
    return fa->BytesPerPixel == fb->BytesPerPixel && fa->Rmask == fb->Rmask && fa->Gmask == fb->Gmask &&
           fa->Bmask == fb->Bmask && fa->Amask == 0 && fa->palette == nullptr && fb->palette == nullptr &&
           !IsBlending(a) && !SDL_HasColorKey(a) && !SDL_MUSTLOCK(a) && !SDL_MUSTLOCK(b);
}

// Blits the part of clip c (drawn at rectangle cr) that falls inside area
// (already inside the surface) onto s. Working in int and handing SDL only
// the clipped part keeps far-away positions from wrapping in 16-bit fields.
void BlitClipPart(const LClip& c, const DirtyRect& cr, const DirtyRect& area, SDL_Surface* s)
{
    const DirtyRect part = Intersect(cr, area);
    if (part.IsEmpty()) {
        return;
    }
    SDL_Rect src;
    src.x = static_cast<Sint16>(c.FrameRect().x + (part.left - cr.left));
    src.y = static_cast<Sint16>(c.FrameRect().y + (part.top - cr.top));
    src.w = static_cast<Uint16>(part.right - part.left);
    src.h = static_cast<Uint16>(part.bottom - part.top);
    SDL_Rect dst = {static_cast<Sint16>(part.left), static_cast<Sint16>(part.top), 0, 0};
    BlitSurface(c.Image()->surface, &src, s, &dst);
}

// Of a clip that only stepped to another frame of the same image strip: the
// part of its frame rectangle (drawn at cr) in which the frame shown now
// puts other pixels on screen than the frame at (fromX, fromY) of the strip
// did (two pixels wholly transparent count as alike, whatever else they
// hold). Empty when none differ; the whole of cr when the strip is not a
// plain 32-bit surface.
DirtyRect ChangedPart(const LClip& c, const DirtyRect& cr, int fromX, int fromY)
{
    const SDL_Surface* s = c.Image()->surface;
    const SDL_Rect& to = c.FrameRect();
    const int w = c.PicW();
    const int h = c.PicH();
    if (s == nullptr || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4 || w <= 0 || h <= 0 || fromX < 0 ||
        fromY < 0 || to.x < 0 || to.y < 0 || fromX + w > s->w || to.x + w > s->w || fromY + h > s->h ||
        to.y + h > s->h) {
        return cr;
    }
    const Uint32 alpha = s->format->Amask;
    const auto differs = [alpha](Uint32 p, Uint32 q) { return p != q && ((p | q) & alpha) != 0; };
    const auto differsOpaque = [](Uint32 p, Uint32 q) { return p != q; };
    int left = w, right = 0, top = h, bottom = 0;
    for (int row = 0; row < h; ++row) {
        const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                        static_cast<size_t>(fromY + row) * s->pitch) +
                        fromX;
        const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                        static_cast<size_t>(to.y + row) * s->pitch) +
                        to.x;
        int first = 0;
        if (alpha != 0) {
            while (first < w && !differs(a[first], b[first])) {
                ++first;
            }
        } else {
            while (first < w && !differsOpaque(a[first], b[first])) {
                ++first;
            }
        }
        if (first == w) {
            continue;
        }
        int last = w - 1;
        while (alpha != 0 ? !differs(a[last], b[last]) : !differsOpaque(a[last], b[last])) {
            --last;
        }
        left = std::min(left, first);
        right = std::max(right, last + 1);
        top = std::min(top, row);
        bottom = row + 1;
    }
    DirtyRect part;
    part.owner = cr.owner;
    if (right > left) {
        part.left = cr.left + left;
        part.right = cr.left + right;
        part.top = cr.top + top;
        part.bottom = cr.top + bottom;
    }
    return part;
}

// Merges into dirty the rectangles that clip c (last drawn as last, now at
// n, owned by n.owner) needs repainted: none when nothing changed, what
// differs between two frames of the same strip when it only stepped, else
// where it was drawn and where it stands.
void MergeClipRects(const LClip& c, const ClipDrawRecord& last, const DirtyRect& n, DirtyRectList& dirty)
{
    LEngine* const owner = n.owner;
    const bool inPlace = n.left == last.x && n.top == last.y && c.IsVisible() == last.visible &&
                         c.Z() == last.z && c.PicW() == last.w && c.PicH() == last.h;
    if (inPlace && c.IsChanged() && !c.IsPictureChanged() && c.IsVisible() && c.Image() != nullptr &&
        c.Image() == last.image) {
        // Only a step to another frame: what differs between the two
        // frames is all that changes on screen (the pulses and bobs of
        // an idle field are mostly alike from frame to frame).
        const DirtyRect part = ChangedPart(c, n, last.frameX, last.frameY);
        if (!part.IsEmpty()) {
            MergeDirtyRect(dirty, part);
        }
    } else if (!inPlace || c.IsChanged()) {
        DirtyRect o;
        o.left = TruncCoord(last.x);
        o.top = TruncCoord(last.y);
        o.right = TruncCoord(last.x + std::max(c.PicW(), last.w));
        o.bottom = TruncCoord(last.y + std::max(c.PicH(), last.h));
        o.owner = owner;
        MergeDirtyRect(dirty, o);
        // A clip that changed in place: n is o, already merged at the end of the list.
        if (n.left != o.left || n.top != o.top || n.right != o.right || n.bottom != o.bottom) {
            MergeDirtyRect(dirty, n);
        }
    }
}

// Copies the rectangle d (inside both surfaces) of the background onto s.
void CopyBackground(SDL_Surface* background, const DirtyRect& d, SDL_Surface* s)
{
    // The dirty rectangles are many and small; a plain row copy spares the
    // per-call cost of a blit where the two surfaces share their layout.
    if (SameLayout(background, s)) {
        const size_t bpp = background->format->BytesPerPixel;
        const size_t rowBytes = static_cast<size_t>(d.right - d.left) * bpp;
        for (int row = d.top; row < d.bottom; ++row) {
            const Uint8* from = static_cast<const Uint8*>(background->pixels) +
                                static_cast<size_t>(row) * background->pitch +
                                static_cast<size_t>(d.left) * bpp;
            Uint8* to = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(row) * s->pitch +
                        static_cast<size_t>(d.left) * bpp;
            std::memcpy(to, from, rowBytes);
        }
        return;
    }
    SDL_Rect src = {static_cast<Sint16>(d.left), static_cast<Sint16>(d.top),
                    static_cast<Uint16>(d.right - d.left), static_cast<Uint16>(d.bottom - d.top)};
    SDL_Rect dst = {src.x, src.y, 0, 0};
    BlitSurface(background, &src, s, &dst);
}

}  // namespace

void ClipRenderer::FullRedraw(const std::vector<LClip*>& clips, SDL_Surface* background, SDL_Surface* s,
                              DirtyRectList& dirty, LEngine* owner, int width, int height)
{
    SDL_Rect whole = {0, 0, static_cast<Uint16>(background->w), static_cast<Uint16>(background->h)};
    SDL_Rect at = {0, 0, 0, 0};
    BlitSurface(background, &whole, s, &at);

    DirtyRect surfaceArea;
    surfaceArea.right = s->w;
    surfaceArea.bottom = s->h;
    for (LClip* c : clips) {
        // Record what is now on screen, so that hiding or moving the clip before
        // the next incremental redraw still erases it.
        LastDrawn& last = c->drawn_;
        if (c->IsVisible()) {
            const DirtyRect cr = ClipRect(*c);
            if (c->Image() != nullptr) {
                BlitClipPart(*c, cr, surfaceArea, s);
            }
            last.x = cr.left;
            last.y = cr.top;
        } else {
            last.x = kHiddenClipPos;
            last.y = kHiddenClipPos;
        }
        last.visible = c->IsVisible();
        last.z = c->Z();
        last.w = c->PicW();
        last.h = c->PicH();
        last.frameX = c->FrameRect().x;
        last.frameY = c->FrameRect().y;
        last.image = c->Image();
    }

    // Everything of this window is repainted; other windows' rectangles stay.
    dirty.erase(
        std::remove_if(dirty.begin(), dirty.end(), [owner](const DirtyRect& r) { return r.owner == owner; }),
        dirty.end());
    DirtyRect all;
    all.right = width;
    all.bottom = height;
    all.owner = owner;
    dirty.push_back(all);
}

void ClipRenderer::IncrementalRedraw(const std::vector<LClip*>& clips, SDL_Surface* background,
                                     SDL_Surface* s, DirtyRectList& dirty, LEngine* owner, LEngine* handTo,
                                     int offsetX, int offsetY)
{
    // 1. Dirty rectangles of every clip that changed, moved or was hidden;
    // the clips that will be drawn are gathered with where they stand.
    drawn_.clear();
    for (LClip* c : clips) {
        LastDrawn& last = c->drawn_;
        if (!c->IsVisible() && !last.visible) {
            continue;
        }
        DirtyRect n = ClipRect(*c);
        n.owner = owner;
        if (c->IsVisible() && c->Image() != nullptr) {
            drawn_.push_back(DrawnClip{n, c});
        }
        MergeClipRects(*c, last, n, dirty);
        last.x = n.left;
        last.y = n.top;
        last.visible = c->IsVisible();
        last.z = c->Z();
        last.w = c->PicW();
        last.h = c->PicH();
        last.frameX = c->FrameRect().x;
        last.frameY = c->FrameRect().y;
        last.image = c->Image();
        c->MarkDrawn();
    }

    // 2. Repaint each rectangle this window owns, then hand it to the parent.
    DirtyRect surfaceArea;
    surfaceArea.right = std::min(s->w, background->w);
    surfaceArea.bottom = std::min(s->h, background->h);
    const bool anyOwned = std::any_of(dirty.begin(), dirty.end(),
                                      [owner](const DirtyRect& d) { return d.owner == owner; });
    if (anyOwned) {
        IndexDrawnClips(surfaceArea);
    }
    for (size_t i = 0; i < dirty.size(); ++i) {
        DirtyRect& d = dirty[i];
        if (d.owner != owner) {
            continue;
        }
        d = Intersect(d, surfaceArea);  // nothing of this window lies outside it
        d.owner = owner;
        if (!d.IsEmpty()) {
            CopyBackground(background, d, s);
            for (int index : ClipsNear(d)) {
                const DrawnClip& dc = drawn_[static_cast<size_t>(index)];
                if (dc.rect.Overlaps(d)) {
                    BlitClipPart(*dc.clip, dc.rect, d, s);
                }
            }
        }
        if (handTo != nullptr) {
            d.left += offsetX;
            d.right += offsetX;
            d.top += offsetY;
            d.bottom += offsetY;
            d.owner = handTo;
        }
    }
}

void ClipRenderer::IndexDrawnClips(const DirtyRect& area)
{
    // Each drawable clip is filed under the grid cells it covers, so that a
    // dirty rectangle only looks at the clips near it instead of the whole
    // draw list. Clips wholly off the surface are left out.
    gridCols_ = (area.right + kRedrawGridCell - 1) / kRedrawGridCell;
    gridRows_ = (area.bottom + kRedrawGridCell - 1) / kRedrawGridCell;
    const size_t cells = static_cast<size_t>(gridCols_) * static_cast<size_t>(gridRows_);
    if (grid_.size() < cells) {
        grid_.resize(cells);
    }
    for (size_t c = 0; c < cells; ++c) {
        grid_[c].clear();
    }
    for (size_t index = 0; index < drawn_.size(); ++index) {
        const DirtyRect onSurface = Intersect(drawn_[index].rect, area);
        if (onSurface.IsEmpty()) {
            continue;
        }
        for (int row = onSurface.top / kRedrawGridCell; row <= (onSurface.bottom - 1) / kRedrawGridCell;
             ++row) {
            for (int col = onSurface.left / kRedrawGridCell; col <= (onSurface.right - 1) / kRedrawGridCell;
                 ++col) {
                grid_[static_cast<size_t>(row) * static_cast<size_t>(gridCols_) + static_cast<size_t>(col)]
                    .push_back(static_cast<int>(index));
            }
        }
    }
}

const std::vector<int>& ClipRenderer::ClipsNear(const DirtyRect& d)
{
    // d lies inside the surface and is not empty.
    const int col0 = d.left / kRedrawGridCell;
    const int col1 = (d.right - 1) / kRedrawGridCell;
    const int row0 = d.top / kRedrawGridCell;
    const int row1 = (d.bottom - 1) / kRedrawGridCell;
    if (col0 == col1 && row0 == row1) {
        return grid_[static_cast<size_t>(row0) * static_cast<size_t>(gridCols_) +
                     static_cast<size_t>(col0)];  // already back to front
    }
    near_.clear();
    for (int row = row0; row <= row1; ++row) {
        for (int col = col0; col <= col1; ++col) {
            const std::vector<int>& cell =
                grid_[static_cast<size_t>(row) * static_cast<size_t>(gridCols_) + static_cast<size_t>(col)];
            near_.insert(near_.end(), cell.begin(), cell.end());
        }
    }
    // Back to front, each clip once.
    std::sort(near_.begin(), near_.end());
    near_.erase(std::unique(near_.begin(), near_.end()), near_.end());
    return near_;
}
