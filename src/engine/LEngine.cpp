#include "engine/LEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineConstants.h"
#include "engine/EngineServices.h"
#include "engine/SurfaceUtils.h"

namespace {

double Sign(double v)
{
    return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0);
}

}  // namespace

LEngine::LEngine(SDL_Surface* drawTarget, int px, int py, int pw, int ph, bool keep)
    : frameTime_(kReferenceStepMs)
{
    // The stack's list is left alone: a window opened by an input handler
    // must not throw away the rectangles other windows queued in the same
    // frame. A new window owns none, and a destroyed one takes its own out.
    target_ = drawTarget;
    keepBackground_ = keep;
    Place(px, py, pw, ph);
}

LEngine::~LEngine()
{
    FreeBackground();
    RemoveAll();
    // A window destroyed while still attached must not leave its picture (or
    // itself as the current window) behind in the windows below it: the
    // picture leaves the root's draw list as it is destroyed.
    windowClip_.reset();
    if (stack_ != nullptr && stack_->top_ == this) {
        stack_->top_ = parent_;
    }
    // Rectangles this window still owns would point at a dead window.
    DropRectsFrom(DirtyRects());
}

void LEngine::TakeInvalidated(DirtyRectList& into)
{
    into.insert(into.end(), invalid_.begin(), invalid_.end());
    invalid_.clear();
}

DirtyRectList& LEngine::DirtyRects()
{
    return stack_ != nullptr ? stack_->dirty_ : ownRects_;
}

void LEngine::DropRectsFrom(DirtyRectList& list)
{
    list.erase(
        std::remove_if(list.begin(), list.end(), [this](const DirtyRect& r) { return r.owner == this; }),
        list.end());
}

// ---------------------------------------------------------------- geometry

int LEngine::Place(int px, int py, int pw, int ph)
{
    x_ = px;
    y_ = py;
    if (pw != w_ || ph != h_) {
        w_ = pw;
        h_ = ph;
        FreeBackground();
        CreateBackground();
    }
    if (windowClip_ != nullptr) {
        windowClip_->SetPos(x_, y_);
    }
    return 1;
}

void LEngine::SetPosition(int px, int py)
{
    x_ = px;
    y_ = py;
    if (windowClip_ != nullptr) {
        windowClip_->SetPos(x_, y_);
    }
}

void LEngine::CreateBackground()
{
    if (w_ == 0 || h_ == 0) {
        return;
    }
    if (target_ == nullptr && windowClip_ != nullptr && windowClip_->Surface() != nullptr) {
        windowClip_->MarkChanged();
    }
    // Every surface the window draws on has the display format.
    background_ = CreateDisplaySurface(w_, h_, false);
}

void LEngine::FreeBackground()
{
    if (background_ != nullptr) {
        SDL_FreeSurface(background_);
        background_ = nullptr;
    }
}

LEngine* LEngine::Root()
{
    LEngine* r = this;
    while (r->parent_ != nullptr) {
        r = r->parent_;
    }
    return r;
}

SDL_Surface* LEngine::DrawSurface() const
{
    if (target_ != nullptr) {
        return target_;
    }
    return windowClip_ != nullptr ? windowClip_->Surface() : nullptr;
}

int LEngine::WindowDepth() const
{
    return windowClip_ != nullptr ? windowClip_->Z() : kRootWindowDepth;
}

// ---------------------------------------------------------------- lists

bool LEngine::Enlist(LClip& c)
{
    if (c.window_ != nullptr) {
        return false;
    }
    c.window_ = this;
    clips_.push_back(&c);
    ++listVersion_;
    orderDirty_ = true;
    return true;
}

void LEngine::ShowClip(LClip& c)
{
    Enlist(c);
}

void LEngine::ShowControl(LClipControl& c)
{
    if (Enlist(c)) {
        controls_.push_back(&c);
    }
}

LClip* LEngine::AdoptClip(std::unique_ptr<LClip> c)
{
    if (c == nullptr) {
        return nullptr;
    }
    if (c->window_ != nullptr) {
        c->window_->RemoveClip(c.get());  // lent out before: this window takes it over
    }
    Enlist(*c);
    adopted_.push_back(std::move(c));
    return adopted_.back().get();
}

LClipControl* LEngine::AdoptControl(std::unique_ptr<LClipControl> c)
{
    LClipControl* control = c.get();
    if (AdoptClip(std::move(c)) != nullptr) {
        controls_.push_back(control);
    }
    return control;
}

LClip* LEngine::AdoptMovingClip(std::unique_ptr<LClip> c)
{
    LClip* clip = AdoptClip(std::move(c));
    if (clip != nullptr) {
        movers_.push_back(MovingClip{clip, 0.0, 0.0});
    }
    return clip;
}

