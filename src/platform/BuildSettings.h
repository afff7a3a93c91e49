#ifndef PLATFORM_BUILDSETTINGS_H
#define PLATFORM_BUILDSETTINGS_H

// Product constants fixed at build time (see the top-level CMakeLists.txt).

// Window caption, "GameName=" log line and the key of both cipher contexts.
extern const char* const kGameTitle;

// Web address used until links.txt has been read.
extern const char* const kDefaultSiteUrl;

#endif
