#ifndef PLATFORM_FILESYSTEM_H
#define PLATFORM_FILESYSTEM_H

#include <string>
#include <vector>

// The two folder operations the game needs.

// Creates one folder (mode 0755). Returns false when it could not be created,
// for instance because it exists; callers ignore the result.
bool MakeDir(const char* path);

// The directory entries (files and folders, without "." and "..") matching
// the wildcard pattern, in the order the file system reports them, each as the
// pattern cut at its last '*' followed by the entry's name. The wildcards
// apply to the last path component only.
std::vector<std::string> ListFiles(const char* pattern);

#endif
