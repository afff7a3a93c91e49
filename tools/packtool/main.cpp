/*
 * Picks a command by its name and argument count and returns the chosen function's result as the
 * exit status; whatever fits no command gets the usage text and status 2.
 */
#include <cstdio>
#include <cstring>

#include "PackTool.h"

namespace {

int Usage()
{
    std::fputs("usage: packtool build OUT.dat DIR\n"
               "       packtool list FILE\n"
               "       packtool verify FILE\n"
               "       packtool extract FILE DIR\n"
               "       packtool dump-save FILE\n"
               "       packtool write-save FILE < KEY=VALUE lines\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const char* command = argv[1];
    // The count is part of the match: `build OUT.dat` without DIR has argc 3, fails this test and
    // all later ones, and ends in Usage().
    if (std::strcmp(command, "build") == 0 && argc == 4)
        return PackBuild(argv[2], argv[3]);
    if (std::strcmp(command, "list") == 0 && argc == 3)
        return PackList(argv[2]);
    if (std::strcmp(command, "verify") == 0 && argc == 3)
        return PackVerify(argv[2]);
    if (std::strcmp(command, "extract") == 0 && argc == 4)
        return PackExtract(argv[2], argv[3]);
    if (std::strcmp(command, "dump-save") == 0 && argc == 3)
        return DumpSave(argv[2]);
    if (std::strcmp(command, "write-save") == 0 && argc == 3)
        return WriteSave(argv[2]);
    return Usage();
}
