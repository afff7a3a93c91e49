/*
 * Opens the message window with different texts and pictures, then checks which controls it has,
 * how it answers and what it draws. The fixture builds one closed window per test, and each test
 * opens it on the shared window stack, where the recording root notes the child that closed and
 * its result. Drawing is checked by copying the background's pixels once with an empty text and
 * again with a real one. The box around the differing pixels is then where the text landed, so the
 * empty copy has to come first and use the same pictures.
 */
#include "content/ClipId.h"
#include "windows/GWndMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "OptionsTestSupport.h"
#include "windows/WindowConstants.h"

namespace {

// The box of pixels that differ between two copies of the background, in
// the rows [top, bottom).
struct Box {
    // The minimums start huge and the maximums at -1, so the first differing pixel sets all four
    // sides: one at (5, 90) gives left = right = 5 and top = bottom = 90.
    int left = 1 << 30;
    int right = -1;  // inclusive
    int top = 1 << 30;
    int bottom = -1;  // inclusive
    bool Empty() const { return right < 0; }
};

// Returns the raw pixel values row by row without the padding of the pitch, so pixel (x, y) is at
// y * width + x.
std::vector<Uint32> Pixels(SDL_Surface* s)
{
    std::vector<Uint32> out;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            // Zeroed first because a format under four bytes fills only part of it, and the
            // leftover bytes would make equal pixels differ.
            Uint32 p = 0;
            std::memcpy(&p, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                        s->format->BytesPerPixel);
            out.push_back(p);
        }
    }
    SDL_UnlockSurface(s);
    return out;
}

// Both copies must be w pixels wide and reach at least to row bottom, as nothing here checks the
// index. The box is in window coordinates, not relative to top.
Box Changed(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int w, int top, int bottom)
{
    Box box;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < w; ++x) {
            if (a[y * w + x] != b[y * w + x]) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

class GWndMessageTest : public optionstest::WindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WindowFixture::SetUp());
        ASSERT_TRUE(font->IsReady());
        message = new GWndMessage(nullptr, font, 400, 250);
    }
    void TearDown() override
    {
        // The window goes before the base class deletes the font it was given.
        delete message;
        WindowFixture::TearDown();
    }

    void OpenNewGame(const char* text, const char* second)
    {
        message->Open(windows, kClipMessageYesNewGame, kClipMessageNoNewGame, kClipMessageHeaderNewGame, text,
                      second);
    }

    GWndMessage* message = nullptr;
};

TEST_F(GWndMessageTest, AsksTheNewGameQuestionAndAnswersYesOrNo)
{
    OpenNewGame(kTextNewGame, nullptr);
    EXPECT_EQ(windows.Top(), message);
    ASSERT_NE(message->yesButton, nullptr);
    ASSERT_NE(message->noButton, nullptr);
    EXPECT_DOUBLE_EQ(message->yesButton->X(), 57);
    EXPECT_DOUBLE_EQ(message->noButton->X(), 269);
    EXPECT_EQ(message->yesButton->clickSound, kWindowClickSound);
    EXPECT_TRUE(message->Asked("Start new game?"));
    EXPECT_FALSE(message->Asked("Quit?"));
    EXPECT_EQ(message->Clips().size(), 3u);  // header, Yes, No

    const struct {
        const char* how;
        int key;  // 0: the button instead
        bool yes;
        int result;
    } answers[] = {
        {"Enter", SDLK_RETURN, false, kResultOk},
        {"keypad Enter", SDLK_KP_ENTER, false, kResultOk},
        {"Escape", SDLK_ESCAPE, false, kResultCancel},
        {"Yes", 0, true, kResultOk},
        {"No", 0, false, kResultCancel},
    };
    for (const auto& a : answers) {
        // An answer closes the window, so each case needs a fresh opening.
        OpenNewGame(kTextNewGame, nullptr);
        // Space is no answer: the window must still be on top before the real one is given.
        message->OnKeyDown(SDLK_SPACE, 0);
        ASSERT_EQ(windows.Top(), message) << a.how;
        if (a.key != 0) {
            message->OnKeyDown(a.key, 0);
        } else {
            // Fetched after the opening, since the buttons of an earlier opening are gone.
            LClipButton* b = a.yes ? message->yesButton : message->noButton;
            const int cx = static_cast<int>(b->X()) + b->PicW() / 2;
            const int cy = static_cast<int>(b->Y()) + b->PicH() / 2;
            message->OnMouseMove(cx, cy);
            message->OnLeftDown(cx, cy);
            message->OnLeftUp(cx, cy);
        }
        EXPECT_EQ(windows.Top(), root) << a.how;
        EXPECT_EQ(root->lastChild, message) << a.how;
        EXPECT_EQ(root->lastResult, a.result) << a.how;
        // The question can still be asked about after closing, when the result is read.
        EXPECT_TRUE(message->Asked(kTextNewGame)) << a.how;
    }
}