void LEngine::SetVelocity(LClip* c, double vx, double vy)
{
    for (MovingClip& m : movers_) {
        if (m.clip == c) {
            m.vx = vx;
            m.vy = vy;
        }
    }
}

bool LEngine::HasClip(const LClip* c) const
{
    return std::find(clips_.begin(), clips_.end(), c) != clips_.end();
}

bool LEngine::Owns(const LClip* c) const
{
    return std::any_of(adopted_.begin(), adopted_.end(),
                       [c](const std::unique_ptr<LClip>& a) { return a.get() == c; });
}

std::unique_ptr<LClip> LEngine::Unlink(LClip* c)
{
    const LClipControl* focused = focus_.Focused();
    if (focused != nullptr && static_cast<const LClip*>(focused) == c) {
        focus_.Hide();
    }
    clips_.erase(std::remove(clips_.begin(), clips_.end(), c), clips_.end());
    controls_.erase(std::remove_if(controls_.begin(), controls_.end(),
                                   [c](const LClipControl* k) { return static_cast<const LClip*>(k) == c; }),
                    controls_.end());
    movers_.erase(
        std::remove_if(movers_.begin(), movers_.end(), [c](const MovingClip& m) { return m.clip == c; }),
        movers_.end());
    c->window_ = nullptr;
    renderer_.Forget(c);
    ++listVersion_;
    std::unique_ptr<LClip> owned;
    auto it = std::find_if(adopted_.begin(), adopted_.end(),
                           [c](const std::unique_ptr<LClip>& a) { return a.get() == c; });
    if (it != adopted_.end()) {
        owned = std::move(*it);
        adopted_.erase(it);
    }
    return owned;
}

std::unique_ptr<LClip> LEngine::Delist(LClip* c)
{
    // Covers where the clip was last drawn and where it stands now.
    const ClipRenderer::LastDrawn last = renderer_.Drawn(*c);
    const int cx = TruncCoord(c->X());
    const int cy = TruncCoord(c->Y());
    const int lx = TruncCoord(last.x);
    const int ly = TruncCoord(last.y);
    DirtyRect r;
    r.left = std::min(cx, lx);
    r.top = std::min(cy, ly);
    r.right = std::max(cx, lx) + std::max(c->PicW(), last.w);
    r.bottom = std::max(cy, ly) + std::max(c->PicH(), last.h);
    r.owner = this;
    DirtyRects().push_back(r);
    return Unlink(c);
}

void LEngine::ForgetClip(LClip* c)
{
    // A borrowed clip leaves at its owner's word (or as the owner destroys
    // it). Were it adopted, its holder here must not free it a second time.
    static_cast<void>(Delist(c).release());
}

bool LEngine::RemoveClip(LClip* c)
{
    if (c == nullptr || c->window_ != this) {
        return false;
    }
    Delist(c);  // an adopted clip is destroyed here
    return true;
}

void LEngine::RemoveControl(LClipControl* c)
{
    RemoveClip(c);
}

void LEngine::RemoveAll()
{
    focus_.Hide();  // the ring belongs to the focus, not to the lists
    // Controls and moving clips_ repaint where they stood; the other clips_ go
    // with the picture that replaces them.
    while (!controls_.empty()) {
        Delist(controls_.back());
    }
    while (!movers_.empty()) {
        Delist(movers_.back().clip);
    }
    while (!clips_.empty()) {
        Unlink(clips_.back());
    }
    ++listVersion_;
}

void LEngine::StampClip(std::unique_ptr<LClip> clip)
{
    if (clip == nullptr) {
        return;
    }
    if (background_ != nullptr && clip->Surface() != nullptr) {
        SDL_Rect src = {0, 0, static_cast<Uint16>(clip->PicW()), static_cast<Uint16>(clip->PicH())};
        const SDL_Rect area = {static_cast<Sint16>(TruncCoord(clip->X())),
                               static_cast<Sint16>(TruncCoord(clip->Y())), src.w, src.h};
        SDL_Rect dst = area;
        BlitSurface(clip->Surface(), &src, background_, &dst);
        InvalidateRect(area);  // the backdrop changed under whatever is on screen there
    }
    // The picture is in the backdrop now: the clip leaves the draw list
    // without a repaint and is destroyed.
    if (clip->window_ == this) {
        Unlink(clip.get());
    }
}

void LEngine::InvalidateRect(const SDL_Rect& r)
{
    DirtyRect d;
    d.left = r.x;
    d.top = r.y;
    d.right = r.x + r.w;
    d.bottom = r.y + r.h;
    d.owner = this;
    invalid_.push_back(d);
}

// ---------------------------------------------------------------- ticks

