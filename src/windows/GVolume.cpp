#include "windows/GVolume.h"

#include <algorithm>

#include "engine/ClipLib.h"
#include "windows/WindowClips.h"

GVolume::GVolume(LEngine* win, int barClipId, int handleClipId, int leftMarginPx, int rightMarginPx,
                 int yOffsetPx, int maxVal)
    : window(win), leftMargin(leftMarginPx), rightMargin(rightMarginPx), yOffset(yOffsetPx), maxValue(maxVal)
{
    // A private image: the bar is the one picture of the slider that may be
    // drawn into, and two sliders share the same file.
    bar = ClipLib::CreateClip(barClipId, true);
    if (bar != nullptr && window != nullptr) {
        window->ShowClip(*bar);
    }
    handle = CreateControlFromClip<LClipButton>(handleClipId, 0);
    if (handle != nullptr) {
        handle->playsClickSound = false;
        if (window != nullptr) {
            window->ShowControl(*handle);
        }
    }
    SetValue(0);
}

GVolume::~GVolume() = default;

int GVolume::Range() const
{
    if (bar == nullptr || handle == nullptr) {
        return 0;
    }
    return std::max(0, bar->PicW() - handle->PicW() - rightMargin - leftMargin);
}

int GVolume::HandleLeft() const
{
    return handle != nullptr ? TruncCoord(handle->X()) - handle->AlignX() : 0;
}

int GVolume::Value() const
{
    const int range = Range();
    if (range <= 0 || maxValue <= 0 || bar == nullptr) {
        return 0;
    }
    const int offset = std::clamp(HandleLeft() - TruncCoord(bar->X()) - leftMargin, 0, range);
    // Rounded up: SetValue rounds down, so every value survives a round trip
    // through the handle's position. Rounding down here as well made a window
    // opened and closed with OK lower the volume by one each time (and a
    // volume just above the off threshold fall to off).
    return (offset * maxValue + range - 1) / range;
}

void GVolume::SetValue(int v)
{
    if (handle == nullptr || bar == nullptr) {
        return;
    }
    const int range = Range();
    const int clamped = std::clamp(v, 0, std::max(maxValue, 0));
    const int offset = maxValue > 0 ? clamped * range / maxValue : 0;
    handle->SetAnchors(0, 0);
    handle->SetPos(TruncCoord(bar->X()) + leftMargin + offset, TruncCoord(bar->Y()) + yOffset);
}

void GVolume::OnDrag(int px, int /*py*/)
{
    if (handle == nullptr || bar == nullptr || !handle->pressed) {
        return;
    }
    const int x0 = TruncCoord(bar->X()) + leftMargin;
    const int grabX = handle->AlignX();
    const int nx = std::clamp(px, x0 + grabX, x0 + Range() + grabX);
    handle->SetPos(nx, TruncCoord(bar->Y()) + yOffset + handle->AlignY());
}

void GVolume::OnPress(int px, int py)
{
    if (handle == nullptr || bar == nullptr) {
        return;
    }
    int lx = px;
    int ly = py;
    if (handle->IsVisible() && handle->HitTestToLocal(lx, ly)) {
        // Grabbed where it was hit: the handle does not move under the pointer.
        handle->SetAnchors(lx, ly);
        handle->SetPos(px, py);
    } else if (bar->HitTest(px, py)) {
        // The drag rule puts the left edge at the press, within the run; a grab
        // point left from an earlier drag would shift it.
        handle->SetAnchors(0, 0);
        const bool wasPressed = handle->pressed;
        handle->pressed = true;
        OnDrag(px, py);
        handle->pressed = wasPressed;
    }
}
