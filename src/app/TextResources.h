// The two small text resources read at start-up: the maker's web address and
// the version text. Both come through the pack (or the loose files).
#ifndef APP_TEXTRESOURCES_H
#define APP_TEXTRESOURCES_H

#include <string>

// Reads "../_800/links.txt" through the pack into url: the maker's web
// address (at most 1023 bytes) that the main window's logo and web-link
// buttons open, or kDefaultSiteUrl when the file is missing or too short.
// False when the file is missing.
bool LoadLinks(std::string& url);

// Reads "../_800/ver.txt" through the pack into Globals.Version, byte for byte.
// False (Version stays) when the file is missing.
bool LoadVersion();

// Makes code ("de", "pt_BR") the language of the game's texts: reads
// "../_800/locale/<code>.mo" through the pack and installs it as the current
// catalog (platform/Translate.h). "en" or "" installs English. False, with
// English installed and a log line, when the catalog is missing or damaged.
bool LoadLanguage(const std::string& code);

#endif
