#include "platform/FormatCheck.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr int kMaxField = 999;          // largest width or precision a text may write out
constexpr int kMaxArgumentNumber = 99;  // largest "%n$" a text may use

// True when c is one of the characters of set (never for the zero byte).
bool IsOneOf(char c, const char* set)
{
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// The arguments of one text as they are read: in list order for plain
// conversions, by number for positional ones.
class ArgumentList {
public:
    // Records that the argument numbered number (0: the next one in the list)
    // is read as type; false when a numbered one was read as another type.
    bool Take(int number, const std::string& type)
    {
        if (number == 0) {
            plain_.push_back(type);
            return true;
        }
        if (numbered_.size() < static_cast<std::size_t>(number))
            numbered_.resize(static_cast<std::size_t>(number));
        std::string& slot = numbered_[static_cast<std::size_t>(number) - 1];
        if (!slot.empty() && slot != type)
            return false;
        slot = type;
        return true;
    }

    // The arguments in list order; false when plain and numbered conversions
    // were mixed or a numbered argument before the last one is never read
    // (printf could not know its type to step over it).
    bool Finish(std::vector<std::string>* arguments)
    {
        if (!plain_.empty() && !numbered_.empty())
            return false;
        for (const std::string& slot : numbered_)
            if (slot.empty())
                return false;
        *arguments = numbered_.empty() ? plain_ : numbered_;
        return true;
    }

private:
    std::vector<std::string> plain_;
    std::vector<std::string> numbered_;
};

// Reads the decimal number at *at (at least one digit); false when there is
// none or it is larger than max.
bool ReadNumber(const std::string& text, std::size_t* at, int max, int* value)
{
    std::size_t p = *at;
    int n = 0;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
        n = n * 10 + (text[p] - '0');
        if (n > max)
            return false;
        ++p;
    }
    if (p == *at)
        return false;
    *at = p;
    *value = n;
    return true;
}

// Reads "n$" at *at into *number when it is there (and leaves *at and
// *number alone when it is not); false for "0$" or a number past the largest.
bool ReadPosition(const std::string& text, std::size_t* at, int* number)
{
    std::size_t p = *at;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9')
        ++p;
    if (p == *at || p >= text.size() || text[p] != '$')
        return true;
    std::size_t digits = *at;
    int n = 0;
    if (!ReadNumber(text, &digits, kMaxArgumentNumber, &n) || n == 0)
        return false;
    *at = p + 1;
    *number = n;
    return true;
}

// A width or precision: written out (at most kMaxField) or "*", which reads
// an int from the list (its own "m$" in a positional text).
bool ReadField(const std::string& text, std::size_t* at, ArgumentList* list)
{
    if (*at < text.size() && text[*at] == '*') {
        ++*at;
        int number = 0;
        return ReadPosition(text, at, &number) && list->Take(number, "*");
    }
    int value = 0;
    if (*at < text.size() && text[*at] >= '0' && text[*at] <= '9')
        return ReadNumber(text, at, kMaxField, &value);
    return true;
}

// The length modifier at *at, or "" when there is none.
std::string ReadLength(const std::string& text, std::size_t* at)
{
    for (const char* length : {"hh", "ll", "h", "l", "L", "j", "z", "t", "q"}) {
        if (text.compare(*at, std::strlen(length), length) == 0) {
            *at += std::strlen(length);
            return length;
        }
    }
    return std::string();
}

// Reads the conversion whose '%' is at *at (not "%%") and leaves *at on its
// last character; false when it is none that printf may be given.
bool ReadConversion(const std::string& text, std::size_t* at, ArgumentList* list)
{
    std::size_t p = *at + 1;
    int number = 0;
    if (!ReadPosition(text, &p, &number))
        return false;
    while (p < text.size() && IsOneOf(text[p], "-+ #0'I"))
        ++p;
    if (!ReadField(text, &p, list))
        return false;
    if (p < text.size() && text[p] == '.') {
        ++p;
        if (!ReadField(text, &p, list))
            return false;
    }
    const std::string length = ReadLength(text, &p);
    // "%n" is left out on purpose: it writes to memory.
    if (p >= text.size() || !IsOneOf(text[p], "diouxXeEfFgGaAcspCS"))
        return false;
    *at = p;
    return list->Take(number, length + text[p]);
}

}  // namespace

bool ListFormatArguments(const std::string& text, std::vector<std::string>* arguments)
{
    arguments->clear();
    ArgumentList list;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        if (!ReadConversion(text, &i, &list))
            return false;
    }
    return list.Finish(arguments);
}
