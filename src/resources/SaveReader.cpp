#include "resources/SaveReader.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Log.h"

namespace {

// Reads the whole plain file at path into bytes (empty on failure). Returns
// 0, or the errno-style reason: EISDIR for a folder, EINVAL for any other
// kind of file that is not a plain one. opened tells whether open() itself
// went through.
int ReadWholeFile(const std::string& path, std::vector<unsigned char>* bytes, bool* opened)
{
    bytes->clear();
    // O_NONBLOCK: a pipe or device put in the file's place must not stop the start.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    *opened = fd >= 0;
    if (fd < 0)
        return errno;
    struct stat st;
    int error = 0;
    if (fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    unsigned char chunk[65536];
    while (error == 0) {
        ssize_t got = read(fd, chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    close(fd);
    if (error != 0)
        bytes->clear();
    return error;
}

}  // namespace

bool SaveReader::Open(const std::string& path)
{
    status_ = false;
    entries_.clear();
    std::vector<unsigned char> coded;
    bool opened = false;
    if (ReadWholeFile(path, &coded, &opened) != 0 && !opened) {
        LogToOutput("Error open file " + path + "\n");
        return false;
    }
    status_ = SaveFormat::Decode(coded, &entries_);
    return status_;
}

SaveFileState SaveReader::Inspect(const std::string& path, int* error, std::vector<unsigned char>* bytes)
{
    std::vector<unsigned char> own;
    std::vector<unsigned char>* coded = bytes != nullptr ? bytes : &own;
    bool opened = false;
    int reason = ReadWholeFile(path, coded, &opened);
    struct stat st;
    // Nothing at all is a fresh start; a symbolic link that leads nowhere is
    // in the way of every save.
    if ((reason == ENOENT || reason == ENOTDIR) && lstat(path.c_str(), &st) != 0)
        return SaveFileState::kMissing;
    // The save replaces the file: one the player made read-only stays as it is.
    if (reason == 0 && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        reason = errno;
    if (reason != 0) {
        coded->clear();
        if (error != nullptr)
            *error = reason;
        return SaveFileState::kNotAccessible;
    }
    SaveEntries entries;
    return SaveFormat::Decode(*coded, &entries) ? SaveFileState::kGood : SaveFileState::kDamaged;
}

bool SaveReader::Find(const std::string& prefix, const std::string& key, std::string* text, bool optional)
{
    const std::string full = prefix + key;
    // The search runs in file order, so the earliest of several equal keys wins.
    for (const auto& entry : entries_) {
        if (entry.first == full) {
            *text = entry.second;
            return true;
        }
    }
    // No lookup sets the status back to true; only another Open can.
    if (!optional)
        status_ = false;
    return false;
}

bool SaveReader::Get(const std::string& prefix, const std::string& key, std::string& value, bool optional)
{
    return Find(prefix, key, &value, optional);
}

bool SaveReader::Get(const std::string& prefix, const std::string& key, double& value, bool optional)
{
    std::string text;
    if (!Find(prefix, key, &text, optional))
        return false;
    value = std::atof(text.c_str());
    return true;
}

bool SaveReader::Get(const std::string& prefix, const std::string& key, long& value, bool optional)
{
    std::string text;
    if (!Find(prefix, key, &text, optional))
        return false;
    value = std::atol(text.c_str());
    return true;
}

bool SaveReader::Get(const std::string& prefix, const std::string& key, int& value, bool optional)
{
    // Being a long, this picks the long overload, and value is touched only after a hit.
    long wide = value;
    if (!Get(prefix, key, wide, optional))
        return false;
    value = static_cast<int>(wide);
    return true;
}

bool SaveReader::Get(const std::string& prefix, const std::string& key, bool& value, bool optional)
{
    std::string text;
    if (!Find(prefix, key, &text, optional))
        return false;
    value = text == "1";
    return true;
}

bool SaveReader::Get(const std::string& prefix, const std::string& key, SavePoint& value, bool optional)
{
    std::string text;
    if (!Find(prefix, key, &text, optional))
        return false;
    const char* start = text.c_str();
    char* end = nullptr;
    long x = std::strtol(start, &end, 10);
    // The result tells that the entry exists, not that its numbers parsed.
    if (end == start)
        return true;
    value.x = static_cast<int>(x);
    start = end;
    // Continues where x stopped: in "12 -7" that is at the space, which strtol skips. With "12"
    // alone nothing is consumed and y stays.
    long y = std::strtol(start, &end, 10);
    if (end != start)
        value.y = static_cast<int>(y);
    return true;
}
