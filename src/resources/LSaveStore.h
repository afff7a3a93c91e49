#ifndef RESOURCES_LSAVESTORE_H
#define RESOURCES_LSAVESTORE_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// A point as the store keeps it: "x y".
struct SavePoint {
    int x;
    int y;
};

// The game's one key/value store for settings and saved games. A save opens a
// file for writing, every object puts its values under prefix + key
// ("Game." + "Score"), and Close writes all entries as one coded block. A load
// opens the file, decodes every entry, and the objects ask for their values by
// the same keys. Values are stored as text; the typed Exchange overloads
// convert. One process-wide store: every operation is static.
//
// Plain text of a file: the entry count as "%8d", then per entry the key
// length "%8d", the key bytes, the value length "%8d", the value bytes; the
// whole text is one coded block (BlockCoding.h, flag 'n').
//
// Saving never destroys the previous file: Close writes to a temporary file
// beside the target, syncs it and renames it over the target.
//
// Main thread only; one save or load at a time.
class LSaveStore final {
public:
    static const int kFieldWidth = 8;           // width of a count or length field
    static const int kLengthLimit = 100000000;  // counts and lengths stay below this

    // Keys the store's own cipher. Until this is called the store uses the
    // game title as key (what the start-up passes anyway).
    static void SetKey(const unsigned char* key, size_t keyLen);

    // Starts a save to path. Closes any open file first. False (and status
    // false) when the file cannot be created; "Error open file " + path is
    // written to standard output then.
    static bool OpenWrite(const std::string& path);

    // Loads path. Closes any open file first. False when the file cannot be
    // opened (with the same message), is empty, does not decode, or holds a
    // count or length that runs past its text; the entries are then empty.
    static bool OpenRead(const std::string& path);

    // Commits a save (adjacent duplicates written once) and empties the store.
    // Returns false only when a save could not be written; the previous file
    // is then left as it was.
    static bool Close();

    // direction 0 loads value from the store (unchanged when the key is
    // missing), 1 stores it; any other direction does nothing and yields
    // false. A failed load clears the status unless optional.
    static bool Exchange(const std::string& prefix, const std::string& key, std::string& value, int direction,
                         bool optional = false);
    static bool Exchange(const std::string& prefix, const std::string& key, double& value, int direction,
                         bool optional = false);
    static bool Exchange(const std::string& prefix, const std::string& key, long& value, int direction,
                         bool optional = false);
    static bool Exchange(const std::string& prefix, const std::string& key, int& value, int direction,
                         bool optional = false);
    static bool Exchange(const std::string& prefix, const std::string& key, bool& value, int direction,
                         bool optional = false);
    static bool Exchange(const std::string& prefix, const std::string& key, SavePoint& value, int direction,
                         bool optional = false);

    // True after a successful open until a non-optional load fails.
    static bool IsOk();

    // The entries in order (for tools and tests).
    static const std::vector<std::pair<std::string, std::string>>& Entries();

    // Builds the plain text of a file from entries (adjacent duplicates are
    // not removed here). False when a count or length reaches kLengthLimit.
    static bool FormatText(const std::vector<std::pair<std::string, std::string>>& entries,
                           std::string* text);

    // Parses the plain text of a file into entries. False when a field is not a
    // number or a count or length runs past the end of the text.
    static bool ParseText(const unsigned char* text, size_t len,
                          std::vector<std::pair<std::string, std::string>>* entries);

    LSaveStore() = delete;
};

#endif
