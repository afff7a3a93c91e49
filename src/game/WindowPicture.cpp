#include "game/WindowPicture.h"

#include "engine/ClipLib.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"

void PictureRemover::operator()(LClip* clip) const
{
    if (clip == nullptr)
        return;
    if (window == nullptr || !window->RemoveClip(clip, true))
        delete clip;
}

WindowPicture NewWindowPicture(LEngine* window, int id, bool visible)
{
    LClip* c = ClipLib::CreateClip(id, false);
    if (c == nullptr)
        return WindowPicture(nullptr, PictureRemover{window});
    c->SetVisible(visible);
    if (window != nullptr)
        window->AddClip(c);
    return WindowPicture(c, PictureRemover{window});
}

WindowPicture NewBlankPicture(LEngine* window, int w, int h, int x, int y, int depth)
{
    LClip* c = new LClip();
    c->PicW = w > 0 ? w : 1;
    c->PicH = h > 0 ? h : 1;
    c->CreateBlank(true);
    c->SetPos(x, y);
    c->z = depth;
    if (window != nullptr)
        window->AddClip(c);
    return WindowPicture(c, PictureRemover{window});
}

void DestroyClip(LEngine* engine, std::unique_ptr<LClip>& clip)
{
    if (clip == nullptr)
        return;
    if (engine != nullptr && engine->RemoveClip(clip.get(), true))
        static_cast<void>(clip.release());  // the engine has destroyed it
    else
        clip.reset();
}
