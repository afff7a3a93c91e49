#include "content/ClipId.h"
#include "windows/GWndOptions.h"

#include "platform/Language.h"

#include <gtest/gtest.h>

#include "OptionsTestSupport.h"
#include "windows/Globals.h"
#include "windows/WindowConstants.h"

#include <string>

namespace {

// The settings the options window shows and writes back.
struct Settings {
    int soundVolume = 64;
    int musicVolume = 64;
    bool fullScreen = false;
    bool showTips = true;
    bool soundOn = true;
    bool musicOn = true;
    std::string language;

    bool operator==(const Settings& o) const
    {
        return soundVolume == o.soundVolume && musicVolume == o.musicVolume && fullScreen == o.fullScreen &&
               showTips == o.showTips && soundOn == o.soundOn && musicOn == o.musicOn &&
               language == o.language;
    }
};

// The options window as the main window places it (centred in the play area).
class GWndOptionsTest : public optionstest::WindowFixture {
protected:
    static constexpr int kX = 100;
    static constexpr int kY = 50;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WindowFixture::SetUp());
        options = new GWndOptions(nullptr, font, kX, kY, 400, 500, kClipOptionsOk, kClipOptionsCancel);
        ASSERT_NE(options->soundSlider->handle, nullptr);
        ASSERT_NE(options->okButton, nullptr);
        ASSERT_NE(options->fullScreenBox, nullptr);
        previousMusic = InstallMusic(&player);
    }
    void TearDown() override
    {
        delete options;
        InstallMusic(previousMusic);
        WindowFixture::TearDown();
    }

    void Show(Settings& s)
    {
        options->Exchange(s.soundVolume, s.musicVolume, s.fullScreen, s.showTips, s.soundOn, s.musicOn,
                          s.language, true);
        options->Attach(windows);
    }
    void ReadBack(Settings& s)
    {
        options->Exchange(s.soundVolume, s.musicVolume, s.fullScreen, s.showTips, s.soundOn, s.musicOn,
                          s.language, false);
    }
    // Clicks the control with the mouse at its centre (screen coordinates).
    void Click(LClipControl* c)
    {
        const int cx = kX + static_cast<int>(c->X()) + c->PicW() / 2;
        const int cy = kY + static_cast<int>(c->Y()) + c->PicH() / 2;
        options->OnMouseMove(cx, cy);
        options->OnLeftDown(cx, cy);
        options->OnLeftUp(cx, cy);
    }

    GWndOptions* options = nullptr;
    windowtest::RecordingMusic player;  // the music player the window previews on
    Music* previousMusic = nullptr;
};

TEST_F(GWndOptionsTest, ShowsTheSettingsAndGivesThemBackUnchanged)
{
    Settings saved{100, 30, true, false, true, true, "pl"};
    Settings s = saved;
    Show(s);
    EXPECT_EQ(windows.Top(), options);
    EXPECT_EQ(options->soundSlider->Value(), 100);
    EXPECT_EQ(options->musicSlider->Value(), 30);
    EXPECT_TRUE(options->fullScreenBox->ticked);
    EXPECT_FALSE(options->tipsBox->ticked);
    EXPECT_DOUBLE_EQ(options->musicSlider->bar->Y(), 124);
    EXPECT_DOUBLE_EQ(options->soundSlider->bar->Y(), 207);
    EXPECT_EQ(options->okButton->clickSound, kWindowClickSound);
    EXPECT_FALSE(options->tipsBox->playsClickSound);

    ReadBack(s);
    EXPECT_TRUE(s == saved);
}

// A saved volume whose sound or music is off shows at the left end, and
// showing it does not touch the setting (a cancelled window changes nothing).
TEST_F(GWndOptionsTest, OffShowsAtTheLeftEndWithoutChangingTheSetting)
{
    Settings s{90, 80, false, true, false, false, ""};
    const Settings saved = s;
    Show(s);
    EXPECT_EQ(options->musicSlider->Value(), 0);
    EXPECT_EQ(options->musicSlider->HandleLeft(),
              static_cast<int>(options->musicSlider->bar->X()) + GVolume::kLeftMargin);
    EXPECT_EQ(options->soundSlider->Value(), 0);
    EXPECT_TRUE(s == saved);
    EXPECT_EQ(options->previewMusic, 0);
    EXPECT_FALSE(options->previewMusicOn);
}

// A slider at the threshold or below means off with volume 0.
TEST_F(GWndOptionsTest, SliderAtNineOrBelowMeansOff)
{
    const struct {
        int slider;
        int volume;
        bool on;
    } cases[] = {{0, 0, false}, {9, 0, false}, {10, 10, true}, {128, 128, true}};
    for (const auto& c : cases) {
        Settings s;
        Show(s);
        options->soundSlider->SetValue(c.slider);
        options->musicSlider->SetValue(c.slider);
        Settings out{77, 77, false, true, !c.on, !c.on, ""};
        ReadBack(out);
        EXPECT_EQ(out.soundVolume, c.volume) << "slider " << c.slider;
        EXPECT_EQ(out.soundOn, c.on) << "slider " << c.slider;
        EXPECT_EQ(out.musicVolume, c.volume) << "slider " << c.slider;
        EXPECT_EQ(out.musicOn, c.on) << "slider " << c.slider;
        options->Close(kResultCancel, 0);
    }
}

