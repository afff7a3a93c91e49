/*
 * Creates folders, lists a folder by wildcard and writes whole buffers, working directly on POSIX
 * calls.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <unistd.h>
#include <cerrno>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstring>

bool MakeDir(const char* path)
{
    return mkdir(path, 0755) == 0;
}

std::vector<std::string> ListFiles(const char* pattern)
{
    std::vector<std::string> found;
    std::string pat(pattern);
    size_t star = pat.rfind('*');
    std::string prefix = star == std::string::npos ? std::string() : pat.substr(0, star);
    size_t slash = pat.rfind('/');
    std::string folder, namePattern;
    if (slash == std::string::npos) {
        folder = ".";
        namePattern = pat;
    } else {
        folder = slash == 0 ? "/" : pat.substr(0, slash);
        namePattern = pat.substr(slash + 1);
    }
    if (namePattern.empty()) {
        return found;
    }
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return found;
    }
    while (const dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        if (fnmatch(namePattern.c_str(), entry->d_name, 0) == 0) {
            found.push_back(prefix + entry->d_name);
        }
    }
    closedir(dir);
    return found;
}

bool WriteAll(int fd, const unsigned char* data, size_t len)
{
    size_t done = 0;
    while (done < len) {
        ssize_t put = write(fd, data + done, len - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A return of 0 counts as failure too, since retrying it could loop forever. An
        // interrupted call wrote nothing, so it is repeated from the same offset.
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}
