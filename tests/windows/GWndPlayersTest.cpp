#include "windows/GWndPlayers.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TestKit.h"
#include "WindowTestSupport.h"
#include "engine/BitmapFont.h"
#include "content/ClipId.h"
#include "engine/FontCharsets.h"
#include "windows/Globals.h"
#include "windows/WindowConstants.h"

namespace fs = std::filesystem;

namespace {

class GWndPlayersTest : public windowtest::ClipTableFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ClipTableFixture::SetUp());
        folder = scratch.File("savep");
        ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
        Globals = GlobalSettings();
        font = std::make_unique<BitmapFont>(kClipWindowFont, kFontCharsetTips);
        window = std::make_unique<GWndPlayers>(nullptr, font.get(), 800, 600, folder);
    }
    void TearDown() override
    {
        window.reset();
        font.reset();
        Globals = GlobalSettings();
        ClipTableFixture::TearDown();
    }

    // Types text and Enter as a player would.
    void Type(const std::string& text)
    {
        window->OnTextInput(text.c_str());
        window->OnKeyDown(SDLK_RETURN, 0);
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const PlayerEntry& p : window->Registry().Players())
            names.push_back(p.name);
        return names;
    }

    testkit::ScratchDir scratch;
    std::string folder;
    std::unique_ptr<BitmapFont> font;
    std::unique_ptr<GWndPlayers> window;
};

TEST_F(GWndPlayersTest, AddAPlayerByKeyboardAndPlayAsThem)
{
    window->Open(windows);
    // The current player is listed even before a saved game exists.
    EXPECT_EQ(std::vector<std::string>({"Manager"}), Names());
    EXPECT_EQ(windows.Top(), window.get());

    window->OnKeyDown(SDLK_INSERT, 0);
    ASSERT_EQ(GWndPlayers::kTyping, window->CurrentMode());
    Type("Jörg");
    EXPECT_EQ(GWndPlayers::kList, window->CurrentMode());
    EXPECT_EQ(std::vector<std::string>({"Jörg", "Manager"}), Names());
    EXPECT_EQ(0, window->Selected()) << "the new player is chosen";

    window->OnKeyDown(SDLK_RETURN, 0);
    EXPECT_EQ("Jörg", Globals.PlayerName);
    EXPECT_EQ(root->lastChild, window.get());
    EXPECT_EQ(kResultOk, root->lastResult);
}

TEST_F(GWndPlayersTest, RefusedNamesSayWhyAndStayToBeMended)
{
    window->Open(windows);
    window->StartAdding();
    window->OnKeyDown(SDLK_RETURN, 0);
    EXPECT_EQ(GWndPlayers::kTyping, window->CurrentMode());
    EXPECT_EQ("Please type a name.", window->Message());

    Type("Manager");
    EXPECT_EQ(GWndPlayers::kTyping, window->CurrentMode());
    EXPECT_EQ("Another player has that name.", window->Message());
    // Backspace takes whole characters away, so a name can be mended.
    for (int i = 0; i < 3; ++i)
        window->OnKeyDown(SDLK_BACKSPACE, 0);
    Type("ía");
    EXPECT_EQ(GWndPlayers::kList, window->CurrentMode());
    EXPECT_NE(nullptr, window->Registry().Find("Manaía"));

    // Typing stops at the longest name, and says so.
    window->StartAdding();
    window->OnTextInput(std::string(PlayerRegistry::kMaxNameChars, 'x').c_str());
    window->OnTextInput("y");
    EXPECT_EQ("That name is too long.", window->Message());
    EXPECT_EQ(static_cast<size_t>(PlayerRegistry::kMaxNameChars), window->Typed().size());
    window->OnKeyDown(SDLK_ESCAPE, 0);
    EXPECT_EQ(GWndPlayers::kList, window->CurrentMode());
    EXPECT_EQ(2u, Names().size());
}