// Each opening replaces the pictures and buttons of the last one.
TEST_F(GWndMessageTest, ReopeningWithoutNoLeavesOnlyYes)
{
    OpenNewGame(kTextNewGame, nullptr);
    message->Close(kResultCancel, 0);
    // A zero in place of the No picture leaves that button out.
    message->Open(windows, kClipMessageYesNewGame, 0, kClipMessageHeaderNewGame, "Done", nullptr);
    EXPECT_EQ(message->noButton, nullptr);
    EXPECT_EQ(message->Controls().size(), 1u);
    EXPECT_EQ(message->Clips().size(), 2u);
    EXPECT_TRUE(message->Asked("Done"));
}

// One line is drawn centred at y 105; two lines at 80 and 130, each centred.
TEST_F(GWndMessageTest, DrawsOneOrTwoCentredLines)
{
    const int w = 400;
    const int h = font->Height();
    OpenNewGame("", nullptr);
    const std::vector<Uint32> blank = Pixels(message->Background());

    const struct {
        const char* text;
        const char* second;
        std::vector<int> lineTops;
    } cases[] = {
        {kTextNewGame, nullptr, {GWndMessage::kOneLineY}},
        {"Start new game?", "Your progress goes", {GWndMessage::kFirstLineY, GWndMessage::kSecondLineY}},
    };
    for (const auto& c : cases) {
        OpenNewGame(c.text, c.second);
        const std::vector<Uint32> drawn = Pixels(message->Background());
        // Searches the whole window, so ink above the first line or below the last one fails the
        // two checks that follow.
        const Box all = Changed(blank, drawn, w, 0, 250);
        ASSERT_FALSE(all.Empty()) << c.text;
        EXPECT_GE(all.top, c.lineTops.front()) << c.text;
        EXPECT_LT(all.bottom, c.lineTops.back() + h) << c.text;
        for (int top : c.lineTops) {
            // With w = 400 the middle is 199.5, so ink centred from 196.5 to 202.5 passes.
            const Box line = Changed(blank, drawn, w, top, top + h);
            ASSERT_FALSE(line.Empty()) << c.text << " line at " << top;
            // The ink's middle; the letter spacing after the last glyph and the
            // blank columns inside the glyph boxes put it a pixel or two off.
            EXPECT_NEAR((line.left + line.right) / 2.0, (w - 1) / 2.0, 3.0) << c.text << " line at " << top;
        }
        // Without a gap the rows searched would be none and the box empty whatever was drawn, so
        // the gap is asserted first.
        if (c.lineTops.size() == 2) {
            ASSERT_LT(GWndMessage::kFirstLineY + h, GWndMessage::kSecondLineY);
            EXPECT_TRUE(
                Changed(blank, drawn, w, GWndMessage::kFirstLineY + h, GWndMessage::kSecondLineY).Empty());
        }
        message->Close(kResultCancel, 0);
    }
}

}  // namespace
