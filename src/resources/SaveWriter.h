#ifndef RESOURCES_SAVEWRITER_H
#define RESOURCES_SAVEWRITER_H

#include <string>

#include "resources/SaveFormat.h"

// One settings or save file being written (SaveFormat.h). Open creates a
// temporary file beside the target, every object puts its values under
// prefix + key ("Game." + "Score") in the order the file keeps them, and
// Commit writes all entries as one coded block, syncs it and renames it over
// the target: saving never destroys the previous file. A writer destroyed
// without Commit removes its temporary file and leaves the target alone.
class SaveWriter final {
public:
    SaveWriter() = default;
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Starts the file at path. False (and status false) when the temporary
    // file cannot be created; "Error open file " + path is written to
    // standard output then.
    bool Open(const std::string& path);

    // Adds an entry. False (and status false) when the key or the value is
    // too long for the format.
    bool Put(const std::string& prefix, const std::string& key, const std::string& value);
    bool Put(const std::string& prefix, const std::string& key, const char* value);
    bool Put(const std::string& prefix, const std::string& key, double value);  // "%14.14e"
    bool Put(const std::string& prefix, const std::string& key, long value);
    bool Put(const std::string& prefix, const std::string& key, int value);
    bool Put(const std::string& prefix, const std::string& key, bool value);  // "1" or "0"
    bool Put(const std::string& prefix, const std::string& key, SavePoint value);

    // Writes the file (adjacent duplicate entries once) and empties the
    // writer. False when it was not opened or could not be written; the
    // previous file is then left as it was.
    bool Commit();

    // True after a successful Open until a Put fails.
    bool IsOk() const { return status_; }

    // The entries put so far (for tools and tests).
    const SaveEntries& Entries() const { return entries_; }

private:
    void Discard();

    std::string path_;      // the file being saved
    std::string tempPath_;  // where it is written before the rename
    int fd_ = -1;           // the temporary file while open; owned
    SaveEntries entries_;   // in the order put; duplicates allowed
    bool status_ = false;
};

#endif
