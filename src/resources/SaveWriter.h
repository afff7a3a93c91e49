#ifndef RESOURCES_SAVEWRITER_H
#define RESOURCES_SAVEWRITER_H

#include <string>
#include <vector>

#include "resources/SaveFormat.h"

// One settings or save file being written (SaveFormat.h). Open creates a
// temporary file of its own beside the target, every object puts its values
// under prefix + key ("Game." + "Score") in the order the file keeps them,
// and Commit writes all entries as one coded block, syncs it and renames it
// over the target: saving never destroys the previous file, and two copies
// of the game saving at once each write a whole file of their own, the last
// rename winning. The previous file, when it decodes, is kept beside the new
// one as target + ".bak". A writer destroyed without Commit removes its
// temporary file and leaves the target alone.
class SaveWriter final {
public:
    SaveWriter() = default;
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Starts the file at path. When path is a symbolic link, the file it
    // leads to is written (the link stays a link). The temporary file is
    // target + ".tmp-" + process id + "-" + the first number whose name is
    // free. False (and status false) when the link leads nowhere or loops,
    // or the temporary file cannot be created: Failure() says which, errno
    // holds the system's reason, and "Error open file " + path is written to
    // standard output.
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
    // writer. A file the game may not read or write is never replaced
    // (SaveReader::Inspect, kNotAccessible). False when the writer was not
    // opened, the entries could not be coded or written, the file there may
    // not be replaced, or the rename failed; the previous file is then left
    // as it was, the temporary file is gone, Failure() says what happened and
    // errno holds the system's reason (0 when the entries could not be coded).
    // Waits first for the saves still on their way in TheSaveQueue().
    bool Commit();

    // Commit for bytes already coded (a backup put back in its place): they
    // are written as they are instead of the entries. Waits as Commit does.
    bool CommitCoded(const std::vector<unsigned char>& coded);

    // True after a successful Open until a Put fails.
    bool IsOk() const { return status_; }

    // What the last Open or Commit that failed ran into, with the system's
    // reason ("the file cannot be created (Permission denied)"); empty after
    // one that succeeded.
    const std::string& Failure() const { return failure_; }

    // The path the writer was opened with.
    const std::string& Path() const { return path_; }

    // The entries put so far (for tools and tests).
    const SaveEntries& Entries() const { return entries_; }

    // The file the saves of path go to: path itself, or the file it leads to
    // when it is a symbolic link. False (errno set) when the link leads
    // nowhere (ENOENT) or loops (ELOOP).
    static bool ResolveTarget(const std::string& path, std::string* target);

    // Where the file before the last save of target is kept.
    static std::string BackupOf(const std::string& target) { return target + ".bak"; }

    // What the name of every temporary file of target starts with.
    static std::string TemporaryPrefix(const std::string& target) { return target + ".tmp-"; }

private:
    void Discard();
    bool Fail(const std::string& what, int error);

    std::string path_;      // the file being saved, as the caller named it
    std::string target_;    // the file renamed over: path_, or where its link leads
    std::string tempPath_;  // where it is written before the rename
    int fd_ = -1;           // the temporary file while open; owned
    SaveEntries entries_;   // in the order put; duplicates allowed
    std::string failure_;   // see Failure()
    bool status_ = false;
};

#endif
