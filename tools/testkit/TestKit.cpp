/*
 * Sets up what tests and headless tools stand on: temporary folders tied to an object's lifetime,
 * one shared screen surface and a filled clip table. A failed OpenScreen leaves the shared pointer
 * null, so a later call tries again. LoadWholeClipTable installs the table before Init, then uses
 * the same row loop as callers that ran Init themselves.
 */
#include "TestKit.h"

#include <filesystem>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "content/ClipTable.h"
#include "engine/SurfaceUtils.h"
#include "engine/ClipLib.h"

namespace testkit {

namespace {

int RemoveOne(const char* path, const struct stat*, int, struct FTW*)
{
    return std::remove(path);
}

}  // namespace

ScratchDir::ScratchDir(const std::string& base, const std::string& tag)
{
    std::string pattern = base + "/raintree-" + tag + "-XXXXXX";
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) != nullptr) {
        path_ = name.data();
    }
}

ScratchDir::~ScratchDir()
{
    if (!path_.empty()) {
        // FTW_DEPTH visits contents before their folder, since remove only deletes empty
        // directories; FTW_PHYS keeps the walk from following symbolic links out of the folder.
        nftw(path_.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    }
}

RunFolder::RunFolder(const std::string& tag) : dir_("/tmp", tag)
{
    std::filesystem::create_directories(dir_.File("run/save"));
    std::filesystem::create_directories(dir_.File("_800"));
    oldFolder_ = std::filesystem::current_path().string();
    std::filesystem::current_path(dir_.File("run"));
}

RunFolder::~RunFolder()
{
    // Runs before dir_ is destroyed, so the process has left the folder by the time it is deleted.
    std::filesystem::current_path(oldFolder_);
}

void UseDummyDrivers()
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

namespace {
SDL_Surface* screen = nullptr;  // the test screen; lives until the process ends
}  // namespace

SDL_Surface* OpenScreen()
{
    if (screen != nullptr) {
        return screen;
    }
    UseDummyDrivers();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
        return nullptr;
    }
    // The game's own 800 x 600 picture, as the main loop hands it to the windows.
    screen = CreateDisplaySurface(800, 600, false);
    return screen;
}

SDL_Surface* Screen()
{
    return screen;
}

bool LoadWholeClipTable()
{
    ClipLib::UseTable(GameClipTable());
    return ClipLib::Init() && LoadRemainingClipRows();
}

bool LoadRemainingClipRows()
{
    while (!ClipLib::IsComplete()) {
        if (ClipLib::LoadNext() < 0) {
            return false;
        }
    }
    return true;
}

std::string MissingFile(const std::vector<std::string>& paths)
{
    for (const std::string& p : paths) {
        struct stat st;
        // Any stat failure counts as missing, including a dangling link.
        if (stat(p.c_str(), &st) != 0) {
            return p;
        }
    }
    return "";
}

}  // namespace testkit
