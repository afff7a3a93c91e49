/*
 * Holds a sprite's picture, animation step, anchor and queued targets as state for its window to
 * draw and move. Elapsed time enters through Update, which passes a due step to SetFrame; there
 * wrapping, script commands, source rectangle and anchor are settled together. Images and alpha
 * masks are reference counted, so drawing into a shared image shows in the other clips using it
 * unless MakeImagePrivate ran first. An image has to be in place before anchors are set or parsed,
 * because the anchor table has one entry per image frame.
 */
#include "engine/LClip.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/EngineConstants.h"
#include "engine/LEngine.h"
#include "engine/SurfaceUtils.h"

namespace {

// Reads the decimal number at p; 0 when there is none.
int ReadNumber(const char* p)
{
    int n = 0;
    if (std::sscanf(p, "%d", &n) != 1) {
        n = 0;
    }
    return n;
}

}  // namespace

LClip::LClip() : period_(kDefaultClipPeriodMs) {}

LClip::~LClip()
{
    // Leaving comes first, so that the window's draw list lets go of the clip while its image is
    // still there.
    LeaveWindow();
    ReleaseImage();
}

void LClip::LeaveWindow()
{
    if (window_ != nullptr) {
        window_->ForgetClip(this);  // clears window_
    }
}

void LClip::ReleaseImage()
{
    if (image_ != nullptr) {
        image_->Release();
        image_ = nullptr;
    }
    if (alphaMask_ != nullptr) {
        alphaMask_->Release();
        alphaMask_ = nullptr;
    }
}

void LClip::CopyFrom(const LClip& src, bool ownImage)
{
    if (&src == this) {
        return;
    }
    // Releasing first is harmless even when both clips share one image, since src still holds its
    // own reference.
    ReleaseImage();
    if (src.alphaMask_ != nullptr) {
        alphaMask_ = src.alphaMask_->AddRef();
    }
    userValue_ = src.userValue_;
    alignX_ = src.alignX_;
    alignY_ = src.alignY_;
    x_ = src.x_;
    y_ = src.y_;
    z_ = src.z_;
    picW_ = src.picW_;
    picH_ = src.picH_;
    changed_ = src.changed_;
    pictureChanged_ = true;
    cFrame_ = src.cFrame_;
    period_ = src.period_;
    timeWait_ = src.timeWait_;
    visible_ = src.visible_;
    mode_ = src.mode_;
    frameRect_ = src.frameRect_;
    anchors_ = src.anchors_;
    sequence_ = src.sequence_;
    anchorsText_ = src.anchorsText_;
    anchorsText2_ = src.anchorsText2_;
    if (src.image_ != nullptr) {
        if (ownImage) {
            SDL_Surface* copy = CopySurfacePixels(src.image_->surface);
            image_ = new LClipImage(copy, src.image_->frameCount);
        } else {
            image_ = src.image_->AddRef();
        }
    }
    // Runs last because it needs the new image and script. It also zeroes the copied timeWait_ and
    // carries out the current step's script command again, so the copy begins that step afresh.
    SetFrame(cFrame_);
}

void LClip::ShareImage(const LClip& src)
{
    if (&src == this) {
        return;
    }
    // The frame size, source rectangle and anchors stay as they were, so src's strip should have
    // the same frame layout. The clip is not marked changed either.
    LClipImage* shared = src.image_ != nullptr ? src.image_->AddRef() : nullptr;
    ReleaseImage();
    image_ = shared;
}

void LClip::OnWaypoint(Waypoint) {}

void LClip::OnArrived(Waypoint) {}

void LClip::SetPos(double px, double py)
{
    x_ = px;
    y_ = py;
}

void LClip::Update(int elapsedMs)
{
    if (mode_ == CLIP_STOPPED || image_ == nullptr || FrameCount() < 2) {
        return;
    }
    // One call advances at most one step: with a period of 200, 190 ms gathered and 100 ms
    // elapsed, the clip steps once and the 90 ms left over are lost.
    timeWait_ += elapsedMs;
    if (timeWait_ < period_) {
        return;
    }
    cFrame_ += (mode_ == CLIP_PLAY_FORWARD) ? 1 : -1;
    SetFrame(cFrame_);
    timeWait_ = 0;  // the time beyond the period is dropped on purpose
}

int LClip::MsUntilStep() const
{
    if (mode_ == CLIP_STOPPED || image_ == nullptr || FrameCount() < 2) {
        return kNotDueMs;
    }
    // The gathered time can exceed the period after SetPeriod shortens it; 150 ms gathered against
    // a new period of 100 gives 0, not -50.
    return period_ > timeWait_ ? period_ - timeWait_ : 0;
}

int LClip::FrameCount() const
{
    if (!sequence_.empty()) {
        return static_cast<int>(sequence_.size());
    }
    return image_ != nullptr ? image_->frameCount : 0;
}

