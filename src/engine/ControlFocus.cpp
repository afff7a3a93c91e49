/*
 * Moves keyboard focus through a window's controls and keeps a ring drawn around the focused one.
 * Move picks the next control from the caller's list and Refresh fits the ring to it, while
 * pointer movement goes through Hide, which clears both. The focused pointer is kept between
 * calls, so that control must stay alive until Hide or another Move.
 */
#include "engine/ControlFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineConstants.h"

ControlFocus::ControlFocus(LEngine* window) : ring_(window, kControlFocusDepth) {}

LClipControl* ControlFocus::Move(const std::vector<LClipControl*>& controls, bool back)
{
    // Reading order: top to bottom, then left to right (the list order of
    // the window follows how it was built, not where the controls stand).
    std::vector<LClipControl*> order;
    for (LClipControl* c : controls) {
        if (c->IsVisible() && c->tabStop)
            order.push_back(c);
    }
    std::stable_sort(order.begin(), order.end(), [](const LClipControl* a, const LClipControl* b) {
        const int ay = static_cast<int>(std::trunc(a->Y())) - a->AlignY();
        const int by = static_cast<int>(std::trunc(b->Y())) - b->AlignY();
        if (ay != by)
            return ay < by;
        return static_cast<int>(std::trunc(a->X())) - a->AlignX() <
               static_cast<int>(std::trunc(b->X())) - b->AlignX();
    });
    const int n = static_cast<int>(order.size());
    // Stays -1 when nothing is focused or the focused control is no longer eligible; focus then
    // enters at either end.
    int at = -1;
    for (int i = 0; i < n; ++i) {
        if (order[i] == focused_)
            at = i;
    }
    if (n == 0)
        focused_ = nullptr;
    else if (at < 0)
        focused_ = back ? order[n - 1] : order[0];
    else
        focused_ = order[(at + (back ? n - 1 : 1)) % n];
    Refresh();
    return focused_;
}

void ControlFocus::Hide()
{
    focused_ = nullptr;
    ring_.Hide();
}

void ControlFocus::PointerAt(int x, int y)
{
    // The first report also hides the ring, as no earlier position is known.
    if (!pointerKnown_ || x != pointerX_ || y != pointerY_)
        Hide();
    pointerKnown_ = true;
    pointerX_ = x;
    pointerY_ = y;
}

void ControlFocus::Refresh()
{
    if (focused_ == nullptr) {
        ring_.Hide();
        return;
    }
    const LClipControl* c = focused_;
    SDL_Rect r;
    r.x = static_cast<Sint16>(std::trunc(c->X()) - c->AlignX());
    r.y = static_cast<Sint16>(std::trunc(c->Y()) - c->AlignY());
    r.w = static_cast<Uint16>(c->PicW());
    r.h = static_cast<Uint16>(c->PicH());
    ring_.Show(r);
}
