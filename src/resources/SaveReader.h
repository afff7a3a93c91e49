#ifndef RESOURCES_SAVEREADER_H
#define RESOURCES_SAVEREADER_H

#include <string>

#include "resources/SaveFormat.h"

// One loaded settings or save file (SaveFormat.h). Open reads and decodes the
// whole file; the objects then ask for their values under prefix + key
// ("Game." + "Score"). Values are kept as text; the typed Get overloads
// convert. A missing key leaves the value unchanged and, unless the lookup is
// optional, clears the status, so that a load can tell a file that lacked
// something it needed.
class SaveReader final {
public:
    SaveReader() = default;
    SaveReader(const SaveReader&) = delete;
    SaveReader& operator=(const SaveReader&) = delete;

    // Loads path, replacing what was loaded before. False when the file
    // cannot be opened ("Error open file " + path to standard output), is
    // empty, does not decode, or holds a count or length that runs past its
    // text; the entries are then empty and the status false.
    bool Open(const std::string& path);

    // The value of the first entry named prefix + key. False when there is
    // none.
    bool Get(const std::string& prefix, const std::string& key, std::string& value, bool optional = false);
    bool Get(const std::string& prefix, const std::string& key, double& value, bool optional = false);
    bool Get(const std::string& prefix, const std::string& key, long& value, bool optional = false);
    bool Get(const std::string& prefix, const std::string& key, int& value, bool optional = false);
    // True only from "1".
    bool Get(const std::string& prefix, const std::string& key, bool& value, bool optional = false);
    // Like sscanf "%d %d": a field that does not parse keeps its old value.
    bool Get(const std::string& prefix, const std::string& key, SavePoint& value, bool optional = false);

    // True after a successful Open until a lookup that is not optional fails.
    bool IsOk() const { return status_; }

    // The entries in file order (for tools and tests).
    const SaveEntries& Entries() const { return entries_; }

private:
    bool Find(const std::string& prefix, const std::string& key, std::string* text, bool optional);

    SaveEntries entries_;
    bool status_ = false;
};

#endif
