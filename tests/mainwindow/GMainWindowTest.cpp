#include "windows/GMainWindow.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/Utf8.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ServiceDoubles.h"
#include "engine/ClipLib.h"
#include "engine/FocusRing.h"
#include "game/Game.h"
#include "platform/FileSystem.h"
#include "resources/LPackFile.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"
#include "windows/Globals.h"
#include "windows/GWndHelp.h"
#include "windows/GWndMap.h"
#include "windows/GWndMessage.h"
#include "windows/GWndOptions.h"
#include "windows/GWndPlayers.h"
#include "windows/WindowConstants.h"
#include "windows/WindowTestSupport.h"
#include "platform/Random.h"

namespace {

bool FileExists(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f != nullptr) {
        std::fclose(f);
    }
    return f != nullptr;
}

class GMainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!windowtest::GeneratedDataPresent() || !windowtest::EnsureVideo()) {
            return;
        }
        loaded = windowtest::LoadWholeClipTable();
        Game::PrepareRingTable();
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
        saved = Globals;
        SeedRandom(7);
        Globals.PlayerName = "MainWindowTest";
        Globals.DontShowBeginHelp = true;  // most cases start without the help page
        inactive = false;
        MakeDir("savep");
        std::remove(PlayerSaveFile().c_str());
        previousMusic = InstallMusic(&music);
        previousDisplay = InstallDisplayMode(&display);
        previousLink = InstallWebLink(&link);
    }
    void TearDown() override
    {
        delete win;
        win = nullptr;
        std::remove(PlayerSaveFile().c_str());
        Globals = saved;
        InstallMusic(previousMusic);
        InstallDisplayMode(previousDisplay);
        InstallWebLink(previousLink);
    }

    GMainWindow* Make() { return new GMainWindow(testkit::Screen(), 0, 0, 800, 600); }
    // A window as the shell makes it: created, told whether the application
    // is inactive, attached.
    void Open()
    {
        win = Make();
        win->startPaused = inactive;
        win->Attach(windows);
        ASSERT_NE(win->game, nullptr);
    }
    void Tick(int ms = 20)
    {
        if (windows.Top() != nullptr) {
            windows.Top()->Tick(ms, 20);
        }
    }
    // Presses and releases the left button in the middle of a button.
    void Click(LClipButton* b)
    {
        const int bx = static_cast<int>(b->X()) + b->PicW() / 2;
        const int by = static_cast<int>(b->Y()) + b->PicH() / 2;
        windows.Top()->OnLeftDown(bx, by);
        windows.Top()->OnLeftUp(bx, by);
    }

    static bool loaded;
    GlobalSettings saved;
    testkit::RecordingSound sound;  // installed while the fixture lives
    windowtest::RecordingMusic music;
    windowtest::RecordingDisplay display;
    windowtest::RecordingWebLink link;
    Music* previousMusic = nullptr;
    DisplayMode* previousDisplay = nullptr;
    WebLink* previousLink = nullptr;
    GMainWindow* win = nullptr;
    bool inactive = false;  // the application lost the focus before the window opened
    WindowStack windows;    // the test's windows
};

bool GMainWindowTest::loaded = false;

TEST_F(GMainWindowTest, BuildsFrameButtonsPauseTextAndCentredChildren)
{
    win = Make();
    const int framePos[GMainWindow::kFrameCount][3] = {{0, 0, -7},   {0, 318, -7}, {0, 524, -20},
                                                       {173, 0, -7}, {536, 0, -7}, {597, 318, -7}};
    for (int i = 0; i < GMainWindow::kFrameCount; ++i) {
        ASSERT_NE(win->frame[i], nullptr) << i;
        EXPECT_DOUBLE_EQ(win->frame[i]->X(), framePos[i][0]) << i;
        EXPECT_DOUBLE_EQ(win->frame[i]->Y(), framePos[i][1]) << i;
        EXPECT_EQ(win->frame[i]->Z(), framePos[i][2]) << i;
    }
    const int buttonPos[GMainWindow::kButtonCount][2] = {{664, 2},   {694, 572}, {710, 264}, {683, 323},
                                                         {710, 361}, {696, 403}, {726, 517}, {696, 460}};
    for (int i = 0; i < GMainWindow::kButtonCount; ++i) {
        ASSERT_NE(win->buttons[i], nullptr) << i;
        EXPECT_DOUBLE_EQ(win->buttons[i]->X(), buttonPos[i][0]) << i;
        EXPECT_DOUBLE_EQ(win->buttons[i]->Y(), buttonPos[i][1]) << i;
        EXPECT_EQ(win->buttons[i]->clickSound, 4) << i;
    }
    ASSERT_NE(win->pauseText, nullptr);
    EXPECT_FALSE(win->pauseText->IsVisible());
    EXPECT_DOUBLE_EQ(win->pauseText->X(), 160);
    EXPECT_DOUBLE_EQ(win->pauseText->Y(), 200);
    EXPECT_EQ(win->pauseText->Z(), -5000);
    ASSERT_NE(win->windowFont, nullptr);
    EXPECT_TRUE(win->windowFont->IsReady());
    // ASCII and the letters of every translation, as the tips font.
    int characters = 0;
    for (const char *p = kFontCharsetTips, *end = p + std::strlen(p); p < end; ++characters)
        DecodeUtf8(p, end);
    EXPECT_GT(characters, 95);
    EXPECT_EQ(win->windowFont->GlyphCount(), characters);

    // Options in the middle of the play area, the others of the screen.
    EXPECT_EQ(win->options->X(), 100);
    EXPECT_EQ(win->options->Y(), 50);
    EXPECT_EQ(win->message->X(), 200);
    EXPECT_EQ(win->message->Y(), 175);
    EXPECT_EQ(win->help->X(), 0);
    EXPECT_EQ(win->map->Y(), 0);
    EXPECT_EQ(win->options->font, win->windowFont.get());
    EXPECT_EQ(win->message->font, win->windowFont.get());
}

