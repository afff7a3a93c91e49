// The two small text resources read at start-up: the maker's web address and
// the version text. Both come through the pack (or the loose files).
#ifndef APP_TEXTRESOURCES_H
#define APP_TEXTRESOURCES_H

#include <string>

// The maker's web address (at most 1023 bytes), opened by the main window's
// logo and web-link buttons. Starts at kDefaultSiteUrl; LoadLinks replaces it.
extern std::string SiteUrl;

// Reads "../_800/links.txt" through the pack and sets SiteUrl (the default
// when the file is missing or too short). False when the file is missing.
bool LoadLinks();

// Reads "../_800/ver.txt" through the pack into Globals.Version, byte for byte.
// False (Version stays) when the file is missing.
bool LoadVersion();

#endif
