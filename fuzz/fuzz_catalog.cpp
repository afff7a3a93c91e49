// Catalog::Read on arbitrary bytes, handed over in a buffer of exactly their
// length so that a read past the end is caught. A catalog that reads must
// answer lookups; one that does not must be empty. A msgfmt-like catalog made
// from the input's first bytes, with the rest laid over it, reaches the
// string tables far more often than random bytes would.
// Last, the input's lines become the translations of a few English formats;
// every translation the catalog keeps is handed to printf with the English
// text's arguments, followed by pointers into poisoned memory, so that a
// format that reads more than the English would is caught by the
// sanitizer's printf checks.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Catalog.h"

namespace {

void Put(std::vector<unsigned char>& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A little-endian catalog of two messages, the header and "a" -> "b".
std::vector<unsigned char> SmallCatalog()
{
    const char strings[] = "\0a\0Language: pl\n\0b";
    std::vector<unsigned char> mo(28 + 4 * 8 + sizeof strings, 0);
    Put(mo, 0, 0x950412de);
    Put(mo, 8, 2);
    Put(mo, 12, 28);
    Put(mo, 16, 44);
    const std::size_t base = 60;
    // Each entry is a length and an offset: "" and "a", then the header and "b".
    const std::uint32_t entries[8] = {0, base, 1, base + 1, 13, base + 3, 1, base + 17};
    for (std::size_t i = 0; i < 8; ++i)
        Put(mo, 28 + 4 * i, entries[i]);
    std::memcpy(mo.data() + base, strings, sizeof strings);
    return mo;
}

void CheckAnswers(const uint8_t* data, size_t size)
{
    Catalog catalog;
    const bool read = catalog.Read(data, size);
    if (!read)
        fuzz::Check(catalog.Empty() && catalog.Language().empty(), "a failed read leaves an empty catalog");
    for (const char* text : {"a", "", "Language: pl\n"}) {
        const char* found = catalog.Find(text);
        fuzz::Check(found == nullptr || read, "only a read catalog finds texts");
        if (found != nullptr)
            fuzz::Check(std::strlen(found) < size, "a text is shorter than the catalog");
    }
    for (unsigned long n : {0UL, 1UL, 2UL, 5UL, 22UL, 112UL}) {
        const int form = catalog.PluralForm(n);
        fuzz::Check(form >= 0 && form <= 2, "plural forms are 0, 1 or 2");
        catalog.FindPlural("a", n);
    }
}

// A little-endian catalog of the messages (original, translation), laid out
// as msgfmt does: the header, the two tables, then the strings.
std::vector<unsigned char> MakeCatalog(const std::vector<std::pair<std::string, std::string>>& messages)
{
    const std::size_t count = messages.size();
    const std::size_t originals = 28, translations = originals + 8 * count;
    std::vector<unsigned char> mo(translations + 8 * count, 0);
    Put(mo, 0, 0x950412de);
    Put(mo, 8, static_cast<std::uint32_t>(count));
    Put(mo, 12, static_cast<std::uint32_t>(originals));
    Put(mo, 16, static_cast<std::uint32_t>(translations));
    auto add = [&mo](std::size_t entry, const std::string& text) {
        Put(mo, entry, static_cast<std::uint32_t>(text.size()));
        Put(mo, entry + 4, static_cast<std::uint32_t>(mo.size()));
        mo.insert(mo.end(), text.begin(), text.end());
        mo.push_back(0);
    };
    for (std::size_t i = 0; i < count; ++i) {
        add(28 + 8 * i, messages[i].first);
        add(translations + 8 * i, messages[i].second);
    }
    return mo;
}

// What an argument printf reads past the English text's ones points to.
char* PoisonedBytes()
{
    static char bytes[64];
    static bool poisoned = false;
    if (!poisoned) {
        ASAN_POISON_MEMORY_REGION(bytes, sizeof bytes);
        poisoned = true;
    }
    return bytes;
}

#define POISON                                                                                               \
    PoisonedBytes(), PoisonedBytes(), PoisonedBytes(), PoisonedBytes(), PoisonedBytes(), PoisonedBytes()

// An English format of the game's kind and a call of printf with arguments
// of its conversions' types.
struct EnglishFormat {
    std::string original;  // "one\0many" for a plural message
    void (*format)(char* out, std::size_t size, const char* text);
};

// The formats are translations that Catalog::Read has checked.
#pragma clang diagnostic ignored "-Wformat-nonliteral"

const EnglishFormat kFormats[] = {
    {"Error loading file %s. Please reinstall.",
     [](char* out, std::size_t size, const char* text) {
         std::snprintf(out, size, text, "../_800/x.jpg", POISON);
     }},
    {"%s could not save everything before closing.%s",
     [](char* out, std::size_t size, const char* text) {
         std::snprintf(out, size, text, "Raintree Arcus", "\nsave/x", POISON);
     }},
    {"Level %d cleared",
     [](char* out, std::size_t size, const char* text) { std::snprintf(out, size, text, 7, POISON); }},
    {"Pause", [](char* out, std::size_t size, const char* text) { std::snprintf(out, size, text, POISON); }},
    {std::string("%d drop\0%d drops", 16),
     [](char* out, std::size_t size, const char* text) { std::snprintf(out, size, text, 5, POISON); }},
    {"%s of %s",
     [](char* out, std::size_t size, const char* text) { std::snprintf(out, size, text, "a", "b", POISON); }},
    {"%*d|%.*s|%ld %c %5.2f",
     [](char* out, std::size_t size, const char* text) {
         std::snprintf(out, size, text, 3, 7, 2, "xyz", 9L, 'c', 1.5, POISON);
     }},
};

// The input's lines as the translations of kFormats (a zero byte parts the
// forms of one), in a Russian catalog, which has three plural forms.
void FormatTheKeptTranslations(const uint8_t* data, size_t size)
{
    std::vector<std::pair<std::string, std::string>> messages = {{"", "Language: ru\n"}};
    const char* const text = reinterpret_cast<const char*>(data);
    std::size_t start = 0;
    for (const EnglishFormat& english : kFormats) {
        if (start > size)
            break;
        const char* end = static_cast<const char*>(std::memchr(text + start, '\n', size - start));
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - text) - start
                                                  : size - start;
        messages.emplace_back(english.original, std::string(text + start, length));
        start += length + 1;
    }
    const std::vector<unsigned char> mo = MakeCatalog(messages);
    Catalog catalog;
    fuzz::Check(catalog.Read(mo.data(), mo.size()), "a well-formed catalog reads");
    char out[1024];
    for (const EnglishFormat& english : kFormats) {
        const char* one = english.original.c_str();
        if (const char* found = catalog.Find(one))
            english.format(out, sizeof out, found);
        for (unsigned long n : {1UL, 2UL, 5UL})
            if (const char* found = catalog.FindPlural(one, n))
                english.format(out, sizeof out, found);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> exact(data, data + size);
    CheckAnswers(exact.data(), exact.size());

    // The same bytes laid over a well-formed catalog, cut to the input's length
    // when that is shorter.
    std::vector<unsigned char> mo = SmallCatalog();
    if (size > 0) {
        const std::size_t at = data[0] % mo.size();
        for (std::size_t i = 1; i < size && at + i - 1 < mo.size(); ++i)
            mo[at + i - 1] = data[i];
        if (size < mo.size() && (data[0] & 0x80) != 0)
            mo.resize(size);
    }
    CheckAnswers(mo.data(), mo.size());

    FormatTheKeptTranslations(data, size);
    return 0;
}
