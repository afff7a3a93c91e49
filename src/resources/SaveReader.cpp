/*
 * Loads a save file into memory and answers typed lookups from it. Open reads all bytes and has
 * SaveFormat::Decode fill the entries; the Get overloads then fetch text through Find and convert
 * it. Entries and status are shared by all lookups, so Open has to succeed first, and one failed
 * required lookup marks the whole load.
 */
#include "resources/SaveReader.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "platform/Log.h"

bool SaveReader::Open(const std::string& path)
{
    // Reset before the file is tried, so a failed Open leaves nothing of the previous file.
    status_ = false;
    entries_.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        LogToOutput("Error open file " + path + "\n");
        return false;
    }
    std::vector<unsigned char> coded;
    unsigned char chunk[65536];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof(chunk));
        // A signal interrupted the read before any byte arrived; the same read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        coded.insert(coded.end(), chunk, chunk + got);
    }
    close(fd);
    status_ = SaveFormat::Decode(coded, &entries_);
    return status_;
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
