/*
 * Collects entries in memory and replaces a save file in one step. Open creates the temporary
 * file, the Put overloads turn values into text and append them, and Commit formats, codes,
 * writes, syncs and renames. The descriptor tells whether a temporary file is still pending:
 * Commit and Discard both reset it, so the destructor cleans up only an unfinished save.
 */
#include "resources/SaveWriter.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace {

// Makes the rename itself durable.
void SyncFolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    // The slash is kept so that "/a" yields "/" and not an empty name; a path without a slash
    // yields ".".
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Only neighbours are compared: the entries are not sorted.
SaveEntries WithoutAdjacentDuplicates(SaveEntries* entries)
{
    SaveEntries kept;
    kept.reserve(entries->size());
    for (auto& entry : *entries) {
        // Key and value must both match. A=1, A=1, A=2, A=1 is kept as A=1, A=2, A=1.
        if (!kept.empty() && kept.back() == entry)
            continue;
        kept.push_back(std::move(entry));
    }
    // The kept entries were moved out, so what remains here is of no further use.
    entries->clear();
    return kept;
}

}  // namespace

SaveWriter::~SaveWriter()
{
    Discard();
}

void SaveWriter::Discard()
{
    if (fd_ >= 0) {
        close(fd_);
        unlink(tempPath_.c_str());
        fd_ = -1;
    }
}

bool SaveWriter::Open(const std::string& path)
{
    // Has to run before tempPath_ changes, because it unlinks the old temporary file by that name.
    Discard();
    entries_.clear();
    path_ = path;
    tempPath_ = path + ".tmp";
    // A leftover temporary file is truncated, and a symbolic link at that name is refused rather
    // than followed.
    fd_ = open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    status_ = fd_ >= 0;
    if (!status_)
        LogToOutput("Error open file " + path + "\n");
    return status_;
}

bool SaveWriter::Put(const std::string& prefix, const std::string& key, const std::string& value)
{
    // Longer keys or values would not fit the 8-character length fields.
    const size_t limit = static_cast<size_t>(SaveFormat::kLengthLimit);
    if (prefix.size() + key.size() >= limit || value.size() >= limit) {
        status_ = false;
        return false;
    }
    entries_.emplace_back(prefix + key, value);
    return true;
}

bool SaveWriter::Put(const std::string& prefix, const std::string& key, const char* value)
{
    // Without this overload a string literal would convert to bool, which C++ prefers over
    // building a std::string.
    return Put(prefix, key, std::string(value));
}

bool SaveWriter::Put(const std::string& prefix, const std::string& key, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%14.14e", value);
    return Put(prefix, key, std::string(text));
}

bool SaveWriter::Put(const std::string& prefix, const std::string& key, long value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%ld", value);
    return Put(prefix, key, std::string(text));
}

bool SaveWriter::Put(const std::string& prefix, const std::string& key, int value)
{
    return Put(prefix, key, static_cast<long>(value));
}

bool SaveWriter::Put(const std::string& prefix, const std::string& key, bool value)
{
    return Put(prefix, key, std::string(value ? "1" : "0"));
}

bool SaveWriter::Put(const std::string& prefix, const std::string& key, SavePoint value)
{
    // Two ints of at most 11 characters, a space and the terminator need 24 bytes.
    char text[32];
    std::snprintf(text, sizeof(text), "%d %d", value.x, value.y);
    return Put(prefix, key, std::string(text));
}

bool SaveWriter::Commit()
{
    const SaveEntries kept = WithoutAdjacentDuplicates(&entries_);
    if (fd_ < 0)
        return false;
    std::string text;
    std::vector<unsigned char> coded;
    // The data is synced before the rename, so the target's name never moves to bytes that are not
    // yet flushed.
    bool ok = SaveFormat::FormatText(kept, &text) && SaveFormat::Encode(text, &coded) &&
              WriteAll(fd_, coded.data(), coded.size()) && fsync(fd_) == 0;
    // close stands first in the expression so that it also runs after a failure.
    ok = (close(fd_) == 0) && ok;
    fd_ = -1;
    if (ok)
        ok = rename(tempPath_.c_str(), path_.c_str()) == 0;
    if (ok)
        SyncFolderOf(path_);
    else
        unlink(tempPath_.c_str());
    return ok;
}
