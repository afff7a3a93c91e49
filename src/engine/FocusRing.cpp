/*
 * Keeps one clip with a stretched frame picture and lends it to the window while the ring is
 * visible. Show takes the ring down when the wanted size differs, has Build make the new picture
 * through NineSlice, then places the clip and hands it to the window if it is not already there.
 * shown_ records that loan, so a repeated Hide does nothing and the destructor ends the loan
 * before the clip is freed.
 */
#include "engine/FocusRing.h"

#include <cstring>

#include "engine/ClipLib.h"
#include "engine/EngineConstants.h"
#include "engine/LEngine.h"
#include "engine/SurfaceUtils.h"

FocusRing::FocusRing(LEngine* window, int depth) : window_(window), depth_(depth) {}

FocusRing::~FocusRing()
{
    Hide();
}

namespace {

// Source coordinate for destination coordinate d of a line of n pixels
// stretched from a source line of s pixels with corner-pixel ends.
int SliceCoord(int d, int n, int s, int corner)
{
    // With s = 48, corner = 16 and n = 100, d = 90 lies in the far corner and reads 48 - 10 = 38,
    // while d = 40 reads 16 + 24 % 16 = 24 from the repeated middle.
    if (d < corner)
        return d;
    if (d >= n - corner)
        return s - (n - d);
    const int middle = s - 2 * corner;
    return corner + (d - corner) % middle;
}

}  // namespace

void FocusRing::NineSlice(SDL_Surface* src, int corner, SDL_Surface* dst)
{
    // Requiring a source wider and taller than two corners leaves a middle of at least one pixel,
    // so the modulo in SliceCoord never divides by zero.
    if (src == nullptr || dst == nullptr || dst->format->BytesPerPixel != 4 || 2 * corner >= src->w ||
        2 * corner >= src->h)
        return;
    if (SDL_MUSTLOCK(src))
        SDL_LockSurface(src);
    if (SDL_MUSTLOCK(dst))
        SDL_LockSurface(dst);
    // For 16-pixel corners and a 48-row source, a 20-row ring reads rows 0 to 9, then 38 to 47.
    for (int y = 0; y < dst->h; ++y) {
        // A ring smaller than its two corners shows the corners cut.
        const int sy = dst->h >= 2 * corner ? SliceCoord(y, dst->h, src->h, corner)
                                            : (y < dst->h / 2 ? y : src->h - (dst->h - y));
        Uint8* row = static_cast<Uint8*>(dst->pixels) + static_cast<size_t>(y) * dst->pitch;
        for (int x = 0; x < dst->w; ++x) {
            const int sx = dst->w >= 2 * corner ? SliceCoord(x, dst->w, src->w, corner)
                                                : (x < dst->w / 2 ? x : src->w - (dst->w - x));
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(GetPixel(src, sx, sy), src->format, &r, &g, &b, &a);
            const Uint32 v = SDL_MapRGBA(dst->format, r, g, b, a);
            std::memcpy(row + static_cast<size_t>(x) * 4, &v, sizeof v);
        }
    }
    if (SDL_MUSTLOCK(dst))
        SDL_UnlockSurface(dst);
    if (SDL_MUSTLOCK(src))
        SDL_UnlockSurface(src);
}

bool FocusRing::Build(int w, int h)
{
    if (clip_ != nullptr && clip_->PicW() == w && clip_->PicH() == h)
        return true;
    const LClip* source = ClipLib::GetPrototype(ClipLib::Table().focusRingRow);
    if (source == nullptr || source->Surface() == nullptr)
        return false;
    if (clip_ == nullptr)
        clip_ = std::make_unique<LClip>();
    clip_->CreateBlank(w, h, true);
    NineSlice(source->Surface(), kFocusRingCorner, clip_->Surface());
    clip_->SetDepth(depth_);
    return clip_->Surface() != nullptr;
}

bool FocusRing::Show(const SDL_Rect& r)
{
    if (window_ == nullptr)
        return false;
    // A 100 x 30 rectangle at (50, 40) needs a 112 x 42 picture placed at (44, 34).
    const bool sizeChanged = clip_ == nullptr || clip_->PicW() != r.w + 2 * kMargin ||
                             clip_->PicH() != r.h + 2 * kMargin;
    if (sizeChanged && shown_)
        Hide();  // a new picture: the old one's area is repainted
    if (!Build(r.w + 2 * kMargin, r.h + 2 * kMargin))
        return false;
    const double nx = r.x - kMargin, ny = r.y - kMargin;
    if (!shown_ || clip_->X() != nx || clip_->Y() != ny)
        clip_->SetPos(nx, ny);
    if (!shown_) {
        window_->ShowClip(*clip_);
        shown_ = true;
    }
    return true;
}

void FocusRing::Hide()
{
    if (!shown_)
        return;
    shown_ = false;
    // Through the clip, not the window: the ring may outlive its window.
    clip_->LeaveWindow();
}