// Before the game exists a pause request does nothing and quitting closes
// the window at once.
TEST_F(GMainWindowTest, BeforeAttachPauseDoesNothingAndQuitCloses)
{
    win = Make();
    win->SetPaused(true);
    EXPECT_FALSE(win->IsPaused());
    EXPECT_FALSE(win->pauseText->IsVisible());

    win->LEngine::Attach(windows);  // current without a game
    ASSERT_EQ(windows.Top(), win);
    win->Quit(-1);
    EXPECT_EQ(windows.Top(), nullptr);
    EXPECT_FALSE(win->quitRequested);
    EXPECT_EQ(win->game, nullptr);
}

// What the attach brings up, by the help setting and the focus.
TEST_F(GMainWindowTest, AttachStartsTheGameWithHelpOrPaused)
{
    struct Case {
        bool inactive;
        bool dontShowHelp;
        bool helpOpen;
        bool paused;
    };
    const Case cases[] = {
        {false, false, true, true},   // the help page pauses
        {false, true, false, false},  // straight to the game
        {true, true, false, true},    // behind another application: paused
        {true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "inactive " << c.inactive << " dontShow " << c.dontShowHelp);
        inactive = c.inactive;
        Globals.DontShowBeginHelp = c.dontShowHelp;
        Open();
        EXPECT_EQ(windows.Top() == win->help, c.helpOpen);
        EXPECT_EQ(win->IsPaused(), c.paused);
        EXPECT_EQ(win->pauseText->IsVisible(), c.paused);
        if (!c.helpOpen) {
            // No tick reaches a paused game: a new game waits for the level map.
            Tick();
            EXPECT_EQ(win->game->State() == GameState::NEW_GAME, c.paused);
        }
        delete win;
        win = nullptr;
    }
}

// The help page's box goes back into the setting when the page closes,
// except when it was cancelled (Escape), and the game goes back to where it
// was. Another window closing leaves a game that waits for the page waiting.
TEST_F(GMainWindowTest, HelpClosedReadsTheBoxBackUnlessCancelled)
{
    struct Case {
        int result;
        bool ticked;
        bool before;
        bool after;
    };
    const Case cases[] = {
        {kResultOk, false, true, false},
        {kResultOk, true, false, true},
        {kResultCancel, true, false, false},
        {kResultCancel, false, true, true},
    };
    Open();
    ASSERT_EQ(windows.Top(), win);  // the setting kept the page away at start
    const GameState state = win->game->State();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "result " << c.result << " ticked " << c.ticked);
        Globals.DontShowBeginHelp = c.before;
        ASSERT_TRUE(win->game->OpenHelp());
        ASSERT_EQ(windows.Top(), win->help);
        EXPECT_TRUE(win->IsPaused());
        win->help->dontShowBox->SetTicked(c.ticked);
        win->help->Close(c.result, 0);
        EXPECT_EQ(Globals.DontShowBeginHelp, c.after);
        EXPECT_EQ(windows.Top(), win);
        EXPECT_FALSE(win->IsPaused());
        EXPECT_EQ(win->game->State(), state);
    }
    ASSERT_TRUE(win->game->OpenHelp());
    win->OnChildClosed(win->options, kResultCancel, 0);
    win->OnChildClosed(win->message, kResultCancel, 0);
    EXPECT_EQ(win->game->State(), GameState::HELP);
}

