// The language the game speaks: the one the player chose in the options, or
// the desktop's when the choice is "from the desktop".
#ifndef APP_LANGUAGECHOICE_H
#define APP_LANGUAGECHOICE_H

#include <string>

// The language code for a setting: the setting itself when the game knows
// it, else the language the environment asks for (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG), else English.
std::string ResolveLanguage(const std::string& setting);

// Makes the language of setting the game's: its catalog for the texts and
// its pictures (the clip library reloads the cached pictures that differ),
// with one log line naming it. Returns the code in use.
std::string ApplyLanguage(const std::string& setting);

#endif
