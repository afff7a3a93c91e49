#ifndef RESOURCES_SAVEREADER_H
#define RESOURCES_SAVEREADER_H

#include <string>
#include <vector>

#include "resources/SaveFormat.h"

// What is at the path of a settings file or a saved game.
enum class SaveFileState {
    kMissing,        // nothing there: the defaults, a new game
    kGood,           // a file the game may read and replace, and it decodes
    kDamaged,        // a file the game may read and replace, but it does not decode
    kNotAccessible,  // the game may not read or replace it, or it is not a plain file
};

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
    // not a plain file, is empty, does not decode, or holds a count or length
    // that runs past its text; the entries are then empty and the status false.
    bool Open(const std::string& path);

    // Tells what is at path without changing anything and without a message.
    // error (when given) gets the errno-style reason of kNotAccessible: the
    // file may not be opened (EACCES, EPERM), is a symbolic link that leads
    // nowhere (ENOENT) or in a loop (ELOOP), is a folder (EISDIR) or another
    // kind of non-plain file (EINVAL), cannot be read (EIO) or may not be
    // written (EACCES, EROFS). bytes (when given) gets the file's bytes.
    static SaveFileState Inspect(const std::string& path, int* error = nullptr,
                                 std::vector<unsigned char>* bytes = nullptr);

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
