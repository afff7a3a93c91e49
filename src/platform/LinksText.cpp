#include "platform/LinksText.h"

#include <cctype>
#include <cstring>

#include "platform/PlatformConstants.h"

bool ParseSiteUrl(const char* text, std::size_t length, std::string& url)
{
    // The text ends at its length or at a zero byte, whichever comes first.
    const char* end = static_cast<const char*>(memchr(text, '\0', length));
    if (end == nullptr) {
        end = text + length;
    }
    const char* p = text;
    auto readWord = [&](std::string& word) {
        while (p < end && isspace(static_cast<unsigned char>(*p)))
            ++p;
        const char* start = p;
        while (p < end && !isspace(static_cast<unsigned char>(*p)))
            ++p;
        word.assign(start, p);
        return !word.empty();
    };
    auto nextLine = [&]() {
        const char* lineBreak = static_cast<const char*>(memchr(p, '\n', end - p));
        if (lineBreak == nullptr) {
            return false;
        }
        p = lineBreak;
        return true;
    };
    // Words of lines 1 to 5; blank lines are skipped by the word reader.
    std::string word;
    if (!readWord(word)) {
        return false;
    }
    for (int line = 2; line <= 5; ++line) {
        if (!nextLine() || !readWord(word)) {
            return false;
        }
    }
    url = word.substr(0, kMaxSiteUrlLength);
    return true;
}
