#include "engine/Utf8.h"

namespace {

// The length of the sequence lead begins and the value bits it carries; 0
// for a byte that cannot begin one (a continuation byte, 0xC0, 0xC1, 0xF5 and
// above: these could only give overlong forms or values past U+10FFFF).
int SequenceLength(unsigned char lead, char32_t& bits)
{
    if (lead < 0x80) {
        bits = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        bits = lead & 0x1F;
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        bits = lead & 0x0F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        bits = lead & 0x07;
        return 4;
    }
    return 0;
}

// The allowed range of the second byte after lead: narrower than 80..BF for
// the leads whose full range would hold overlong forms, surrogates or values
// past U+10FFFF, so these are refused at the byte where they go wrong.
void SecondByteRange(unsigned char lead, unsigned char& low, unsigned char& high)
{
    low = 0x80;
    high = 0xBF;
    if (lead == 0xE0) {
        low = 0xA0;
    } else if (lead == 0xED) {
        high = 0x9F;
    } else if (lead == 0xF0) {
        low = 0x90;
    } else if (lead == 0xF4) {
        high = 0x8F;
    }
}

}  // namespace

char32_t DecodeUtf8(const char*& p, const char* end)
{
    const auto lead = static_cast<unsigned char>(*p++);
    char32_t c = 0;
    const int length = SequenceLength(lead, c);
    if (length == 0) {
        return kUtf8Replacement;
    }
    for (int i = 1; i < length; ++i) {
        if (p == end) {
            return kUtf8Replacement;
        }
        const auto b = static_cast<unsigned char>(*p);
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (i == 1) {
            SecondByteRange(lead, low, high);
        }
        if (b < low || b > high) {
            return kUtf8Replacement;  // b may begin the next character: not consumed
        }
        c = (c << 6) | (b & 0x3F);
        ++p;
    }
    return c;
}

std::string EncodeUtf8(char32_t c)
{
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        c = kUtf8Replacement;
    }
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}
