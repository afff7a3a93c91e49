// Helpers shared by the window tests: the headless video mode, the
// generated game data, a root window that records what its children report
// when they close, and recording stand-ins for the services the windows use.
#ifndef TESTS_WINDOWS_WINDOWTESTSUPPORT_H
#define TESTS_WINDOWS_WINDOWTESTSUPPORT_H

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "KitAssert.h"
#include "content/ClipTable.h"
#include "engine/ClipLib.h"
#include "engine/EngineServices.h"
#include "engine/LEngine.h"
#include "engine/WindowStack.h"
#include "resources/LPackFile.h"
#include "windows/WindowServices.h"

namespace windowtest {

// Opens the dummy 800×600 video mode once for the whole test program.
inline bool EnsureVideo()
{
    return testkit::OpenScreen() != nullptr;
}

// Success when the build generated data.dat and the loose files (working
// directory build/game); a failure names the missing file.
inline ::testing::AssertionResult GeneratedDataPresent()
{
    return testkit::GeneratedFilesPresent({"data.dat", "../_800/Interface/Map/map_bg.jpg"});
}

// Loads every row of the game's clip table; false on the first failure.
inline bool LoadWholeClipTable()
{
    ClipLib::UseTable(GameClipTable());
    return testkit::LoadWholeClipTable();
}

// The main window's stand-in: a root that records its children's results.
class RecordingRoot : public LEngine {
public:
    explicit RecordingRoot(SDL_Surface* screen) : LEngine(screen, 0, 0, 800, 600, false) {}
    void OnChildClosed(LEngine* child, int result, int param) override
    {
        lastChild = child;
        lastResult = result;
        lastParam = param;
        ++closings;
    }
    LEngine* lastChild = nullptr;
    int lastResult = 0;
    int lastParam = 0;
    int closings = 0;
};

// The fixture of the window tests: the headless video mode and the whole
// generated clip table, loaded once per suite, and for each test a recording
// root window attached to a window stack of the test's own. A derived
// fixture calls SetUp through ASSERT_NO_FATAL_FAILURE and makes its windows
// after it; its TearDown frees them and then calls this TearDown.
class ClipTableFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (GeneratedDataPresent() && EnsureVideo()) {
            loaded = LoadWholeClipTable();
        }
    }
    static void TearDownTestSuite()
    {
        ClipLib::Shutdown();
        LPackFile::Close();
    }

    void SetUp() override
    {
        ASSERT_TRUE(GeneratedDataPresent());
        ASSERT_TRUE(loaded) << "the video mode or a clip-table row failed to load";
        root = new RecordingRoot(testkit::Screen());
        root->Attach(windows);
    }
    void TearDown() override
    {
        delete root;
        root = nullptr;
    }

    static inline bool loaded = false;
    RecordingRoot* root = nullptr;
    WindowStack windows;  // the test's windows
};

// The music player as the windows last set it.
class RecordingMusic : public Music {
public:
    void SetEnabled(bool on) override
    {
        enabled = on;
        ++calls;
    }
    void SetVolume(int v) override
    {
        volume = v;
        ++calls;
    }
    bool enabled = false;
    int volume = -1;  // -1: never set
    int calls = 0;
};

class RecordingDisplay : public DisplayMode {
public:
    bool FullScreen() override { return fullScreen; }
    void SetFullScreen(bool on) override
    {
        ++switches;
        fullScreen = on;
    }
    bool fullScreen = false;  // the mode shown
    int switches = 0;
};

class RecordingWebLink : public WebLink {
public:
    void OpenSite() override { ++opened; }
    int opened = 0;
};

// Writes the screen surface to path as a BMP (for looking at a window).
inline bool SaveScreen(const std::string& path)
{
    SDL_Surface* s = testkit::Screen();
    return s != nullptr && SDL_SaveBMP(s, path.c_str()) == 0;
}

}  // namespace windowtest

#endif  // TESTS_WINDOWS_WINDOWTESTSUPPORT_H
