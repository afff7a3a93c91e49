/*
 * Tests for the help window: its layout, the version text printed into its background, how each
 * way of closing it affects Globals.DontShowBeginHelp, and clicks on its box. The tests drive the
 * window directly through key and mouse handlers, then read the outcome from the window stack, the
 * root window's last result and Globals. Because Globals outlives a single test, the fixture saves
 * the two settings used here and puts them back afterwards.
 */
#include "windows/GWndHelp.h"

#include <gtest/gtest.h>

#include <string>

#include "windows/Globals.h"
#include "WindowTestSupport.h"

namespace {

class GWndHelpTest : public windowtest::ClipTableFixture {
protected:
    void SetUp() override
    {
        // Saved before anything can fail: TearDown runs even after a fatal failure in SetUp and
        // writes these values back.
        savedVersion = Globals.Version;
        savedDontShow = Globals.DontShowBeginHelp;
        // A fatal failure in the base SetUp only returns from that function; the macro stops here
        // too, leaving help null, which TearDown can still delete.
        ASSERT_NO_FATAL_FAILURE(ClipTableFixture::SetUp());
        help = new GWndHelp(nullptr, 0, 0, 800, 600);
    }
    void TearDown() override
    {
        delete help;
        ClipTableFixture::TearDown();
        Globals.Version = savedVersion;
        Globals.DontShowBeginHelp = savedDontShow;
    }

    std::string savedVersion;
    bool savedDontShow = false;
    GWndHelp* help = nullptr;
};

TEST_F(GWndHelpTest, BuildsButtonAndBoxAndSyncsTheSetting)
{
    ASSERT_NE(help->okButton, nullptr);
    ASSERT_NE(help->dontShowBox, nullptr);
    EXPECT_DOUBLE_EQ(help->okButton->X(), 714);
    EXPECT_DOUBLE_EQ(help->okButton->Y(), 556);
    EXPECT_DOUBLE_EQ(help->dontShowBox->X(), 6);
    EXPECT_DOUBLE_EQ(help->dontShowBox->Y(), 543);
    EXPECT_EQ(help->okButton->clickSound, 4);
    EXPECT_EQ(help->dontShowBox->clickSound, 4);

    bool value = true;
    // With true the value goes into the box, with false the box goes into the value. The box is
    // still ticked from the first call, so the second turns false into true.
    help->SyncDontShow(value, true);
    EXPECT_TRUE(help->dontShowBox->ticked);
    value = false;
    help->SyncDontShow(value, false);
    EXPECT_TRUE(value);
}

// The version is printed into the page's background at the bottom.
TEST_F(GWndHelpTest, PrintsTheVersion)
{
    Globals.Version = "1.0";
    EXPECT_EQ(GWndHelp::VersionText(), "V. 1.0");

    // Band of the page where the text goes, compared between two versions.
    auto band = [&](const std::string& version) {
        Globals.Version = version;
        help->Attach(windows);
        EXPECT_EQ(windows.Top(), help);
        SDL_Surface* bg = help->Background();
        std::string pixels;
        if (bg != nullptr) {
            SDL_LockSurface(bg);
            for (int row = GWndHelp::kVersionY; row < GWndHelp::kVersionY + 10 && row < bg->h; ++row) {
                const char* line = static_cast<const char*>(bg->pixels) + row * bg->pitch;
                // Rows are found by pitch but only the visible width is copied, so padding bytes
                // cannot make two equal bands differ.
                pixels.append(line, static_cast<size_t>(bg->w * bg->format->BytesPerPixel));
            }
            SDL_UnlockSurface(bg);
        }
        // Closing here lets the next call attach the window afresh.
        help->OnKeyDown(SDLK_ESCAPE, 0);
        EXPECT_EQ(windows.Top(), root);
        return pixels;
    };
    const std::string a = band("1.0");
    const std::string b = band("7.77.777");
    const std::string again = band("1.0");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(a, again);  // the page is rebuilt, not drawn over, at each opening
}

// Enter and keypad Enter store the box and close with -1, OK stores and
// closes with 0, Escape closes with -2 and leaves the setting alone.
TEST_F(GWndHelpTest, ClosingStoresTheBoxExceptOnEscape)
{
    struct Case {
        int key;  // 0: click OK
        int result;
        bool stores;
    };
    const Case cases[] = {{13, -1, true}, {SDLK_KP_ENTER, -1, true}, {0, 0, true}, {27, -2, false}};
    for (const Case& c : cases) {
        // Reset each round, or the true stored by an earlier case would still be there when Escape
        // is checked.
        Globals.DontShowBeginHelp = false;
        help->Attach(windows);
        help->dontShowBox->SetTicked(true);
        if (c.key != 0) {
            help->OnKeyDown(c.key, 0);
        } else {
            // Six pixels right of and four below the button's corner at (714, 556).
            EXPECT_EQ(help->OnLeftDown(720, 560), help->okButton);
            EXPECT_EQ(help->OnLeftUp(720, 560), help->okButton);
        }
        EXPECT_EQ(windows.Top(), root) << c.key;
        EXPECT_EQ(root->lastChild, help);
        EXPECT_EQ(root->lastResult, c.result) << c.key;
        EXPECT_EQ(Globals.DontShowBeginHelp, c.stores) << c.key;
    }
}

TEST_F(GWndHelpTest, ClickingTheBoxTogglesIt)
{
    help->Attach(windows);
    // Four pixels inside the box's corner at (6, 543), both ways.
    const int bx = 10;
    const int by = 547;
    EXPECT_FALSE(help->dontShowBox->ticked);
    help->OnLeftDown(bx, by);
    help->OnLeftUp(bx, by);
    EXPECT_TRUE(help->dontShowBox->ticked);
    EXPECT_EQ(windows.Top(), help);
    EXPECT_FALSE(Globals.DontShowBeginHelp);  // only closing stores it
    help->OnLeftDown(bx, by);
    help->OnLeftUp(bx, by);
    EXPECT_FALSE(help->dontShowBox->ticked);
}

}  // namespace
