/*
 * Resolves the setting to a language code, loads that catalog, then gives the clip library the
 * code that was settled on.
 */
#include "app/LanguageChoice.h"

#include <cstdlib>

#include "app/TextResources.h"
#include "engine/ClipLib.h"
#include "platform/Language.h"
#include "platform/Log.h"

std::string ResolveLanguage(const std::string& setting)
{
    if (!setting.empty() && IsKnownLanguage(setting)) {
        return setting;
    }
    // The lambda passes on getenv's null for an unset variable unchanged.
    return LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
}

std::string ApplyLanguage(const std::string& setting)
{
    std::string code = ResolveLanguage(setting);
    // A failed load changes code itself, so pictures, log and caller agree.
    if (!LoadLanguage(code)) {
        code = kEnglish;
    }
    // A language whose catalog is missing keeps the English pictures too.
    ClipLib::SetPictureLanguage(code);
    Log("Language: " + code + (setting.empty() ? " (from the desktop)\n" : "\n"));
    return code;
}
