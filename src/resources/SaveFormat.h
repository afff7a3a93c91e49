#ifndef RESOURCES_SAVEFORMAT_H
#define RESOURCES_SAVEFORMAT_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// A point as a save file keeps it: "x y".
struct SavePoint {
    int x;
    int y;
};

// The entries of a save file in their order; a key may repeat.
using SaveEntries = std::vector<std::pair<std::string, std::string>>;

// The coded key/value format of settings and saved games, shared by
// SaveReader and SaveWriter.
//
// Plain text of a file: the entry count as "%8d", then per entry the key
// length "%8d", the key bytes, the value length "%8d", the value bytes; the
// whole text is one coded block (BlockCoding.h, flag 'n') keyed by the game
// title.
namespace SaveFormat {

const int kFieldWidth = 8;           // width of a count or length field
const int kLengthLimit = 100000000;  // counts and lengths stay below this

// Builds the plain text of a file from entries (adjacent duplicates are not
// removed here). False when a count or length reaches kLengthLimit.
bool FormatText(const SaveEntries& entries, std::string* text);

// Parses the plain text of a file into entries. False when a field is not a
// number or a count or length runs past the end of the text.
bool ParseText(const unsigned char* text, size_t len, SaveEntries* entries);

// Codes plain text as a file's bytes; false when the coder refuses it.
bool Encode(const std::string& text, std::vector<unsigned char>* coded);

// Decodes a file's bytes into entries; false (entries empty) when the bytes
// are empty, do not decode or do not parse.
bool Decode(const std::vector<unsigned char>& coded, SaveEntries* entries);

}  // namespace SaveFormat

#endif
