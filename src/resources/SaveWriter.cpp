#include "resources/SaveWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "resources/SaveQueue.h"
#include "resources/SaveReader.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace {

// Names of temporary files tried before a writer gives up: far more than
// copies of the game and saves killed in the middle ever leave behind.
const int kMaxTemporaryTries = 1000;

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

// The n-th name a temporary file of target may take in this process. The
// process id keeps two copies of the game apart; n the writers of one.
std::string TemporaryName(const std::string& target, int n)
{
    return SaveWriter::TemporaryPrefix(target) + std::to_string(getpid()) + "-" + std::to_string(n);
}

// Creates a new empty file beside target under the first temporary name no
// one holds. Its descriptor, or -1 (errno set).
int CreateTemporary(const std::string& target, std::string* name)
{
    for (int n = 0; n < kMaxTemporaryTries; ++n) {
        *name = TemporaryName(target, n);
        int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A durable copy of bytes in a new temporary file beside target. False
// (errno set, no file left) when it cannot be made.
bool WriteCopy(const std::string& target, const std::vector<unsigned char>& bytes, std::string* name)
{
    int fd = CreateTemporary(target, name);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    int error = errno;
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(name->c_str());
        errno = error;
    }
    return ok;
}

// Keeps target, which decodes (its bytes given), as its backup before a
// save replaces it. A second name for the file, or a copy where the file
// system has no hard links, is made under a temporary name and renamed over
// the old backup, so that a kill leaves the old backup or the new one whole.
// Without a backup the save still goes on: only a log line.
void KeepBackup(const std::string& target, const std::vector<unsigned char>& bytes)
{
    std::string temp;
    bool made = false;
    for (int n = 0; n < kMaxTemporaryTries && !made; ++n) {
        temp = TemporaryName(target, n);
        made = link(target.c_str(), temp.c_str()) == 0;
        if (!made && errno != EEXIST)
            break;
    }
    if (!made)
        made = WriteCopy(target, bytes, &temp);
    if (made && rename(temp.c_str(), SaveWriter::BackupOf(target).c_str()) == 0)
        return;
    const int error = errno;
    if (made)
        unlink(temp.c_str());
    Log("No backup kept of " + target + ": " + std::strerror(error) + "\n");
}

// The text of a failure with the system's reason.
std::string WithReason(const char* what, int error)
{
    return std::string(what) + " (" + std::strerror(error) + ")";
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

bool SaveWriter::Fail(const std::string& what, int error)
{
    failure_ = what;
    status_ = false;
    errno = error;
    return false;
}

bool SaveWriter::ResolveTarget(const std::string& path, std::string* target)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        *target = path;
        return true;
    }
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return false;
    *target = resolved;
    std::free(resolved);
    return true;
}

bool SaveWriter::Open(const std::string& path)
{
    Discard();
    entries_.clear();
    failure_.clear();
    path_ = path;
    tempPath_.clear();
    status_ = true;
    if (!ResolveTarget(path, &target_)) {
        const int error = errno;
        const char* what = error == ENOENT  ? "it is a symbolic link that leads nowhere"
                           : error == ELOOP ? "it is a symbolic link in a loop"
                                            : "it is a symbolic link that cannot be followed";
        Fail(WithReason(what, error), error);
    } else {
        fd_ = CreateTemporary(target_, &tempPath_);
        if (fd_ < 0)
            Fail(WithReason("the file cannot be created", errno), errno);
    }
    if (!status_) {
        const int error = errno;
        LogToOutput("Error open file " + path + "\n");
        errno = error;
    }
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
        return Fail(failure_.empty() ? "the file was not opened" : failure_, EBADF);
    std::string text;
    std::vector<unsigned char> coded;
    if (!SaveFormat::FormatText(kept, &text) || !SaveFormat::Encode(text, &coded)) {
        Discard();
        return Fail("the values could not be coded", 0);
    }
    return CommitCoded(coded);
}

bool SaveWriter::CommitCoded(const std::vector<unsigned char>& coded)
{
    // A save made now must not be overtaken by one still on its way.
    TheSaveQueue().Flush();
    entries_.clear();
    if (fd_ < 0)
        return Fail(failure_.empty() ? "the file was not opened" : failure_, EBADF);
    errno = 0;
    bool ok = WriteAll(fd_, coded.data(), coded.size());
    int error = ok ? 0 : errno;
    if (ok && fsync(fd_) != 0) {
        ok = false;
        error = errno;
    }
    if (close(fd_) != 0 && ok) {
        ok = false;
        error = errno;
    }
    fd_ = -1;
    if (!ok) {
        error = error != 0 ? error : EIO;  // a write that took nothing and said nothing
        unlink(tempPath_.c_str());
        return Fail(WithReason("the file cannot be written", error), error);
    }
    // What the new file replaces: never one the game may not touch, and
    // only one that decodes is worth a backup (a damaged one must not push
    // out a good backup).
    std::vector<unsigned char> previous;
    const SaveFileState state = SaveReader::Inspect(target_, &error, &previous);
    if (state == SaveFileState::kNotAccessible) {
        unlink(tempPath_.c_str());
        return Fail(WithReason("the file there may not be read or replaced", error) + "; it is left as it is",
                    error);
    }
    if (state == SaveFileState::kGood)
        KeepBackup(target_, previous);
    if (rename(tempPath_.c_str(), target_.c_str()) != 0) {
        error = errno;
        unlink(tempPath_.c_str());
        return Fail(WithReason("the file was written but could not replace the old one", error), error);
    }
    SyncFolderOf(target_);
    failure_.clear();
    return true;
}