// Any key or mouse button ends the pause and goes nowhere else.
TEST_F(GMainWindowTest, AnyKeyOrButtonOnlyEndsThePause)
{
    Open();
    struct Case {
        const char* name;
        int key;  // 0: a mouse button
        bool right;
    };
    const Case cases[] = {{"SPACE", 32, false},
                          {"F1", SDLK_F1, false},
                          {"a", 97, false},
                          {"right button", 0, true},
                          {"left button", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win->OnKeyDown(SDLK_SPACE, 0);
        ASSERT_TRUE(win->IsPaused());
        ASSERT_TRUE(win->pauseText->IsVisible());
        if (c.key != 0) {
            win->OnKeyDown(c.key, 0);
        } else if (c.right) {
            win->OnRightDown(300, 300);
        } else {
            win->OnLeftDown(300, 300);
            win->OnLeftUp(300, 300);
        }
        EXPECT_FALSE(win->IsPaused());
        EXPECT_FALSE(win->pauseText->IsVisible());
        EXPECT_EQ(windows.Top(), win);  // F1 did not open the help page
        EXPECT_EQ(win->game->State(), GameState::NEW_GAME);
    }
    // The next F1 opens it (pausing again).
    win->OnKeyDown(SDLK_F1, 0);
    EXPECT_EQ(windows.Top(), win->help);
    EXPECT_TRUE(win->IsPaused());

    // Losing the focus pauses; getting it back does not unpause.
    win->help->OnKeyDown(SDLK_ESCAPE, 0);
    EXPECT_FALSE(win->IsPaused());
    win->OnActivate(false);
    EXPECT_TRUE(win->IsPaused());
    win->OnActivate(true);
    EXPECT_TRUE(win->IsPaused());
}

TEST_F(GMainWindowTest, OptionsPauseAndCancelRestoresThePreviewedMusic)
{
    Globals.MusicVolume = 64;
    Globals.MusicOn = false;
    music.volume = 64;
    music.enabled = false;
    Open();

    win->ShowOptions();
    ASSERT_EQ(windows.Top(), win->options);
    EXPECT_TRUE(win->IsPaused());
    EXPECT_TRUE(win->pauseText->IsVisible());
    // Music off shows the slider at its left end; dragging it up is heard at once.
    EXPECT_EQ(win->options->musicSlider->Value(), 0);
    win->options->musicSlider->SetValue(100);
    Tick();
    EXPECT_EQ(music.volume, 100);
    EXPECT_TRUE(music.enabled);

    win->options->OnKeyDown(SDLK_ESCAPE, 0);  // Cancel
    EXPECT_EQ(windows.Top(), win);
    EXPECT_FALSE(win->IsPaused());
    EXPECT_EQ(music.volume, 64);
    EXPECT_FALSE(music.enabled);
    EXPECT_EQ(Globals.MusicVolume, 64);
    EXPECT_FALSE(Globals.MusicOn);
}

// OK makes the window's values the settings and applies them.
TEST_F(GMainWindowTest, OptionsOkStoresAndAppliesTheValues)
{
    struct Case {
        int sound, music;
        bool toggleFullScreen, toggleTips;
        int soundVolume;  // expected settings
        bool soundOn;
        int musicVolume;
        bool musicOn;
        int videoModeCalls;
    };
    const Case cases[] = {
        {9, 100, true, true, 0, false, 100, true, 1},  // 9 is still off
        {80, 5, false, false, 80, true, 0, false, 0},  // sound back on at its new volume
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << " music " << c.music);
        Globals.SoundOn = !c.soundOn;
        Globals.SoundVolume = 40;
        Globals.FullScreen = true;
        display.fullScreen = true;
        Globals.ShowTips = true;
        sound.settings.clear();
        display.switches = 0;
        Open();

        win->ShowOptions();
        ASSERT_EQ(windows.Top(), win->options);
        win->options->soundSlider->SetValue(c.sound);
        win->options->musicSlider->SetValue(c.music);
        if (c.toggleFullScreen)
            win->options->fullScreenBox->Toggle();
        if (c.toggleTips)
            win->options->tipsBox->Toggle();
        win->options->OnKeyDown(SDLK_RETURN, 0);  // OK, before any tick previewed the music

        EXPECT_EQ(windows.Top(), win);
        EXPECT_EQ(Globals.SoundVolume, c.soundVolume);
        EXPECT_EQ(Globals.SoundOn, c.soundOn);
        EXPECT_EQ(Globals.MusicVolume, c.musicVolume);
        EXPECT_EQ(Globals.MusicOn, c.musicOn);
        EXPECT_EQ(Globals.FullScreen, !c.toggleFullScreen);
        EXPECT_EQ(Globals.ShowTips, !c.toggleTips);
        EXPECT_EQ(display.switches, c.videoModeCalls);
        EXPECT_EQ(display.fullScreen, !c.toggleFullScreen);
        // The sound is switched before its volume is set.
        EXPECT_EQ(sound.settings, (std::vector<std::string>{c.soundOn ? "on" : "off",
                                                            "volume " + std::to_string(c.soundVolume)}));
        EXPECT_EQ(music.enabled, c.musicOn);
        EXPECT_EQ(music.volume, c.musicVolume);
        delete win;
        win = nullptr;
    }
}

