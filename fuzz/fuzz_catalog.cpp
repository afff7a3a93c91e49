// Catalog::Read on arbitrary bytes, handed over in a buffer of exactly their
// length so that a read past the end is caught. A catalog that reads must
// answer lookups; one that does not must be empty. A msgfmt-like catalog made
// from the input's first bytes, with the rest laid over it, reaches the
// string tables far more often than random bytes would.
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    return 0;
}
