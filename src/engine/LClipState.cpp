// LClip's state in a save file: the nine fields that make a clip look and
// animate the same after a load. The image, the frame script, the waypoints
// and the play mode belong to whoever made the clip and are not saved.
#include "engine/LClip.h"

#include <string>

#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

bool LClip::Save(SaveWriter& writer, const char* prefix, const char* name) const
{
    const std::string base = std::string(prefix) + name + ".";
    bool ok = true;
    ok = writer.Put(base, "pos.x", x_) && ok;
    ok = writer.Put(base, "pos.y", y_) && ok;
    ok = writer.Put(base, "z", z_) && ok;
    ok = writer.Put(base, "AlignX", alignX_) && ok;
    ok = writer.Put(base, "AlignY", alignY_) && ok;
    ok = writer.Put(base, "TimeWait", timeWait_) && ok;
    ok = writer.Put(base, "cFrame", cFrame_) && ok;
    ok = writer.Put(base, "Visible", visible_) && ok;
    ok = writer.Put(base, "Period", period_) && ok;
    return ok;
}

bool LClip::Load(SaveReader& reader, const char* prefix, const char* name)
{
    const std::string base = std::string(prefix) + name + ".";
    bool ok = true;
    ok = reader.Get(base, "pos.x", x_) && ok;
    ok = reader.Get(base, "pos.y", y_) && ok;
    ok = reader.Get(base, "z", z_) && ok;
    ok = reader.Get(base, "AlignX", alignX_) && ok;
    ok = reader.Get(base, "AlignY", alignY_) && ok;
    ok = reader.Get(base, "TimeWait", timeWait_) && ok;
    ok = reader.Get(base, "cFrame", cFrame_) && ok;
    ok = reader.Get(base, "Visible", visible_) && ok;
    ok = reader.Get(base, "Period", period_) && ok;
    // Repaint even when every value equals the current one.
    MarkChanged();
    return ok;
}