// "Start new game?": Yes starts over (ending a demonstration), No changes nothing.
TEST_F(GMainWindowTest, NewGameQuestion)
{
    struct Case {
        bool demo;
        int key;
        bool newGame;
    };
    const Case cases[] = {{false, 13, true}, {false, 27, false}, {true, 13, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "demo " << c.demo << " key " << c.key);
        Open();
        if (c.demo) {
            win->game->StartDemo();
            Tick();  // the demonstration starts its level without a map
        } else {
            Tick();  // the level map comes up
            ASSERT_EQ(windows.Top(), win->map);
            win->map->OnKeyDown(SDLK_RETURN, 0);
        }
        ASSERT_EQ(windows.Top(), win);
        const GameState before = win->game->State();
        ASSERT_NE(before, GameState::NEW_GAME);

        win->AskNewGame();
        ASSERT_EQ(windows.Top(), win->message);
        EXPECT_TRUE(win->IsPaused());
        EXPECT_EQ(win->message->text, "Start new game?");
        win->message->OnKeyDown(c.key, 0);
        EXPECT_EQ(windows.Top(), win);
        EXPECT_FALSE(win->IsPaused());
        EXPECT_EQ(win->game->State(), c.newGame ? GameState::NEW_GAME : before);
        EXPECT_FALSE(win->game->IsDemo());
        delete win;
        win = nullptr;
    }
}

// The demonstration starts only once the game is ready, after saving it.
TEST_F(GMainWindowTest, DemoRequestWaitsForTheGame)
{
    Open();
    win->RequestDemo();
    EXPECT_TRUE(win->demoRequested);
    EXPECT_TRUE(win->game->IsExiting());
    ASSERT_FALSE(win->game->IsReadyToClose());
    int ms = 0;
    for (; ms < 120000 && !win->game->IsDemo(); ms += 20) {
        const bool ready = win->game->IsReadyToClose();
        Tick();
        if (!ready) {
            EXPECT_FALSE(win->game->IsDemo()) << ms;
        }
    }
    ASSERT_TRUE(win->game->IsDemo()) << "no demonstration after " << ms << " ms";
    EXPECT_FALSE(win->demoRequested);
    EXPECT_TRUE(FileExists(PlayerSaveFile()));
    EXPECT_EQ(windows.Top(), win);
}

TEST_F(GMainWindowTest, QuitDuringTheDemonstrationClosesOnTheNextTick)
{
    Open();
    win->game->StartDemo();
    Tick();
    win->Quit(-1);
    EXPECT_TRUE(win->quitRequested);
    Tick();
    EXPECT_EQ(win->game, nullptr);
    EXPECT_EQ(windows.Top(), nullptr);
    EXPECT_FALSE(FileExists(PlayerSaveFile()));  // a demonstration is never saved
}

TEST_F(GMainWindowTest, QuitWaitsForTheGameThenSavesAndCloses)
{
    Open();
    win->Quit(-1);
    EXPECT_TRUE(win->game->IsExiting());
    Tick();
    int ms = 20;
    for (; ms < 120000 && windows.Top() != nullptr; ms += 20) {
        ASSERT_NE(win->game, nullptr);
        Tick();
    }
    EXPECT_EQ(windows.Top(), nullptr) << ms;
    EXPECT_EQ(win->game, nullptr);
    EXPECT_TRUE(FileExists(PlayerSaveFile()));
}

// Also with a child window open over another child (the map over the help
// page names the help page as its parent).
TEST_F(GMainWindowTest, DestructionSavesTheGame)
{
    Open();
    win->ShowHelp();
    win->ShowLevelMap(0);
    ASSERT_EQ(windows.Top(), win->map);
    ASSERT_EQ(win->map->Parent(), win->help);
    ASSERT_FALSE(FileExists(PlayerSaveFile()));
    delete win;
    win = nullptr;
    EXPECT_TRUE(FileExists(PlayerSaveFile()));
    EXPECT_EQ(windows.Top(), nullptr);
}

