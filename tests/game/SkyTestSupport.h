// Shared by the cloud, background and tree tests: a headless window over
// the generated pictures under "../_800/" (the tests run in build/game).
#ifndef TESTS_GAME_SKYTESTSUPPORT_H
#define TESTS_GAME_SKYTESTSUPPORT_H

#include <SDL.h>
#include <cstdio>
#include <memory>

#include "KitAssert.h"
#include "content/ClipTable.h"
#include "engine/ClipLib.h"
#include "engine/LEngine.h"
#include "resources/LPackFile.h"

namespace skytest {

// The generated loose pictures are there (they are made by the build); a
// failure names the missing file.
inline ::testing::AssertionResult GeneratedArtPresent()
{
    return testkit::GeneratedFilesPresent({"../_800/Game/Cloud1.tga"});
}

// The dummy 800 x 600 screen, opened once per test program.
inline SDL_Surface* Screen()
{
    return testkit::OpenScreen();
}

// A root window on the screen with the game's clip table, reading loose files.
inline std::unique_ptr<LEngine> MakeWindow()
{
    LPackFile::Close();
    ClipLib::UseTable(GameClipTable());
    return std::unique_ptr<LEngine>(new LEngine(Screen(), 0, 0, 800, 600, false));
}

// Index of c in the window's draw list, or -1.
inline int ListIndex(const LEngine& e, const LClip* c)
{
    for (size_t i = 0; i < e.Clips().size(); ++i) {
        if (e.Clips()[i] == c) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace skytest

#endif  // TESTS_GAME_SKYTESTSUPPORT_H