void LEngine::OnTimer(int elapsedMs, int /*frameMs*/)
{
    double k = static_cast<double>(elapsedMs) /
               static_cast<double>(frameTime_ > 0 ? frameTime_ : kReferenceStepMs);
    if (k > kMaxMotionSteps)
        k = kMaxMotionSteps;
    if (k < 0.0)
        k = 0.0;
    const double scaleX = k * w_;
    const double scaleY = k * h_;

    // Callbacks may add or remove clips_ while we walk; walk a copy and skip
    // clips_ that have left the list.
    const uint32_t version = listVersion_;
    std::vector<LClip*> walk;
    walk.swap(walk_);  // reuse the buffer; a nested tick of this window would start a new one
    walk.assign(clips_.begin(), clips_.end());
    for (LClip* c : walk) {
        if (listVersion_ != version && !HasClip(c)) {
            continue;
        }
        if (c->IsMoving()) {
            if (!StepAlongWaypoints(c, scaleX, scaleY)) {
                continue;  // removed on arrival: no animation step
            }
            if (listVersion_ != version && !HasClip(c)) {
                continue;
            }
        }
        c->Update(elapsedMs);
    }

    walk.clear();
    walk_.swap(walk);

    for (const MovingClip& m : movers_) {
        m.clip->SetPos(m.clip->X() + m.vx * scaleX, m.clip->Y() + m.vy * scaleY);
    }
}

bool LEngine::StepAlongWaypoints(LClip* c, double scaleX, double scaleY)
{
    const Waypoint p = c->Waypoints().front();
    const double dx = p.x - c->X();
    const double dy = p.y - c->Y();
    const double v = p.speed;
    double stepX;
    double stepY;
    if (std::fabs(dy) < kAxisEpsilon) {
        stepX = Sign(dx) * v;
        stepY = kAxisEpsilon;
    } else if (std::fabs(dx) < kAxisEpsilon) {
        stepX = kAxisEpsilon;
        stepY = Sign(dy) * v;
    } else {
        const double r = std::fabs(dy / dx);
        stepX = Sign(dx) * std::sqrt(v * v / (r * r + 1.0));
        stepY = Sign(dy) * std::fabs(stepX) * r;
    }
    stepX *= scaleX;
    stepY *= scaleY;

    if (stepX * stepX + stepY * stepY >= dx * dx + dy * dy) {
        // Arrived: land exactly; the rest of the step is not carried on.
        c->SetPos(p.x, p.y);
        c->PassWaypoint();
        if (c->IsMoving()) {
            c->OnWaypoint(p);
            OnClipWaypoint(c, p);
        } else {
            c->OnArrived(p);
            OnClipArrived(c, p);
            if (p.removeOnArrival) {
                RemoveClip(c);
                return false;
            }
        }
    } else {
        c->SetPos(c->X() + stepX, c->Y() + stepY);
    }
    return true;
}

void LEngine::Tick(int elapsedMs, int frameMs)
{
    OnTimer(elapsedMs, frameMs);
    if (parent_ != nullptr) {
        parent_->Tick(elapsedMs, frameMs);
    }
}

int LEngine::MsUntilDue() const
{
    return 0;
}

int LEngine::ClipsMsUntilDue() const
{
    for (const MovingClip& m : movers_) {
        if (m.vx != 0.0 || m.vy != 0.0) {
            return 0;
        }
    }
    int due = kNotDueMs;
    for (const LClip* c : clips_) {
        if (c->IsMoving()) {
            return 0;  // a step along a path is not the sum of shorter ones
        }
        due = std::min(due, c->MsUntilStep());
    }
    return due;
}

int LEngine::StackMsUntilDue() const
{
    int due = MsUntilDue();
    for (const LEngine* below = parent_; below != nullptr && due > 0; below = below->parent_) {
        due = std::min(due, below->MsUntilDue());
    }
    return due;
}

// ---------------------------------------------------------------- input

LClipControl* LEngine::OnMouseMove(int mx, int my)
{
    focus_.PointerAt(mx, my);
    if (leftDown_) {
        for (const LClipControl* c : controls_) {
            if (c->pressed) {
                return nullptr;  // a pressed control keeps its look while the button is held
            }
        }
    }
    hoverTaken_ = false;
    LClipControl* taken = nullptr;
    for (size_t i = 0; i < controls_.size(); ++i) {
        LClipControl* c = controls_[i];
        if (c->IsVisible() && c->OnMouseMove(mx - x_, my - y_, leftDown_)) {
            taken = c;
        }
    }
    return taken;
}

LClipControl* LEngine::OnLeftDown(int mx, int my)
{
    leftDown_ = true;
    LClipControl* taken = nullptr;
    for (size_t i = 0; i < controls_.size(); ++i) {
        LClipControl* c = controls_[i];
        if (c->IsVisible() && c->OnMouseDown(mx - x_, my - y_)) {
            taken = c;
        }
    }
    return taken;
}

