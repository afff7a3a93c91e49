#include "platform/DesktopMotion.h"

#include <gio/gio.h>

namespace {

const char* const kSchema = "org.gnome.desktop.interface";
const char* const kKey = "enable-animations";

}  // namespace

bool DesktopAsksForReducedMotion()
{
    // GSettings aborts the program on a schema or key it does not know, so
    // both are looked up first.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr)
        return false;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
    if (schema == nullptr)
        return false;
    const bool hasKey = g_settings_schema_has_key(schema, kKey) != FALSE;
    g_settings_schema_unref(schema);
    if (!hasKey)
        return false;
    GSettings* settings = g_settings_new(kSchema);
    const bool animations = g_settings_get_boolean(settings, kKey) != FALSE;
    g_object_unref(settings);
    return !animations;
}