TEST_F(GWndPlayersTest, APadTypesANameOnTheOnScreenKeyboard)
{
    window->Open(windows);
    window->StartAdding();
    EXPECT_EQ(nullptr, window->Keyboard()) << "a keyboard player needs none";
    // The first direction brings the keyboard up on A; Enter presses a key.
    window->OnKeyDown(SDLK_DOWN, 0);
    ASSERT_NE(nullptr, window->Keyboard());
    window->OnKeyDown(SDLK_RETURN, 0);  // A
    window->OnKeyDown(SDLK_RIGHT, 0);
    window->OnKeyDown(SDLK_RETURN, 0);  // B
    window->OnKeyDown(SDLK_LEFT, 0);
    window->OnKeyDown(SDLK_LEFT, 0);    // round to J at the row's end
    window->OnKeyDown(SDLK_RETURN, 0);  // J
    EXPECT_EQ("ABJ", window->Typed());
    // Up from the first row comes round to the last: Aa, Space, -, Delete, OK.
    window->OnKeyDown(SDLK_RIGHT, 0);  // round to A
    window->OnKeyDown(SDLK_UP, 0);
    EXPECT_EQ(window->Keyboard()->Row(), 4) << "26 letters, the digits, the special keys";
    window->OnKeyDown(SDLK_RETURN, 0);  // Aa: small letters from now on
    EXPECT_FALSE(window->Keyboard()->Upper());
    window->OnKeyDown(SDLK_DOWN, 0);  // round to the first row, "a"
    window->OnKeyDown(SDLK_RETURN, 0);
    EXPECT_EQ("ABJa", window->Typed());
    window->OnKeyDown(SDLK_UP, 0);
    window->OnKeyDown(SDLK_RIGHT, 0);
    window->OnKeyDown(SDLK_RIGHT, 0);
    window->OnKeyDown(SDLK_RIGHT, 0);
    window->OnKeyDown(SDLK_RETURN, 0);  // Delete
    window->OnKeyDown(SDLK_RIGHT, 0);
    window->OnKeyDown(SDLK_RETURN, 0);  // OK
    EXPECT_EQ(GWndPlayers::kList, window->CurrentMode());
    EXPECT_NE(nullptr, window->Registry().Find("ABJ"));
}

TEST_F(GWndPlayersTest, RenameAndDeleteTheCurrentPlayer)
{
    Globals.PlayerName = "Ann";
    window->Open(windows);
    window->StartAdding();
    Type("Ben");
    ASSERT_EQ(std::vector<std::string>({"Ben", "Ann"}), Names());

    // F2 on Ann: the current player's new name becomes the current one.
    window->Select(1);
    window->OnKeyDown(SDLK_F2, 0);
    ASSERT_EQ("Ann", window->Typed());
    window->OnKeyDown(SDLK_BACKSPACE, 0);
    window->OnKeyDown(SDLK_BACKSPACE, 0);
    window->OnKeyDown(SDLK_BACKSPACE, 0);
    Type("../Аня");
    EXPECT_EQ("../Аня", Globals.PlayerName);
    EXPECT_EQ(std::vector<std::string>({"Ben", "../Аня"}), Names());

    // Delete asks first; No keeps the player.
    window->OnKeyDown(SDLK_DELETE, 0);
    ASSERT_EQ(GWndPlayers::kAsking, window->CurrentMode());
    window->OnKeyDown(SDLK_ESCAPE, 0);
    EXPECT_EQ(2u, Names().size());
    EXPECT_EQ(windows.Top(), window.get()) << "Escape answered the question, the window stays";

    window->OnKeyDown(SDLK_DELETE, 0);
    window->OnKeyDown(SDLK_RETURN, 0);
    EXPECT_EQ(std::vector<std::string>({"Ben"}), Names());
    EXPECT_EQ("Ben", Globals.PlayerName) << "the next player is current";
    // Nothing but Ben's file is left, and nothing outside the folder.
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(scratch.Path()))
        files.push_back(fs::relative(e.path(), scratch.Path()).string());
    EXPECT_EQ(std::vector<std::string>({"savep", "savep/Ben.sav"}), files);

    // The last player can go too: the default player comes back.
    window->OnKeyDown(SDLK_DELETE, 0);
    window->OnKeyDown(SDLK_RETURN, 0);
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ("Manager", Globals.PlayerName);
    window->OnKeyDown(SDLK_ESCAPE, 0);
    EXPECT_EQ(kResultCancel, root->lastResult);
}

}  // namespace

namespace {

// A letter the window font lacks shows as "?", never as nothing; the
// languages' letters stay.
TEST_F(GWndPlayersTest, NamesShowEveryCharacter)
{
    EXPECT_EQ("Sam ?", GWndPlayers::ShownName(*font, "Sam \xF0\x9F\x8C\xA7"));
    EXPECT_EQ("Мария Jörg", GWndPlayers::ShownName(*font, "Мария Jörg"));
    EXPECT_EQ("a?b", GWndPlayers::ShownName(*font, "a\tb"));
}

}  // namespace
