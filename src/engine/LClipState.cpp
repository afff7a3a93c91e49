// LClip's state in the save store: the nine fields that make a clip look and
// animate the same after a load. The image, the frame script, the waypoints
// and the play mode belong to whoever made the clip and are not saved.
#include "engine/LClip.h"

#include <string>

#include "resources/LSaveStore.h"

namespace {

// Exchanges the clip state in the fixed key order; true when every key was exchanged.
bool ExchangeClipState(LClip* clip, const char* prefix, const char* name, int direction)
{
    const std::string base = std::string(prefix) + name + ".";
    bool ok = true;
    ok = LSaveStore::Exchange(base, "pos.x", clip->x, direction) && ok;
    ok = LSaveStore::Exchange(base, "pos.y", clip->y, direction) && ok;
    ok = LSaveStore::Exchange(base, "z", clip->z, direction) && ok;
    ok = LSaveStore::Exchange(base, "AlignX", clip->AlignX, direction) && ok;
    ok = LSaveStore::Exchange(base, "AlignY", clip->AlignY, direction) && ok;
    ok = LSaveStore::Exchange(base, "TimeWait", clip->TimeWait, direction) && ok;
    ok = LSaveStore::Exchange(base, "cFrame", clip->cFrame, direction) && ok;
    ok = LSaveStore::Exchange(base, "Visible", clip->Visible, direction) && ok;
    ok = LSaveStore::Exchange(base, "Period", clip->Period, direction) && ok;
    return ok;
}

}  // namespace

bool LClip::Save(const char* prefix, const char* name)
{
    return ExchangeClipState(this, prefix, name, 1);
}

bool LClip::Load(const char* prefix, const char* name)
{
    bool ok = ExchangeClipState(this, prefix, name, 0);
    // Repaint even when every value equals the current one.
    changed = true;
    return ok;
}
