#ifndef PLATFORM_CATALOG_H
#define PLATFORM_CATALOG_H

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// One language's texts, read from a compiled gettext catalog (.mo, as msgfmt
// writes it, in either byte order). The catalog keeps its own copies of the
// texts; an empty catalog (the default) has none and stands for English.
class Catalog final {
public:
    // Reads the catalog from size bytes at data; the bytes are copied, the
    // caller keeps its buffer. Returns false and leaves the catalog empty when
    // the bytes are not a whole, well-formed catalog: every offset and length
    // is checked against size, so damaged bytes cannot make it read outside.
    // A translation that printf would read differently from its English text
    // (other conversions, or one that is no safe format at all; see
    // FormatFault in Catalog.cpp) is left out, so that its English text is
    // shown, with one log line naming the language and the English text.
    bool Read(const unsigned char* data, std::size_t size);

    // True when the catalog holds no texts (English).
    bool Empty() const;

    // The catalog's language as its header names it ("de", "pt_BR"), or "".
    const std::string& Language() const;

    // The translation of text, or nullptr when the catalog has none. The
    // pointer stays valid until the catalog is read again or destroyed.
    const char* Find(const char* text) const;

    // The form of the text whose English singular is one that the number n
    // takes in the catalog's language, or nullptr when the catalog has none.
    const char* FindPlural(const char* one, unsigned long n) const;

    // The plural form (0 = first) the catalog's language uses for n, by the
    // rule of the language code: English rules for a language not listed.
    int PluralForm(unsigned long n) const;

private:
    void ReadHeader();

    // English singular -> its translations (one, or one per plural form).
    std::unordered_map<std::string, std::vector<std::string>> texts_;
    std::string language_;
};

#endif
