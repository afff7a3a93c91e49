/*
 * Checks UTF-8 decoding and encoding against hand-written tables. Byte strings, well formed and
 * broken, are decoded to their end by one helper, which pairs each character with the bytes it
 * used, so a wrong resynchronisation after an error shows up as well as a wrong character. The
 * encoder is then checked at the code points where the length changes, its output going back
 * through the same helper.
 */
#include "engine/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Decodes all of bytes; each character with the number of bytes it took.
std::vector<std::pair<char32_t, int>> DecodeAll(const std::string& bytes)
{
    std::vector<std::pair<char32_t, int>> out;
    const char* const end = bytes.data() + bytes.size();
    // DecodeUtf8 moves p itself, so the loop ends only if each call takes at least one byte and
    // never steps past end.
    for (const char* p = bytes.data(); p != end;) {
        const char* const start = p;
        const char32_t c = DecodeUtf8(p, end);
        out.emplace_back(c, static_cast<int>(p - start));
    }
    return out;
}

using Decoded = std::vector<std::pair<char32_t, int>>;
constexpr char32_t kBad = kUtf8Replacement;

}  // namespace

TEST(Utf8, DecodesEachLengthAndRefusesBrokenSequences)
{
    struct Case {
        const char* what;
        std::string bytes;
        Decoded decoded;
    };
    // A broken sequence gives one replacement for the longest prefix that could still have become
    // valid: E2 80 counts as 2 bytes, but 80 may not follow E0, so E0 80 AF gives three of 1 byte.
    // Literals are split before a letter such as b because a hex escape would swallow it as
    // another digit.
    const Case cases[] = {
        {"ASCII and a zero byte", std::string("a\0~", 3), {{'a', 1}, {0, 1}, {'~', 1}}},
        {"two bytes", "\xC3\xA9\xD0\x99", {{0xE9, 2}, {0x419, 2}}},  // é Й
        {"three bytes", "\xE2\x80\x9E\xEF\xBF\xBF", {{0x201E, 3}, {0xFFFF, 3}}},
        {"four bytes, the last code point", "\xF0\x9F\x8C\x88\xF4\x8F\xBF\xBF", {{0x1F308, 4}, {0x10FFFF, 4}}},
        {"stray continuation bytes",
         "\x80\xBF"
         "a",
         {{kBad, 1}, {kBad, 1}, {'a', 1}}},
        {"lead byte at the end", "a\xC3", {{'a', 1}, {kBad, 1}}},
        {"three-byte sequence cut short at the end", "\xE2\x80", {{kBad, 2}}},
        // The byte that breaks a sequence begins the next character.
        {"sequence broken by ASCII",
         "\xE2\x80"
         "b",
         {{kBad, 2}, {'b', 1}}},
        {"sequence broken by a lead byte", "\xC3\xC3\xA9", {{kBad, 1}, {0xE9, 2}}},
        {"overlong two bytes", "\xC0\xAF\xC1\xBF", {{kBad, 1}, {kBad, 1}, {kBad, 1}, {kBad, 1}}},
        {"overlong three bytes", "\xE0\x80\xAF", {{kBad, 1}, {kBad, 1}, {kBad, 1}}},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", {{kBad, 1}, {kBad, 1}, {kBad, 1}, {kBad, 1}}},
        {"surrogate", "\xED\xA0\x80", {{kBad, 1}, {kBad, 1}, {kBad, 1}}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {{kBad, 1}, {kBad, 1}, {kBad, 1}, {kBad, 1}}},
        {"bytes that begin nothing", "\xF5\xFF", {{kBad, 1}, {kBad, 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeAll(c.bytes), c.decoded) << c.what;
    }
}

TEST(Utf8, EncodingRoundTripsAtEveryLengthBoundary)
{
    // Neighbours on either side of each length change, plus D7FF and E000, which enclose the
    // surrogates; lengths runs parallel to this array.
    const char32_t points[] = {0, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFF, 0x10000, 0x10FFFF};
    const size_t lengths[] = {1, 1, 2, 2, 3, 3, 3, 3, 4, 4};
    for (size_t i = 0; i < sizeof points / sizeof points[0]; ++i) {
        const std::string bytes = EncodeUtf8(points[i]);
        EXPECT_EQ(bytes.size(), lengths[i]) << std::hex << points[i];
        EXPECT_EQ(DecodeAll(bytes), (Decoded{{points[i], static_cast<int>(lengths[i])}}))
            << std::hex << points[i];
    }
    // What is no code point is written as the replacement character.
    EXPECT_EQ(EncodeUtf8(0xD800), "\xEF\xBF\xBD");
    EXPECT_EQ(EncodeUtf8(0x110000), "\xEF\xBF\xBD");
}
