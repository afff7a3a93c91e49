#include "platform/Catalog.h"

#include <algorithm>
#include <cstdint>

#include "platform/FormatCheck.h"
#include "platform/Log.h"

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::size_t kHeaderSize = 28;  // magic, revision, count, two table offsets, hash size and offset
constexpr std::size_t kEntrySize = 8;    // length and offset of one string
constexpr std::size_t kMaxLoggedText = 120;  // bytes of an English text a log line quotes

// Reads the words of a .mo file in the byte order its magic number shows.
class MoBytes {
public:
    MoBytes(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    // Finds the byte order from the magic number; false when it is neither.
    bool FindOrder()
    {
        if (size_ < kHeaderSize)
            return false;
        bigEndian_ = false;
        if (Word(0) == kMagic)
            return true;
        bigEndian_ = true;
        return Word(0) == kMagic;
    }

    // The 32-bit word at offset; the caller has checked offset + 4 <= size.
    std::uint32_t Word(std::size_t offset) const
    {
        const unsigned char* p = data_ + offset;
        if (bigEndian_)
            return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
                   p[3];
        return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }

    // The string of table entry i (a length and an offset) of the table at
    // tableOffset: false when the entry or its string, with the zero byte
    // that ends it, lies outside the bytes.
    bool String(std::size_t tableOffset, std::size_t i, std::string* out) const
    {
        const std::uint64_t entry = std::uint64_t(tableOffset) + std::uint64_t(i) * kEntrySize;
        if (entry + kEntrySize > size_)
            return false;
        const std::uint64_t length = Word(entry);
        const std::uint64_t offset = Word(entry + 4);
        if (offset + length >= size_ || data_[offset + length] != '\0')
            return false;
        out->assign(reinterpret_cast<const char*>(data_ + offset), length);
        return true;
    }

    std::size_t Size() const { return size_; }

private:
    const unsigned char* data_;
    std::size_t size_;
    bool bigEndian_ = false;
};

// The parts of a string holding several texts separated by zero bytes (the
// plural forms of a message).
std::vector<std::string> SplitAtZeros(const std::string& s)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = s.find('\0', start);
        parts.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// True when part is the start of whole (or all of it).
bool IsLeadingPart(const std::vector<std::string>& part, const std::vector<std::string>& whole)
{
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// Why the translation's forms may not stand in for the English text original
// ("one\0many" for a plural message) where the game hands it to printf, or
// nullptr when they may. Every form must read the arguments the English
// reads. A plural form may also read only the first of them, as msgfmt -c
// allows, so that it can leave the number out; printf ignores arguments left
// over at the end. An English text that is no format itself counts as one
// that reads nothing.
const char* FormatFault(const std::string& original, const std::vector<std::string>& forms)
{
    const std::size_t split = original.find('\0');
    std::vector<std::string> one, many, read;
    ListFormatArguments(original.substr(0, split), &one);
    const bool plural = split != std::string::npos;
    if (plural)
        ListFormatArguments(original.substr(split + 1, original.find('\0', split + 1) - split - 1), &many);
    for (const std::string& form : forms) {
        if (!ListFormatArguments(form, &read))
            return "it is not a safe printf format";
        const bool fits = plural ? IsLeadingPart(read, one) || IsLeadingPart(read, many) : read == one;
        if (!fits)
            return "its conversions differ from the English text's";
    }
    return nullptr;
}

// text for a log line: on one line, quoted, control characters escaped and
// cut short (at a character's start) when it is long.
std::string Quoted(const std::string& text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (i >= kMaxLoggedText && (c & 0xc0) != 0x80) {
            out += "...";
            break;
        }
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Plural rules as the catalogs' Plural-Forms headers give them. A language
// not listed counts like English: one form for 1, another for the rest.
int PluralFormFor(const std::string& language, unsigned long n)
{
    const std::string code = language.substr(0, language.find_first_of("_@."));
    const unsigned long last = n % 10, lastTwo = n % 100;
    const bool few = last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14);
    if (language == "pt_BR" || code == "fr")
        return n > 1 ? 1 : 0;
    if (code == "pl")
        return n == 1 ? 0 : few ? 1 : 2;
    if (code == "ru" || code == "uk")
        return last == 1 && lastTwo != 11 ? 0 : few ? 1 : 2;
    return n != 1 ? 1 : 0;
}

}  // namespace

bool Catalog::Read(const unsigned char* data, std::size_t size)
{
    texts_.clear();
    language_.clear();
    MoBytes mo(data, size);
    if (data == nullptr || !mo.FindOrder() || (mo.Word(4) >> 16) > 1)
        return false;
    const std::uint32_t count = mo.Word(8);
    const std::uint32_t originals = mo.Word(12);
    const std::uint32_t translations = mo.Word(16);
    // Each entry takes at least its 8-byte table slot: a larger count is damage.
    if (count > size / kEntrySize)
        return false;
    std::string original, translation;
    std::vector<std::string> dropped;  // log lines, written once the language is known
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!mo.String(originals, i, &original) || !mo.String(translations, i, &translation)) {
            texts_.clear();
            return false;
        }
        if (translation.empty())
            continue;
        // A plural message's original is "one\0many": it is found by its singular.
        std::string english = original.substr(0, original.find('\0'));
        std::vector<std::string> forms = SplitAtZeros(translation);
        // The header (the empty text's translation) is never shown.
        const char* fault = english.empty() ? nullptr : FormatFault(original, forms);
        if (fault != nullptr) {
            dropped.push_back("the translation of " + Quoted(english) + " is not used: " + fault);
            continue;
        }
        texts_[english] = std::move(forms);
    }
    ReadHeader();
    const std::string start = "Catalog " + (language_.empty() ? "without a language" : Quoted(language_)) +
                              ": ";
    for (const std::string& line : dropped) {
        std::string text = start;
        text += line;
        text += '\n';
        Log(text);
    }
    return true;
}

// The header is the translation of the empty text: "Name: value" lines.
void Catalog::ReadHeader()
{
    const auto header = texts_.find("");
    if (header == texts_.end())
        return;
    const std::string& text = header->second.front();
    const std::string key = "Language:";
    std::size_t line = 0;
    while (line < text.size()) {
        std::size_t end = text.find('\n', line);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(line, key.size(), key) == 0) {
            const std::size_t start = text.find_first_not_of(' ', line + key.size());
            if (start < end)
                language_ = text.substr(start, end - start);
        }
        line = end + 1;
    }
    texts_.erase(header);
}

bool Catalog::Empty() const
{
    return texts_.empty();
}

const std::string& Catalog::Language() const
{
    return language_;
}

const char* Catalog::Find(const char* text) const
{
    if (text == nullptr || *text == '\0')
        return nullptr;
    const auto found = texts_.find(text);
    return found != texts_.end() ? found->second.front().c_str() : nullptr;
}

const char* Catalog::FindPlural(const char* one, unsigned long n) const
{
    if (one == nullptr || *one == '\0')
        return nullptr;
    const auto found = texts_.find(one);
    const std::size_t form = static_cast<std::size_t>(PluralForm(n));
    if (found == texts_.end() || form >= found->second.size() || found->second[form].empty())
        return nullptr;
    return found->second[form].c_str();
}

int Catalog::PluralForm(unsigned long n) const
{
    return PluralFormFor(language_, n);
}
