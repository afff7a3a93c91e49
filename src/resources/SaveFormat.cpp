/*
 * Turns key/value entries into the coded bytes of a save file and back. Writing goes through
 * FormatText and then Encode; reading goes through Decode, which hands its decoded text on to
 * ParseText. Both directions build the cipher from the same title. The parsing helpers share one
 * position that moves past a piece of text only once that piece has been accepted, so the
 * remaining length can be had by plain subtraction.
 */
#include "resources/SaveFormat.h"

#include <cstdio>
#include <cstring>

#include "resources/BlockCoding.h"
#include "resources/Blowfish.h"
#include "platform/BuildSettings.h"

namespace {

// Every settings and save file is keyed by the game title.
BlowfishContext TitleCipher()
{
    // The key is the title's bytes without the terminator, so a changed title no longer matches
    // files written under the old one.
    BlowfishContext cipher;
    BlowfishInit(&cipher, reinterpret_cast<const unsigned char*>(kGameTitle), std::strlen(kGameTitle));
    return cipher;
}

// Reads one 8-character count or length: leading spaces, then decimal digits
// up to the end of the field.
bool ParseField(const unsigned char* text, size_t len, size_t* pos, size_t* value)
{
    // The position never passes len, so the subtraction cannot wrap below zero.
    if (len - *pos < static_cast<size_t>(SaveFormat::kFieldWidth))
        return false;
    const unsigned char* field = text + *pos;
    int i = 0;
    while (i < SaveFormat::kFieldWidth && field[i] == ' ')
        ++i;
    if (i == SaveFormat::kFieldWidth)
        return false;
    size_t number = 0;
    // From the first digit on, a space is refused as well. "      12" starts at i = 6 and gives 1,
    // then 12; eight digits reach at most 99999999.
    for (; i < SaveFormat::kFieldWidth; ++i) {
        if (field[i] < '0' || field[i] > '9')
            return false;
        number = number * 10 + (field[i] - '0');
    }
    *pos += SaveFormat::kFieldWidth;
    *value = number;
    return true;
}

bool ParseBytes(const unsigned char* text, size_t len, size_t* pos, std::string* out)
{
    size_t count = 0;
    // The count is compared with what is left after its own field. Adding it to the position
    // instead could overflow.
    if (!ParseField(text, len, pos, &count) || count > len - *pos)
        return false;
    // The explicit count keeps zero bytes inside a key or value.
    out->assign(reinterpret_cast<const char*>(text + *pos), count);
    *pos += count;
    return true;
}

}  // namespace

bool SaveFormat::FormatText(const SaveEntries& entries, std::string* text)
{
    // "%8d" sets a minimum width: 100000000 would print nine characters and shift everything after
    // it.
    if (entries.size() >= static_cast<size_t>(kLengthLimit))
        return false;
    char field[kFieldWidth + 8];
    text->clear();
    std::snprintf(field, sizeof(field), "%8d", static_cast<int>(entries.size()));
    text->append(field);
    for (const auto& entry : entries) {
        // A refusal here leaves text partly built, so it may be used only after a true result.
        if (entry.first.size() >= static_cast<size_t>(kLengthLimit) ||
            entry.second.size() >= static_cast<size_t>(kLengthLimit))
            return false;
        // Key "Game.Score" with value "12" becomes "      10Game.Score       212".
        std::snprintf(field, sizeof(field), "%8d", static_cast<int>(entry.first.size()));
        text->append(field);
        text->append(entry.first);
        std::snprintf(field, sizeof(field), "%8d", static_cast<int>(entry.second.size()));
        text->append(field);
        text->append(entry.second);
    }
    return true;
}

bool SaveFormat::ParseText(const unsigned char* text, size_t len, SaveEntries* entries)
{
    entries->clear();
    size_t pos = 0;
    size_t count = 0;
    if (!ParseField(text, len, &pos, &count))
        return false;
    // Every entry takes at least its two length fields; a larger count runs
    // past the text (and must not reserve memory for it).
    if (count > (len - pos) / (2 * kFieldWidth))
        return false;
    entries->reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::pair<std::string, std::string> entry;
        // One bad entry discards those before it, so the caller never gets half a file.
        if (!ParseBytes(text, len, &pos, &entry.first) || !ParseBytes(text, len, &pos, &entry.second)) {
            entries->clear();
            return false;
        }
        entries->push_back(std::move(entry));
    }
    return true;
}

bool SaveFormat::Encode(const std::string& text, std::vector<unsigned char>* coded)
{
    const BlowfishContext cipher = TitleCipher();
    // The coder is offered 100 bytes more than the text; the resize below cuts the buffer to the
    // length it reports.
    coded->assign(text.size() + 100, 0);
    const int codedLen = EncodeBlock(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                     coded->data(), coded->size(), &cipher, false);
    if (codedLen <= 0) {
        coded->clear();
        return false;
    }
    coded->resize(static_cast<size_t>(codedLen));
    return true;
}

bool SaveFormat::Decode(const std::vector<unsigned char>& coded, SaveEntries* entries)
{
    entries->clear();
    if (coded.empty())
        return false;
    // The decoder writes less than coded.size() bytes; the zeroes keep a block
    // flagged 'a' (whole buffer) from exposing anything but its own bytes.
    const size_t capacity = coded.size() + 100;
    std::vector<unsigned char> text(capacity, 0);
    const BlowfishContext cipher = TitleCipher();
    const int length = DecodeBlock(coded.data(), coded.size(), text.data(), capacity, &cipher);
    if (length <= 0)
        return false;
    return ParseText(text.data(), static_cast<size_t>(length), entries);
}