// OK and Cancel, Enter and Escape close the window with the results the
// main window reads; other keys leave it open; the boxes toggle on a click.
TEST_F(GWndOptionsTest, ButtonsKeysAndBoxes)
{
    Settings s;
    Show(s);
    Click(options->fullScreenBox);
    Click(options->tipsBox);
    EXPECT_TRUE(options->fullScreenBox->ticked);
    EXPECT_FALSE(options->tipsBox->ticked);
    options->OnKeyDown(SDLK_a, 0);
    EXPECT_EQ(windows.Top(), options);
    EXPECT_EQ(root->closings, 0);

    const struct {
        const char* how;
        int key;  // 0: click the button instead
        LClipButton* GWndOptions::*button;
        int result;
    } closings[] = {
        {"Enter", SDLK_RETURN, nullptr, kResultOk},
        {"keypad Enter", SDLK_KP_ENTER, nullptr, kResultOk},
        {"Escape", SDLK_ESCAPE, nullptr, kResultCancel},
        {"OK", 0, &GWndOptions::okButton, kResultOk},
        {"Cancel", 0, &GWndOptions::cancelButton, kResultCancel},
    };
    for (const auto& c : closings) {
        Show(s);
        const int before = root->closings;
        if (c.key != 0) {
            options->OnKeyDown(c.key, 0);
        } else {
            Click(options->*c.button);
        }
        EXPECT_EQ(root->closings, before + 1) << c.how;
        EXPECT_EQ(root->lastChild, options) << c.how;
        EXPECT_EQ(root->lastResult, c.result) << c.how;
        EXPECT_EQ(windows.Top(), root) << c.how;
    }
}

// The language button starts at the setting ("" follows the desktop, an
// unknown code too), turns with a click and with Left and Right while it has
// the focus, wraps round at both ends, and gives back the code it shows.
TEST_F(GWndOptionsTest, LanguageButtonTurnsThroughTheLanguages)
{
    LClipChoice* button = options->languageButton;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Count(), 1 + kLanguageCount);
    const struct {
        const char* setting;
        int shown;
    } starts[] = {{"", 0}, {"en", 1}, {"de", 2}, {"ru", kLanguageCount}, {"xx", 0}, {"../de", 0}};
    for (const auto& start : starts) {
        Settings s;
        s.language = start.setting;
        Show(s);
        EXPECT_EQ(button->Value(), start.shown) << start.setting;
        EXPECT_EQ(button->Frame(), start.shown * 3) << start.setting;
        options->Close(kResultCancel, 0);
    }

    Settings s;
    s.language = "ru";
    Show(s);
    Click(button);  // past the last language: back to the desktop's
    ReadBack(s);
    EXPECT_EQ(s.language, "");
    Click(button);
    ReadBack(s);
    EXPECT_EQ(s.language, "en");
    // Only the focused button takes the arrows.
    options->OnKeyDown(SDLK_LEFT, 0);
    ReadBack(s);
    EXPECT_EQ(s.language, "en");
    for (int tab = 0; tab < 10 && options->Focus().Focused() != button; ++tab) {
        options->OnKeyDown(SDLK_TAB, 0);
    }
    ASSERT_EQ(options->Focus().Focused(), button);
    options->OnKeyDown(SDLK_LEFT, 0);
    options->OnKeyDown(SDLK_LEFT, 0);
    ReadBack(s);
    EXPECT_EQ(s.language, "ru");
    options->OnKeyDown(SDLK_RIGHT, 0);
    ReadBack(s);
    EXPECT_EQ(s.language, "");
}

// The music player follows the music slider on the next tick, off at 9 and
// below; a tick without a move leaves the player alone. Cancel leaves the
// settings as they were, so the main window restores the music from them.
TEST_F(GWndOptionsTest, MusicSliderIsHeardAtOnceAndCancelKeepsTheSettings)
{
    const int savedVolume = Globals.MusicVolume;
    const bool savedOn = Globals.MusicOn;
    Globals.MusicVolume = 64;
    Globals.MusicOn = true;
    player.enabled = true;
    player.volume = 64;

    Settings s{Globals.SoundVolume, Globals.MusicVolume, Globals.FullScreen, Globals.ShowTips,
               Globals.SoundOn,     Globals.MusicOn,     Globals.Language};
    Show(s);
    options->OnTimer(20, 20);
    EXPECT_EQ(player.calls, 0);
    EXPECT_EQ(player.volume, 64);
    EXPECT_TRUE(player.enabled);

    // Drag the music handle with the mouse to the left end.
    GVolume* music = options->musicSlider.get();
    const int left = kX + music->HandleLeft();
    const int top = kY + static_cast<int>(music->handle->Y());
    options->OnMouseMove(left + 5, top + 5);
    options->OnLeftDown(left + 5, top + 5);
    ASSERT_TRUE(music->handle->pressed);
    options->OnMouseMove(kX, top + 5);
    options->OnTimer(20, 20);
    EXPECT_EQ(music->Value(), 0);
    EXPECT_FALSE(player.enabled);
    EXPECT_EQ(player.volume, 0);

    options->OnMouseMove(left + 5 - 40, top + 5);
    options->OnLeftUp(left + 5 - 40, top + 5);
    options->OnTimer(20, 20);
    EXPECT_FALSE(music->handle->pressed);
    EXPECT_GT(music->Value(), 9);
    EXPECT_TRUE(player.enabled);
    EXPECT_EQ(player.volume, music->Value());
    EXPECT_EQ(options->previewMusic, music->Value());

    options->OnKeyDown(SDLK_ESCAPE, 0);
    EXPECT_EQ(root->lastResult, kResultCancel);
    EXPECT_EQ(Globals.MusicVolume, 64);
    EXPECT_TRUE(Globals.MusicOn);

    Globals.MusicVolume = savedVolume;
    Globals.MusicOn = savedOn;
}

}  // namespace
