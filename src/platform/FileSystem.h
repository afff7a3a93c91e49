#ifndef PLATFORM_FILESYSTEM_H
#define PLATFORM_FILESYSTEM_H

#include <cstddef>
#include <string>
#include <vector>

// The folder and file operations the game and its tools need.

// Creates one folder (mode 0755). Returns false when it could not be created,
// for instance because it exists; callers ignore the result.
bool MakeDir(const char* path);

// The directory entries (files and folders, without "." and "..") matching
// the wildcard pattern, in the order the file system reports them, each as the
// pattern cut at its last '*' followed by the entry's name. The wildcards
// apply to the last path component only.
std::vector<std::string> ListFiles(const char* pattern);

// Writes all len bytes to the open file fd, going on after a partial write
// or an interrupted call. False on any other failure.
bool WriteAll(int fd, const unsigned char* data, size_t len);

#endif