// Closed without the quit handshake (Alt+F4) on the won end screen of the
// third level: the save is the start of the fourth, not a finished game
// that would send the next start back to the first level.
TEST_F(GMainWindowTest, DestructionOnTheWonScreenSavesTheNextLevel)
{
    Open();
    Tick();
    ASSERT_EQ(windows.Top(), win->map);
    win->map->OnKeyDown(SDLK_RETURN, 0);
    for (int ms = 0; ms < 60000 && win->game->State() != GameState::PLAYER_TURN; ms += 20) {
        Tick();
    }
    ASSERT_EQ(win->game->State(), GameState::PLAYER_TURN);
    delete win;
    win = nullptr;

    // The saved game becomes the won end screen of level index 2.
    SaveReader reader;
    ASSERT_TRUE(reader.Open(PlayerSaveFile()));
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(PlayerSaveFile()));
    for (const auto& e : reader.Entries()) {
        std::string v = e.first == "Game.iGameState" ? std::to_string(StateNumber(GameState::END_LEVEL_GOOD))
                        : e.first == "Game.CurrentRound" ? "2"
                                                         : e.second;
        writer.Put("", e.first, v);
    }
    ASSERT_TRUE(writer.Commit());

    Open();
    ASSERT_EQ(windows.Top(), win->map);
    win->map->OnKeyDown(SDLK_RETURN, 0);
    ASSERT_EQ(win->game->State(), GameState::END_LEVEL_GOOD);
    delete win;
    win = nullptr;

    Open();
    EXPECT_EQ(win->game->Level(), 3);
    EXPECT_EQ(win->game->State(), GameState::WINDOW_OPEN);
    EXPECT_EQ(win->game->ReturnState(), GameState::PLAYER_TURN);
    EXPECT_EQ(windows.Top(), win->map);
}

// Each button's action, from a fresh window.
TEST_F(GMainWindowTest, ButtonActions)
{
    for (int i = 0; i < GMainWindow::kButtonCount; ++i) {
        SCOPED_TRACE(i);
        link.opened = 0;
        Open();
        Click(win->buttons[i]);
        const bool siteButton = i == GMainWindow::kLogo || i == GMainWindow::kSiteLink;
        EXPECT_EQ(link.opened, siteButton ? 1 : 0);
        // The site's note shows while the browser comes up.
        const bool noteShown = win->siteNote != nullptr && win->siteNote->IsVisible();
        EXPECT_EQ(noteShown, siteButton);
        LEngine* opened = i == GMainWindow::kNewGame   ? static_cast<LEngine*>(win->message)
                          : i == GMainWindow::kOptions ? static_cast<LEngine*>(win->options)
                          : i == GMainWindow::kHelp    ? static_cast<LEngine*>(win->help)
                          : i == GMainWindow::kPlayers ? static_cast<LEngine*>(win->players)
                                                       : static_cast<LEngine*>(win);
        EXPECT_EQ(windows.Top(), opened);
        // The Players window puts the game away instead of pausing it.
        EXPECT_EQ(win->IsPaused(), opened != win && i != GMainWindow::kPlayers);
        EXPECT_EQ(win->game == nullptr, i == GMainWindow::kPlayers);
        EXPECT_EQ(win->demoRequested, i == GMainWindow::kDemo);
        EXPECT_EQ(win->quitRequested, i == GMainWindow::kQuit);
        delete win;  // also with a child still open
        win = nullptr;
        EXPECT_EQ(windows.Top(), nullptr);
    }
}

}  // namespace

// The note over the site button stays up for kSiteNoteMs, then goes.
TEST_F(GMainWindowTest, SiteNoteShowsForAMoment)
{
    Open();
    Click(win->buttons[GMainWindow::kSiteLink]);
    ASSERT_NE(win->siteNote, nullptr);
    EXPECT_TRUE(win->siteNote->IsVisible());
    EXPECT_EQ(int(win->siteNote->X()), kSiteNoteX);
    EXPECT_EQ(link.opened, 1);
    win->OnTimer(kSiteNoteMs - 20, 20);
    EXPECT_TRUE(win->siteNote->IsVisible());
    win->OnTimer(20, 20);
    EXPECT_FALSE(win->siteNote->IsVisible());
}

