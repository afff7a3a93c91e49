#ifndef PLATFORM_LINKSTEXT_H
#define PLATFORM_LINKSTEXT_H

#include <cstddef>
#include <string>

// Reads the web address from the text of links.txt: the first word of the
// fifth non-blank line, cut to 1023 bytes. Returns false, leaving url
// unchanged, when the text ends before that word. The text ends at length or
// at its first zero byte; never reads past text + length.
bool ParseSiteUrl(const char* text, std::size_t length, std::string& url);

#endif
