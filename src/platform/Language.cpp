/*
 * Maps locale names and environment variables to one of the language codes in a fixed table.
 * LanguageFromEnvironment picks the variable that counts, LanguageOfLocale reduces its value to a
 * code, and IsKnownLanguage checks that code against the table. An empty string from
 * LanguageOfLocale means no match.
 */
#include "platform/Language.h"

const LanguageInfo kLanguages[] = {
    {"en", "English"}, {"de", "Deutsch"},  {"fr", "Français"},
    {"es", "Español"}, {"it", "Italiano"}, {"pt_BR", "Português (Brasil)"},
    {"pl", "Polski"},  {"ru", "Русский"},
};
const int kLanguageCount = static_cast<int>(sizeof(kLanguages) / sizeof(kLanguages[0]));

const char* const kEnglish = "en";

bool IsKnownLanguage(const std::string& code)
{
    for (const LanguageInfo& language : kLanguages) {
        if (code == language.code) {
            return true;
        }
    }
    return false;
}

std::string LanguageOfLocale(const std::string& locale)
{
    if (locale == "C" || locale == "POSIX" || locale.compare(0, 2, "C.") == 0) {
        return kEnglish;
    }
    // language[_TERRITORY][.codeset][@modifier]
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    // The full name goes first, so "pt_BR.UTF-8" gives "pt_BR"; "de_DE" is not in the table and
    // falls to "de", while "pt_PT" ends as "".
    if (IsKnownLanguage(name)) {
        return name;
    }
    const std::string language = name.substr(0, name.find('_'));
    return IsKnownLanguage(language) ? language : std::string();
}

namespace {

const char* SetValue(const std::function<const char*(const char*)>& getenv, const char* name)
{
    const char* value = getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv)
{
    if (const char* list = SetValue(getenv, "LANGUAGE")) {
        const std::string languages = list;
        size_t start = 0;
        // For "xx:de" the first pass finds nothing for "xx" and moves start to 3; the second takes
        // "de". Empty entries match nothing and are passed over.
        while (start <= languages.size()) {
            size_t end = languages.find(':', start);
            if (end == std::string::npos) {
                end = languages.size();
            }
            std::string found = LanguageOfLocale(languages.substr(start, end - start));
            if (!found.empty()) {
                return found;
            }
            start = end + 1;
        }
        // gettext looks no further than the list.
        return kEnglish;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first variable that is set decides, even when its language is unknown.
        if (const char* locale = SetValue(getenv, name)) {
            const std::string found = LanguageOfLocale(locale);
            return found.empty() ? kEnglish : found;
        }
    }
    return kEnglish;
}
