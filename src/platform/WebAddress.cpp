/*
 * Decides which addresses may be opened and wraps an accepted one as a program name and one
 * argument.
 */
#include "platform/WebAddress.h"

#include <strings.h>

bool IsOpenableUrl(const char* address)
{
    if (address == nullptr) {
        return false;
    }
    size_t schemeLength;
    if (strncasecmp(address, "http://", 7) == 0) {
        schemeLength = 7;
    } else if (strncasecmp(address, "https://", 8) == 0) {
        schemeLength = 8;
    } else {
        return false;
    }
    if (address[schemeLength] == '\0') {
        return false;
    }
    for (const char* p = address; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        // The unsigned cast lets bytes from 0x80 up, such as UTF-8 text, pass; as negative chars
        // they would compare below the space.
        if (c <= ' ' || c == 0x7F) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> OpenUrlCommand(const char* address)
{
    if (!IsOpenableUrl(address)) {
        return {};
    }
    return {"xdg-open", address};
}
