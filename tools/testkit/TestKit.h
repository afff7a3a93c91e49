// What the tests, the benchmarks and the screenshot tools all need before
// they start: a scratch folder, the headless video mode and the game's clip
// table loaded whole, and a check that the build's generated data is there.
// Free of GoogleTest; KitAssert.h adds the test-side checks.
#ifndef TOOLS_TESTKIT_TESTKIT_H
#define TOOLS_TESTKIT_TESTKIT_H

#include <SDL.h>

#include <string>
#include <vector>

namespace testkit {

// A fresh folder base/raintree-<tag>-XXXXXX, removed with everything in it
// by the destructor. Path() is empty when the folder could not be made.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& base = "/tmp", const std::string& tag = "test");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return path_; }
    // Full path of name inside the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::string operator/(const std::string& name) const { return File(name); }

private:
    std::string path_;
};

// A scratch folder laid out like the game's: run/ (the working folder while
// this lives, with save/) and _800/ beside it for loose data. The old working
// folder comes back when it goes.
class RunFolder {
public:
    explicit RunFolder(const std::string& tag = "run");
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // Full path of name inside _800/.
    std::string DataFile(const std::string& name) const { return dir_.File("_800/" + name); }

private:
    ScratchDir dir_;
    std::string oldFolder_;
};

// Chooses SDL's dummy video and audio drivers unless the environment already
// names others; call before SDL starts.
void UseDummyDrivers();

// The 800x600x32 software screen the game draws on, made once per process
// after SDL's video starts on the dummy drivers (unless the environment
// chose others). Null when SDL fails (SDL_GetError says why).
SDL_Surface* OpenScreen();

// The screen OpenScreen made, or null before it.
SDL_Surface* Screen();

// Hands the clip library the game's clip table (content/ClipTable.h) and
// loads every row (ClipLib::Init, then LoadNext until complete), as the
// start-up and the loading window do over its seconds. False on the first
// row that fails.
bool LoadWholeClipTable();
// Loads the rows Init left for the loading window (after the game's own
// start-up ran Init). False on the first row that fails.
bool LoadRemainingClipRows();

// The first of paths (relative to the working folder) that does not exist,
// or "" when all do. The tests run in the build's game folder, so the packed
// data is "data.dat" and the loose data "../_800/...".
std::string MissingFile(const std::vector<std::string>& paths);

}  // namespace testkit

#endif  // TOOLS_TESTKIT_TESTKIT_H