LClipControl* LEngine::OnLeftUp(int mx, int my)
{
    leftDown_ = false;
    LClipControl* lastVisible = nullptr;
    for (size_t i = 0; i < controls_.size(); ++i) {
        LClipControl* c = controls_[i];
        if (!c->IsVisible()) {
            continue;
        }
        lastVisible = c;
        if (c->pressed && c->OnMouseUp(mx - x_, my - y_)) {
            OnControlClick(c);
            return c;
        }
    }
    return lastVisible;
}

int LEngine::OnKeyDown(int key, int modifiers)
{
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i]->acceptsKeys) {
            controls_[i]->OnKey(key, modifiers);
        }
    }
    return 0;
}

bool LEngine::OnFocusKey(int key, int modifiers)
{
    if (key == SDLK_TAB && (modifiers & (KMOD_CTRL | KMOD_ALT)) == 0) {
        focus_.Move(controls_, (modifiers & KMOD_SHIFT) != 0);
        return true;
    }
    LClipControl* c = focus_.Focused();
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && c != nullptr) {
        if (c->playsClickSound)
            Sound().Play(c->clickSound, 0);
        OnControlClick(c);
        return true;
    }
    return false;
}

int LEngine::OnRightDown(int, int)
{
    return 0;
}
int LEngine::OnRightUp(int, int)
{
    return 0;
}
int LEngine::OnKeyUp(int, int)
{
    return 0;
}
int LEngine::OnTextInput(const char*)
{
    return 0;
}
int LEngine::OnWheelDown(int, int)
{
    return 0;
}
int LEngine::OnWheelUp(int, int)
{
    return 0;
}
void LEngine::OnActivate(bool) {}
void LEngine::OnControlClick(LClipControl*) {}
void LEngine::OnClipWaypoint(LClip*, Waypoint) {}
void LEngine::OnClipArrived(LClip*, Waypoint) {}
void LEngine::OnChildClosed(LEngine*, int, int) {}

// ---------------------------------------------------------------- modality

void LEngine::Attach(WindowStack& stack)
{
    if (stack.top_ == this) {
        return;
    }
    // The rectangles queued before are covered by the full redraw that
    // follows; those left in another stack would outlive the link to it.
    if (stack_ != nullptr && stack_ != &stack) {
        DropRectsFrom(stack_->dirty_);
    }
    ownRects_.clear();
    stack_ = &stack;
    parent_ = stack.top_;
    attached_ = true;
    if (parent_ != nullptr) {
        const int below = parent_->parent_ != nullptr ? parent_->parent_->WindowDepth() : kRootWindowDepth;
        windowClip_ = std::make_unique<LClip>();
        windowClip_->SetDepth(below - 1);
        windowClip_->SetPos(x_, y_);
        windowClip_->CreateBlank(w_, h_, false);
        LEngine* root = Root();
        root->ShowClip(*windowClip_);
        root->orderDirty_ = true;
        target_ = nullptr;
    }
    stack.top_ = this;
    needFullRedraw_ = true;
    if (background_ == nullptr) {
        CreateBackground();
    }
}

void LEngine::Close(int result, int param)
{
    // Closing twice (a button and Alt+F4 in the same frame) must not report
    // the result to the parent_ again, nor take the current window away from
    // whatever became current after the first close.
    if (!attached_) {
        return;
    }
    attached_ = false;
    stack_->top_ = parent_;
    if (parent_ != nullptr) {
        windowClip_.reset();  // leaves the root's draw list as it goes
        parent_->OnChildClosed(this, result, param);
    }
    if (!keepBackground_) {
        FreeBackground();
    }
}

// ---------------------------------------------------------------- drawing

void LEngine::SortClips()
{
    std::stable_sort(clips_.begin(), clips_.end(),
                     [](const LClip* a, const LClip* b) { return a->Z() > b->Z(); });
    orderDirty_ = false;
}

void LEngine::Render()
{
    if (orderDirty_) {
        SortClips();
    }
    if (renderMode_ == kRenderFull || needFullRedraw_) {
        FullRedraw();
        needFullRedraw_ = false;
    } else if (renderMode_ == kRenderDirty) {
        SDL_Surface* s = DrawSurface();
        if (s != nullptr && background_ != nullptr) {
            renderer_.IncrementalRedraw(clips_, background_, s, DirtyRects(), this, parent_, x_, y_);
        }
    }
}

void LEngine::FullRedraw()
{
    SDL_Surface* s = DrawSurface();
    if (s == nullptr || background_ == nullptr) {
        return;
    }
    if (target_ == nullptr && windowClip_ != nullptr) {
        windowClip_->MarkChanged();  // the root repaints this window's picture
    }
    renderer_.FullRedraw(clips_, background_, s, DirtyRects(), this, w_, h_);
}