void LClip::SetFrame(int step)
{
    const int n = FrameCount();
    if (step >= n) {
        step = 0;
    } else if (step < 0) {
        step = n - 1;
    }
    cFrame_ = step;

    // Step and image frame are separate numbers: in the script "3,4,s7", step 2 shows image frame
    // 7 and stops, while cFrame_ stays 2.
    int frame = step;
    if (step >= 0 && step < static_cast<int>(sequence_.size())) {
        const Step& s = sequence_[static_cast<size_t>(step)];
        switch (s.kind) {
        case STEP_SHOW:
            frame = s.value;
            break;
        case STEP_JUMP:
            // The number serves as both the new step and the image frame; the script entry at the
            // target is not looked up. In "5,6,g0" the jump shows frame 0, and playing forward
            // continues with step 1.
            cFrame_ = s.value;
            frame = s.value;
            break;
        case STEP_STOP:
            mode_ = CLIP_STOPPED;
            frame = s.value;
            break;
        case STEP_HIDE:
            // Only visibility changes; the mode stays, so a playing script runs on while hidden.
            if (visible_) {
                visible_ = false;
                changed_ = true;
            }
            break;
        default:
            // The two mark kinds end up here and show the image frame with the step's own number,
            // not their value.
            break;
        }
    }

    frameRect_.x = static_cast<Sint16>(picW_ * frame);
    timeWait_ = 0;

    // A script may name a frame beyond the anchor table; such frames keep the
    // current anchor instead of reading past the table.
    if (image_ != nullptr && image_->frameCount >= 1 && static_cast<int>(anchors_.size()) == FrameCount() &&
        frame >= 0 && frame < static_cast<int>(anchors_.size())) {
        // The table is indexed by image frame, not by step. With a script, FrameCount is the
        // script's length, so anchors are applied only if the script has as many steps as the
        // table has entries.
        alignX_ = anchors_[static_cast<size_t>(frame)].x;
        alignY_ = anchors_[static_cast<size_t>(frame)].y;
    }
    changed_ = true;
}

bool LClip::SetVisible(bool v)
{
    if (v != visible_) {
        visible_ = v;
        changed_ = true;
    }
    return v;
}

void LClip::SetSequence(const char* script)
{
    sequence_.clear();
    if (script == nullptr) {
        script = "";
    }
    const char* p = script;
    int last = 0;  // the previous token's number
    // The first character of a token decides its kind, so a blank after a comma makes the token
    // unknown. "0,1,s2,i" becomes show 0, show 1, stop on 2, then hide carrying the value 2. The
    // current step is not applied here; SetFrame does that.
    while (*p != '\0') {
        Step s;
        const char c = *p;
        if (std::isdigit(static_cast<unsigned char>(c))) {
            last = ReadNumber(p);
            s.kind = STEP_SHOW;
            s.value = last;
        } else if (c == 's' || c == 'g' || c == 'l' || c == 'm') {
            last = ReadNumber(p + 1);
            s.kind = c == 's' ? STEP_STOP : c == 'g' ? STEP_JUMP : c == 'l' ? STEP_MARK_L : STEP_MARK_M;
            s.value = last;
        } else if (c == 'i') {
            s.kind = STEP_HIDE;
            s.value = last;
        } else {
            s.kind = STEP_SHOW;  // an unknown token repeats the previous number
            s.value = last;
        }
        sequence_.push_back(s);
        const char* comma = std::strchr(p, ',');
        if (comma == nullptr) {
            return;  // the last token ends the parse
        }
        p = comma + 1;
    }
    // The script was empty or ended with a comma.
    if (sequence_.size() < 2) {
        // An empty script thus freezes even a multi-frame image until Play is called. A single
        // token without a comma returns earlier and keeps its mode, but Update still holds it
        // because it has fewer than two steps.
        mode_ = CLIP_STOPPED;
    }
}

void LClip::SetAnchors(int ax, int ay)
{
    if (image_ == nullptr) {
        return;
    }
    const int n = image_->frameCount > 0 ? image_->frameCount : 0;
    anchors_.assign(static_cast<size_t>(n), Anchor{ax, ay});
    alignX_ = ax;
    alignY_ = ay;
}

void LClip::ParseAnchors(bool second)
{
    if (image_ == nullptr) {
        return;
    }
    const bool any = (anchorsText_ != nullptr && anchorsText_[0] != '\0') ||
                     (anchorsText2_ != nullptr && anchorsText2_[0] != '\0');
    if (!any || static_cast<int>(anchors_.size()) != image_->frameCount) {
        return;
    }
    const char* p = second ? anchorsText2_ : anchorsText_;
    if (p == nullptr) {
        p = "";
    }
    // For three frames, "10,20 30" gives (10,20) and (30,0), and the third anchor keeps its value.
    // Pairs are separated by exactly one blank; a second blank would make the next pair count for
    // two frames.
    for (Anchor& a : anchors_) {
        if (*p == '\0') {
            break;
        }
        int ax = 0;
        int ay = 0;
        std::sscanf(p, "%d,%d", &ax, &ay);
        a.x = ax;
        a.y = ay;
        const char* blank = std::strchr(p, ' ');
        p = blank != nullptr ? blank + 1 : p + std::strlen(p);
    }
    SetFrame(cFrame_);
}

