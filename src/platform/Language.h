#ifndef PLATFORM_LANGUAGE_H
#define PLATFORM_LANGUAGE_H

#include <functional>
#include <string>

// The languages the game speaks. English is the language the game is
// written in: it needs no catalog and is the fallback for everything.
struct LanguageInfo {
    const char* code;     // "de", "pt_BR": the catalog's and the picture folder's name
    const char* ownName;  // the language's name in itself, as the options show it
};

// English first, then the translations in a fixed order (the options list).
extern const LanguageInfo kLanguages[];
extern const int kLanguageCount;

// The code every lookup falls back to.
extern const char* const kEnglish;

// True when code names one of kLanguages (English included).
bool IsKnownLanguage(const std::string& code);

// The language of a locale name such as "de_DE.UTF-8@euro", "pt_BR" or
// "ru": the full language_TERRITORY when the game has it ("pt_BR"), else
// the bare language ("de"). "" when the game does not speak it; "C" and
// "POSIX" give English.
std::string LanguageOfLocale(const std::string& locale);

// Reads the environment as gettext does for messages: the first language
// of LANGUAGE's colon-separated list that the game speaks (English when it
// speaks none of them); without LANGUAGE, the language of the first set one
// of LC_ALL, LC_MESSAGES and LANG; else English. Unlike gettext,
// LANGUAGE counts even under the "C" locale: the game draws its own text,
// so a player who sets only LANGUAGE gets that language.
// getenv is the lookup to use (the process's own environment in the game).
std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv);

#endif
