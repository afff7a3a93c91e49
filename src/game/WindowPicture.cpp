/*
 * Makes clips that the caller owns and, when a window is given, adds them to it once they are set
 * up.
 */
#include "game/WindowPicture.h"

#include "engine/ClipLib.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"

WindowPicture NewWindowPicture(LEngine* window, int id, bool visible)
{
    WindowPicture c = ClipLib::CreateClip(id, false);
    if (c == nullptr)
        return c;
    c->SetVisible(visible);
    if (window != nullptr)
        window->ShowClip(*c);
    return c;
}

WindowPicture NewBlankPicture(LEngine* window, int w, int h, int x, int y, int depth)
{
    auto c = std::make_unique<LClip>();
    // A zero or negative size becomes 1, so 0 × 20 gives 1 × 20.
    c->CreateBlank(w > 0 ? w : 1, h > 0 ? h : 1, true);
    c->SetPos(x, y);
    c->SetDepth(depth);
    if (window != nullptr)
        window->ShowClip(*c);
    return c;
}
