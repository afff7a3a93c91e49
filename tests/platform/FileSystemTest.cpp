/*
 * Checks the folder helpers against a real scratch folder: MakeDir makes one level and reports
 * whether it did, ListFiles expands a wildcard in the last part of a path. Each test builds its
 * own TempFolder, so neither depends on what the other left behind.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace fs = std::filesystem;

TEST(MakeDirTest, CreatesOnceAndFailsWhenPresent)
{
    TempFolder tmp;
    std::string folder = tmp.path() + "/savep/";
    EXPECT_TRUE(MakeDir(folder.c_str()));
    EXPECT_TRUE(fs::is_directory(folder));
    // An existing folder counts as failure, so false alone does not tell a caller that the folder
    // is missing.
    EXPECT_FALSE(MakeDir(folder.c_str()));
    // Missing parents are not created along the way.
    EXPECT_FALSE(MakeDir((tmp.path() + "/no/such/parent").c_str()));
}

TEST(ListFilesTest, ReturnsPrefixPlusEntryNamesMatchingTheWildcard)
{
    TempFolder tmp;
    tmp.Touch("a.mid");
    tmp.Touch("b.mid");
    tmp.Touch("c.txt");
    tmp.Touch(".hidden.mid");
    fs::create_directory(tmp.path() + "/sub");

    std::string dir = tmp.path() + "/";
    // Comparing as sets keeps the tests independent of the order in which names are returned.
    auto asSet = [](const std::vector<std::string>& v) { return std::set<std::string>(v.begin(), v.end()); };

    EXPECT_EQ((std::set<std::string>{dir + "a.mid", dir + "b.mid", dir + "c.txt", dir + ".hidden.mid",
                                     dir + "sub"}),
              asSet(ListFiles((dir + "*").c_str())));
    // The star also matches a leading dot, unlike in a shell, so .hidden.mid is listed.
    EXPECT_EQ((std::set<std::string>{dir + "a.mid", dir + "b.mid", dir + ".hidden.mid"}),
              asSet(ListFiles((dir + "*.mid").c_str())));
    // Without a '*' the prefix is empty and only the name is returned.
    EXPECT_EQ((std::vector<std::string>{"c.txt"}), ListFiles((dir + "c.txt").c_str()));
    EXPECT_TRUE(ListFiles((dir + "none/*").c_str()).empty());
    EXPECT_TRUE(ListFiles((dir + "*.ogg").c_str()).empty());
}