// Tab walks the seven buttons top to bottom with a ring around the focused
// one, past the logo (a picture that opens the site too, not a Tab stop);
// Enter presses it. The arrows give the keyboard to the field, Tab
// takes it back; a key while paused only ends the pause.
TEST_F(GMainWindowTest, TabAndEnterWorkTheButtons)
{
    Open();
    // Top to bottom: new game, options, demonstration, help, players, quit,
    // site link, then round to new game.
    const GMainWindow::ButtonIndex order[] = {
        GMainWindow::kNewGame, GMainWindow::kOptions, GMainWindow::kDemo,     GMainWindow::kHelp,
        GMainWindow::kPlayers, GMainWindow::kQuit,    GMainWindow::kSiteLink, GMainWindow::kNewGame};
    for (GMainWindow::ButtonIndex b : order) {
        win->OnKeyDown(SDLK_TAB, 0);
        ASSERT_EQ(win->Focus().Focused(), win->buttons[b]) << b;
        const LClip* ring = win->Focus().Ring().Clip();
        ASSERT_TRUE(win->Focus().Ring().Shown());
        EXPECT_EQ(int(ring->X()), int(win->buttons[b]->X()) - FocusRing::kMargin) << b;
        EXPECT_EQ(ring->PicH(), win->buttons[b]->PicH() + 2 * FocusRing::kMargin) << b;
    }
    win->OnKeyDown(SDLK_TAB, KMOD_LSHIFT);
    win->OnKeyDown(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(win->Focus().Focused(), win->buttons[GMainWindow::kQuit]);

    // Space pauses, and Tab while paused only ends the pause.
    win->OnKeyDown(SDLK_SPACE, 0);
    ASSERT_TRUE(win->IsPaused());
    win->OnKeyDown(SDLK_TAB, 0);
    EXPECT_FALSE(win->IsPaused());
    EXPECT_EQ(win->Focus().Focused(), win->buttons[GMainWindow::kQuit]);

    // Enter on the options button opens the options, as a click does.
    for (int i = 0; i < 4; ++i)
        win->OnKeyDown(SDLK_TAB, KMOD_LSHIFT);
    ASSERT_EQ(win->Focus().Focused(), win->buttons[GMainWindow::kOptions]);
    const size_t sounds = sound.played.size();
    win->OnKeyDown(SDLK_RETURN, 0);
    EXPECT_EQ(windows.Top(), win->options);
    EXPECT_TRUE(win->IsPaused());
    EXPECT_EQ(sound.played.size(), sounds + 1);  // the button's click
    win->options->OnKeyDown(SDLK_ESCAPE, 0);
    ASSERT_EQ(windows.Top(), win);

    // In the player's turn an arrow gives the keyboard to the field.
    win->game->SetState(GameState::NEW_GAME);
    for (int t = 0; t < 3000 && win->game->State() != GameState::PLAYER_TURN; ++t) {
        if (windows.Top() != win)
            windows.Top()->OnKeyDown(SDLK_RETURN, 0);  // the level map
        Tick();
    }
    ASSERT_EQ(win->game->State(), GameState::PLAYER_TURN);
    win->OnKeyDown(SDLK_TAB, 0);
    ASSERT_NE(win->Focus().Focused(), nullptr);
    win->OnKeyDown(SDLK_RIGHT, 0);
    EXPECT_EQ(win->Focus().Focused(), nullptr);
    EXPECT_FALSE(win->Focus().Ring().Shown());
    EXPECT_TRUE(win->game->Focus().Shown());
    win->OnKeyDown(SDLK_TAB, 0);
    EXPECT_FALSE(win->game->Focus().Shown());
    EXPECT_FALSE(win->game->KeyRing().Shown());
    // The pointer moving hides the buttons' focus.
    win->OnMouseMove(300, 300);
    win->OnMouseMove(301, 300);
    EXPECT_EQ(win->Focus().Focused(), nullptr);
}

// F4 switched the mode after the settings were read: the options show the
// mode on the screen, and OK without a change switches nothing.
TEST_F(GMainWindowTest, TheOptionsShowTheModeOnTheScreen)
{
    Globals.FullScreen = true;
    display.fullScreen = false;
    display.switches = 0;
    Open();
    win->ShowOptions();
    ASSERT_EQ(windows.Top(), win->options);
    EXPECT_FALSE(win->options->fullScreenBox->ticked);
    win->options->OnKeyDown(SDLK_RETURN, 0);
    EXPECT_EQ(windows.Top(), win);
    EXPECT_FALSE(Globals.FullScreen);
    EXPECT_EQ(display.switches, 0);
}

// The options window by keys: Tab from the music slider down to Cancel;
// Left and Right move a focused slider one step; Enter toggles a focused
// box and presses a focused button; without a focus Enter is still OK.
TEST_F(GMainWindowTest, OptionsByKeys)
{
    Globals.MusicVolume = 64;
    Globals.MusicOn = true;
    Globals.ShowTips = true;
    Globals.FullScreen = false;
    Open();
    win->ShowOptions();
    GWndOptions* o = win->options;
    ASSERT_EQ(windows.Top(), o);
    const LClipControl* order[] = {o->musicSlider->handle.get(),
                                   o->soundSlider->handle.get(),
                                   o->fullScreenBox,
                                   o->tipsBox,
                                   o->scalingButton,
                                   o->languageButton,
                                   o->okButton,
                                   o->cancelButton};
    for (const LClipControl* c : order) {
        o->OnKeyDown(SDLK_TAB, 0);
        EXPECT_EQ(o->Focus().Focused(), c);
    }
    o->OnKeyDown(SDLK_TAB, 0);  // round to the music slider
    ASSERT_EQ(o->Focus().Focused(), o->musicSlider->handle.get());
    o->OnKeyDown(SDLK_RIGHT, 0);
    EXPECT_EQ(o->musicSlider->Value(), 64 + kVolumeKeyStep);
    o->OnKeyDown(SDLK_LEFT, 0);
    o->OnKeyDown(SDLK_LEFT, 0);
    EXPECT_EQ(o->musicSlider->Value(), 64 - kVolumeKeyStep);
    EXPECT_EQ(int(o->Focus().Ring().Clip()->X()), o->musicSlider->HandleLeft() - FocusRing::kMargin);
    Tick();
    EXPECT_EQ(music.volume, 64 - kVolumeKeyStep);  // previewed as a drag is
    for (int i = 0; i < 40; ++i)
        o->OnKeyDown(SDLK_LEFT, 0);
    EXPECT_EQ(o->musicSlider->Value(), 0);  // stops at the end
    const int sound0 = o->soundSlider->Value();

    o->OnKeyDown(SDLK_TAB, 0);
    o->OnKeyDown(SDLK_TAB, 0);
    o->OnKeyDown(SDLK_TAB, 0);
    ASSERT_EQ(o->Focus().Focused(), o->tipsBox);
    o->OnKeyDown(SDLK_LEFT, 0);  // not a slider: nothing
    EXPECT_EQ(o->soundSlider->Value(), sound0);
    o->OnKeyDown(SDLK_RETURN, 0);
    EXPECT_EQ(windows.Top(), o);  // the box toggled, the window stays
    EXPECT_FALSE(o->tipsBox->ticked);

    o->OnKeyDown(SDLK_TAB, 0);
    ASSERT_EQ(o->Focus().Focused(), o->scalingButton);
    o->OnKeyDown(SDLK_RIGHT, 0);  // sharp pixels, the window stays
    EXPECT_EQ(o->scalingButton->Value(), 1);
    o->OnKeyDown(SDLK_TAB, 0);
    ASSERT_EQ(o->Focus().Focused(), o->languageButton);
    o->OnKeyDown(SDLK_RETURN, 0);  // the next language, the window stays
    EXPECT_EQ(windows.Top(), o);
    EXPECT_EQ(o->languageButton->Value(), 1);
    o->OnKeyDown(SDLK_TAB, 0);
    o->OnKeyDown(SDLK_TAB, 0);
    ASSERT_EQ(o->Focus().Focused(), o->cancelButton);
    o->OnKeyDown(SDLK_RETURN, 0);  // Cancel: nothing is kept
    EXPECT_EQ(windows.Top(), win);
    EXPECT_TRUE(Globals.ShowTips);
    EXPECT_EQ(Globals.MusicVolume, 64);
    EXPECT_EQ(Globals.Language, "");
    EXPECT_FALSE(Globals.SharpPixels);

    // Opened again with the pointer moved: no focus, Enter is OK.
    win->ShowOptions();
    o->OnMouseMove(10, 10);
    o->OnKeyDown(SDLK_TAB, 0);
    o->OnKeyDown(SDLK_TAB, 0);
    o->OnKeyDown(SDLK_TAB, 0);
    o->OnKeyDown(SDLK_RETURN, 0);  // the full-screen box
    o->OnMouseMove(12, 10);
    EXPECT_EQ(o->Focus().Focused(), nullptr);
    o->OnKeyDown(SDLK_RETURN, 0);
    EXPECT_EQ(windows.Top(), win);
    EXPECT_TRUE(Globals.FullScreen);
}

// The help page, the level map and the question by keys.
TEST_F(GMainWindowTest, ChildWindowsByKeys)
{
    Globals.DontShowBeginHelp = false;
    Open();
    ASSERT_EQ(windows.Top(), win->help);
    // Box first (it stands higher), then OK.
    win->help->OnKeyDown(SDLK_TAB, 0);
    ASSERT_EQ(win->help->Focus().Focused(), win->help->dontShowBox);
    win->help->OnKeyDown(SDLK_RETURN, 0);
    EXPECT_EQ(windows.Top(), win->help);
    EXPECT_TRUE(win->help->dontShowBox->ticked);
    win->help->OnKeyDown(SDLK_TAB, 0);
    ASSERT_EQ(win->help->Focus().Focused(), win->help->okButton);
    win->help->OnKeyDown(SDLK_RETURN, 0);
    EXPECT_EQ(windows.Top(), win);
    EXPECT_TRUE(Globals.DontShowBeginHelp);

    Tick();  // the level map comes up
    ASSERT_EQ(windows.Top(), win->map);
    win->map->OnKeyDown(SDLK_TAB, 0);
    EXPECT_NE(win->map->Focus().Focused(), nullptr);
    win->map->OnKeyDown(SDLK_KP_ENTER, 0);
    EXPECT_EQ(windows.Top(), win);

    win->AskNewGame();
    ASSERT_EQ(windows.Top(), win->message);
    win->message->OnKeyDown(SDLK_TAB, KMOD_LSHIFT);  // from the right: No
    ASSERT_EQ(win->message->Focus().Focused(), win->message->noButton);
    const GameState state = win->game->State();
    win->message->OnKeyDown(SDLK_RETURN, 0);
    EXPECT_EQ(windows.Top(), win);
    EXPECT_EQ(win->game->State(), state);  // No: the game goes on
}

namespace {

std::vector<unsigned char> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two players on one machine play in turn, each with a game, map progress
// and records of their own: the Players window switches by keyboard alone,
// and the first player's file is never touched while the second plays.
TEST_F(GMainWindowTest, TwoPlayersTakeTurnsWithTheirOwnGames)
{
    Open();
    Tick();
    win->map->OnKeyDown(SDLK_RETURN, 0);
    for (int ms = 0; ms < 60000 && win->game->State() != GameState::PLAYER_TURN; ms += 20)
        Tick();
    ASSERT_EQ(win->game->State(), GameState::PLAYER_TURN);
    delete win;
    win = nullptr;
    const std::string first = PlayerSaveFile();
    {
        // The records travel in the player's own saved game.
        SaveReader reader;
        ASSERT_TRUE(reader.Open(first));
        std::string name;
        long games = 0;
        EXPECT_TRUE(reader.Get("Player.", "Name", name));
        EXPECT_EQ("MainWindowTest", name);
        EXPECT_TRUE(reader.Get("Stats.", "Games", games));
        EXPECT_EQ(1, games) << "the new game counted once";
    }
    const std::vector<unsigned char> firstBytes = FileBytes(first);

    Open();
    Tick();
    win->map->OnKeyDown(SDLK_RETURN, 0);
    win->OnKeyDown(SDLK_F2, 0);
    ASSERT_EQ(windows.Top(), win->players);
    EXPECT_EQ(win->game, nullptr) << "the game was saved and put away";
    win->players->OnKeyDown(SDLK_INSERT, 0);
    win->players->OnTextInput("Zoë/2");
    win->players->OnKeyDown(SDLK_RETURN, 0);  // the name
    win->players->OnKeyDown(SDLK_RETURN, 0);  // play as Zoë/2
    for (int ms = 0; ms < 2000 && windows.Top() == win; ms += 20)
        Tick();
    ASSERT_EQ(windows.Top(), win->map) << "the new player's map";
    EXPECT_EQ("Zoë/2", Globals.PlayerName);
    ASSERT_NE(win->game, nullptr);
    EXPECT_EQ(0, win->game->Level());
    EXPECT_EQ("Zoë/2", win->stats.identity.name);
    const std::string second = PlayerSaveFile();
    EXPECT_NE(first, second);
    EXPECT_EQ(0u, second.rfind("savep/player-", 0)) << second;
    delete win;
    win = nullptr;
    EXPECT_EQ(firstBytes, FileBytes(first)) << "the first player's file stayed as it was";
    SaveReader reader;
    ASSERT_TRUE(reader.Open(second));
    std::string name;
    EXPECT_TRUE(reader.Get("Player.", "Name", name));
    EXPECT_EQ("Zoë/2", name);
    std::remove(second.c_str());
    std::remove((second + ".bak").c_str());
    Globals.PlayerName = "MainWindowTest";
}

}  // namespace
