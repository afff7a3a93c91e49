// The fixture of the options, slider and message tests: the headless video
// mode, the generated clip table, a recording root window standing in for
// the main window, and the window font the main window lends.
#ifndef TESTS_OPTIONS_OPTIONSTESTSUPPORT_H
#define TESTS_OPTIONS_OPTIONSTESTSUPPORT_H

#include <gtest/gtest.h>

#include "engine/BitmapFont.h"
#include "content/ClipId.h"
#include "windows/WindowTestSupport.h"

namespace optionstest {

class WindowFixture : public windowtest::ClipTableFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ClipTableFixture::SetUp());
        font = new BitmapFont(kClipWindowFont, kFontCharsetAscii);
    }
    void TearDown() override
    {
        delete font;
        font = nullptr;
        ClipTableFixture::TearDown();
    }

    BitmapFont* font = nullptr;
};

}  // namespace optionstest

#endif  // TESTS_OPTIONS_OPTIONSTESTSUPPORT_H
