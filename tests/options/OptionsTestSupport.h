// The fixture of the options, slider and message tests: the headless video
// mode, the generated clip table, a recording root window standing in for
// the main window, and the window font the main window lends.
#ifndef TESTS_OPTIONS_OPTIONSTESTSUPPORT_H
#define TESTS_OPTIONS_OPTIONSTESTSUPPORT_H

#include <gtest/gtest.h>

#include "engine/BitmapFont.h"
#include "engine/ClipId.h"
#include "engine/ClipLib.h"
#include "resources/LPackFile.h"
#include "windows/WindowTestSupport.h"

namespace optionstest {

class WindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (windowtest::GeneratedDataPresent() && windowtest::EnsureVideo()) {
            loaded = windowtest::LoadWholeClipTable();
        }
    }
    static void TearDownTestSuite()
    {
        ClipLib::Shutdown();
        LPackFile::Close();
    }

    void SetUp() override
    {
        ASSERT_TRUE(windowtest::GeneratedDataPresent());
        ASSERT_TRUE(loaded) << "the video mode or a clip-table row failed to load";
        root = new windowtest::RecordingRoot(testkit::Screen());
        root->Attach(windows);
        font = new BitmapFont(kClipWindowFont, kFontCharsetAscii);
    }
    void TearDown() override
    {
        delete font;
        delete root;
    }

    static inline bool loaded = false;
    windowtest::RecordingRoot* root = nullptr;
    WindowStack windows;  // the test's windows
    BitmapFont* font = nullptr;
};

}  // namespace optionstest

#endif  // TESTS_OPTIONS_OPTIONSTESTSUPPORT_H