void LClip::MoveTo(const Waypoint& p, bool clearQueue, int newZ)
{
    if (clearQueue) {
        waypoints_.clear();
    }
    waypoints_.push_back(p);
    if (newZ != kKeepDepth) {
        z_ = newZ;
    }
}

void LClip::HurryWaypoints(double extra)
{
    for (Waypoint& w : waypoints_) {
        if (w.speed < extra) {
            w.speed += extra;
        }
    }
}

void LClip::MoveAlong(const std::deque<Waypoint>& path, bool clearQueue, int newZ)
{
    if (clearQueue) {
        waypoints_.clear();
    }
    // The path must not be this clip's own queue: clearing would empty it first, and a deque
    // cannot insert a range of itself.
    waypoints_.insert(waypoints_.end(), path.begin(), path.end());
    if (newZ != kKeepDepth) {
        z_ = newZ;
    }
}

bool LClip::HitTest(int px, int py) const
{
    int lx = px;
    int ly = py;
    return HitTestToLocal(lx, ly);
}

bool LClip::HitTestToLocal(int& px, int& py) const
{
    // Truncates as drawing does, so the hit box matches the picture. At x 100.7 with anchor 10, a
    // point at 95 becomes 5. The point is converted even on a miss, and visibility is not
    // considered.
    px = px + alignX_ - TruncCoord(x_);
    py = py + alignY_ - TruncCoord(y_);
    return px >= 0 && px < picW_ && py >= 0 && py < picH_;
}

bool LClip::SetImageSurface(SDL_Surface* surface, int frames)
{
    // On failure the caller still owns the surface. Limiting frames to the width keeps each frame
    // at least one pixel wide.
    if (surface == nullptr || frames < 1 || frames > surface->w) {
        return false;
    }
    ReleaseImage();
    image_ = new LClipImage(surface, frames);
    if (frames < 2) {
        mode_ = CLIP_STOPPED;
    }
    cFrame_ = 0;
    // Integer division leaves spare columns unused: 100 pixels in 3 frames gives 33 each.
    picW_ = surface->w / frames;
    picH_ = surface->h;
    frameRect_ = SDL_Rect{0, 0, static_cast<Uint16>(picW_), static_cast<Uint16>(picH_)};
    anchors_.assign(static_cast<size_t>(frames), Anchor{});
    MarkChanged();
    return true;
}

void LClip::CreateBlank(int w, int h, bool withAlpha)
{
    picW_ = w;
    picH_ = h;
    // The old image (if any) no longer describes this clip; let it go rather
    // than leak it, and drop the alpha mask that belonged to it.
    ReleaseImage();
    SDL_Surface* blank = CreateDisplaySurface(picW_, picH_, withAlpha);
    // If no surface could be made, the size is set but Surface() returns null, which callers have
    // to check.
    if (blank != nullptr) {
        image_ = new LClipImage(blank, 1);
    }
    sequence_.clear();
    cFrame_ = 0;
    frameRect_ = SDL_Rect{0, 0, static_cast<Uint16>(picW_), static_cast<Uint16>(picH_)};
    mode_ = CLIP_STOPPED;
    MarkChanged();
}

void LClip::SwapImagePixels(LClip& other)
{
    if (image_ != nullptr && other.image_ != nullptr) {
        // Only the surface pointers change places; neither clip is marked changed, so the caller
        // must ask for the repaint.
        std::swap(image_->surface, other.image_->surface);
    }
}

void LClip::MakeImagePrivate()
{
    if (image_ == nullptr || image_->refCount <= 1) {
        return;  // already private
    }
    SDL_Surface* copy = CopySurfacePixels(image_->surface);
    LClipImage* own = new LClipImage(copy, image_->frameCount);
    // Another clip still holds the old image, so this drops one reference without freeing it.
    image_->Release();
    image_ = own;
    MarkChanged();
}

void LClip::DrawClipAt0(const LClip& src, bool rawCopy)
{
    SDL_Surface* from = src.Surface();
    SDL_Surface* to = Surface();
    if (from == nullptr || to == nullptr) {
        return;
    }
    SDL_Rect srcRect = src.frameRect_;
    SDL_Rect dst = {0, 0, 0, 0};
    if (rawCopy) {
        // Blending is a setting of the source surface, which other clips may share, so it is put
        // back after the copy.
        const bool blending = IsBlending(from);
        SetBlending(from, false);
        BlitSurface(from, &srcRect, to, &dst);
        SetBlending(from, blending);
    } else {
        BlitSurface(from, &srcRect, to, &dst);
    }
    MarkChanged();
}
