#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineTestSupport.h"
#include "ServiceDoubles.h"
#include "engine/FocusRing.h"
#include "engine/LClipButton.h"
#include "engine/LClipCheckBox.h"
#include "engine/LEngine.h"

namespace {

int ShownFrame(const LClip& c)
{
    return c.FrameRect().x / c.PicW();
}

// Controls are made by copying a plain clip of their row into a new control.
template <typename Control>
std::unique_ptr<Control> MakeControl(int frames, int px, int py, bool alpha = false)
{
    std::unique_ptr<LClip> look(enginetest::MakeClip(frames, 30, 10, alpha));
    look->SetPos(px, py);
    auto c = std::make_unique<Control>();
    c->CopyFrom(*look, false);
    return c;
}

class ClipControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        enginetest::EnsureVideo();
        screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 200, 200, 32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0);
        window = std::make_unique<ClickWindow>(screen, 0, 0, 200, 200, false);
        window->Attach(windows);
        sound = std::make_unique<testkit::RecordingSound>();
    }
    void TearDown() override
    {
        sound.reset();
        window.reset();
        SDL_FreeSurface(screen);
    }
    struct ClickWindow : LEngine {
        using LEngine::LEngine;
        std::vector<LClipControl*> clicks;
        void OnControlClick(LClipControl* c) override
        {
            clicks.push_back(c);
            if (auto* box = dynamic_cast<LClipCheckBox*>(c))
                box->Toggle();
        }
    };
    SDL_Surface* screen = nullptr;
    WindowStack windows;  // outlives the window
    std::unique_ptr<ClickWindow> window;
    std::unique_ptr<testkit::RecordingSound> sound;
};

}  // namespace

// A button in a window: hover, press with its click sound, release = click.
TEST_F(ClipControlsTest, ButtonHoverPressAndClickThroughTheWindow)
{
    LClipButton* ok = window->AdoptControl(MakeControl<LClipButton>(3, 50, 60));
    ok->SetClickSound(7);
    EXPECT_EQ(ok->Mode(), CLIP_STOPPED);

    EXPECT_EQ(window->OnMouseMove(55, 65), ok);
    EXPECT_EQ(ok->state, LClipButton::STATE_HOVER);
    EXPECT_EQ(ShownFrame(*ok), 2);
    EXPECT_EQ(window->OnLeftDown(55, 65), ok);
    EXPECT_EQ(ok->state, LClipButton::STATE_PRESSED);
    EXPECT_EQ(ShownFrame(*ok), 1);
    EXPECT_TRUE(ok->pressed);
    // Mode 0: a second press restarts the effect on its own channel.
    const std::vector<std::pair<int, int>> played = {{7, 0}};
    EXPECT_EQ(sound->played, played);

    EXPECT_EQ(window->OnLeftUp(56, 66), ok);
    EXPECT_EQ(window->clicks, std::vector<LClipControl*>{ok});
    EXPECT_EQ(ok->state, LClipButton::STATE_NORMAL);
    EXPECT_FALSE(ok->pressed);

    // Pressed, dragged out and released outside: no click.
    window->OnMouseMove(55, 65);
    window->OnLeftDown(55, 65);
    EXPECT_EQ(window->OnMouseMove(150, 150), nullptr);  // the pressed button holds the moves
    window->OnLeftUp(150, 150);
    EXPECT_EQ(window->clicks.size(), 1u);
    EXPECT_FALSE(ok->pressed);
}

TEST_F(ClipControlsTest, InsideTestIncludesRightAndBottomEdges)
{
    std::unique_ptr<LClipButton> button = MakeControl<LClipButton>(3, 10, 20);
    std::unique_ptr<LClipCheckBox> box = MakeControl<LClipCheckBox>(6, 10, 20);
    button->SetAnchors(5, 0);  // the anchor is not applied
    struct Case {
        int px, py;
        bool inside;
    };
    const Case cases[] = {{10, 20, true},  {40, 30, true}, {41, 30, false},
                          {40, 31, false}, {9, 25, false}, {25, 19, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(button->Inside(c.px, c.py), c.inside) << c.px << "," << c.py;
        EXPECT_EQ(box->Inside(c.px, c.py), c.inside) << c.px << "," << c.py;
    }
    button->SetVisible(false);
    box->SetVisible(false);
    EXPECT_FALSE(button->Inside(20, 25));
    EXPECT_TRUE(box->Inside(20, 25));  // the window never asks a hidden box
}

TEST_F(ClipControlsTest, HiddenButtonNeverTakesThePointer)
{
    LClipButton* button = window->AdoptControl(MakeControl<LClipButton>(3, 0, 0));
    button->SetVisible(false);
    EXPECT_FALSE(button->OnMouseMove(5, 5, false));
    EXPECT_FALSE(window->HoverTaken());
    EXPECT_EQ(window->OnMouseMove(5, 5), nullptr);
    EXPECT_EQ(button->state, LClipButton::STATE_NORMAL);
}

TEST_F(ClipControlsTest, OverlappingButtonsOnlyTheFirstShowsHover)
{
    LClipButton* first = window->AdoptControl(MakeControl<LClipButton>(3, 0, 0));
    LClipButton* second = window->AdoptControl(MakeControl<LClipButton>(3, 10, 0));
    second->SetState(LClipButton::STATE_HOVER);  // left over from an earlier move
    EXPECT_EQ(window->OnMouseMove(15, 5), second);
    EXPECT_EQ(first->state, LClipButton::STATE_HOVER);
    EXPECT_EQ(second->state, LClipButton::STATE_NORMAL);
    window->OnMouseMove(35, 5);  // now only over the second
    EXPECT_EQ(first->state, LClipButton::STATE_NORMAL);
    EXPECT_EQ(second->state, LClipButton::STATE_HOVER);
}

// The hover look is taken per window: a move in one window leaves another
// window's buttons free to take theirs, and a button told it is hot shows the
// look only when its own window's last move left it free.
TEST_F(ClipControlsTest, HoverIsTakenPerWindow)
{
    LClipButton* here = window->AdoptControl(MakeControl<LClipButton>(3, 0, 0));
    ClickWindow other(screen, 0, 0, 200, 200, false);
    LClipButton* there = other.AdoptControl(MakeControl<LClipButton>(3, 0, 0));
    LClipButton* behind = other.AdoptControl(MakeControl<LClipButton>(3, 0, 0));

    EXPECT_EQ(window->OnMouseMove(5, 5), here);
    EXPECT_TRUE(window->HoverTaken());
    EXPECT_FALSE(other.HoverTaken());
    EXPECT_EQ(other.OnMouseMove(5, 5), behind);
    EXPECT_EQ(here->state, LClipButton::STATE_HOVER);
    EXPECT_EQ(there->state, LClipButton::STATE_HOVER);
    EXPECT_EQ(behind->state, LClipButton::STATE_NORMAL);

    behind->SetHot(true);
    EXPECT_TRUE(behind->hot);
    EXPECT_EQ(behind->state, LClipButton::STATE_NORMAL);
    other.OnMouseMove(100, 100);  // over nothing: the look is free again
    EXPECT_FALSE(other.HoverTaken());
    behind->SetHot(true);
    EXPECT_EQ(behind->state, LClipButton::STATE_HOVER);
}

TEST_F(ClipControlsTest, AlphaHitPressNeedsOpaquePixelAndHoverLook)
{
    std::unique_ptr<LClipButton> button = MakeControl<LClipButton>(3, 0, 0, true);
    button->alphaHit = true;
    ASSERT_FALSE(button->AlphaMiss(15, 5));  // opaque centre
    ASSERT_TRUE(button->AlphaMiss(0, 0));    // transparent corner

    EXPECT_FALSE(button->OnMouseDown(15, 5));  // the pointer never moved onto it
    EXPECT_FALSE(button->pressed);
    EXPECT_FALSE(button->OnMouseMove(0, 0, false));  // a transparent pixel is outside
    EXPECT_TRUE(button->OnMouseMove(15, 5, false));
    EXPECT_EQ(button->state, LClipButton::STATE_HOVER);
    EXPECT_FALSE(button->OnMouseDown(0, 0));
    button->SetState(LClipButton::STATE_HOVER);
    EXPECT_TRUE(button->OnMouseDown(15, 5));
    EXPECT_TRUE(button->pressed);
}

TEST_F(ClipControlsTest, AlphaMissCases)
{
    std::unique_ptr<LClipControl> alpha = MakeControl<LClipControl>(3, 100, 100, true);
    std::unique_ptr<LClipControl> opaque = MakeControl<LClipControl>(3, 100, 100, false);
    LClipControl empty;
    alpha->SetFrame(2);
    EXPECT_FALSE(alpha->AlphaMiss(115, 105));
    EXPECT_TRUE(alpha->AlphaMiss(100, 100));
    EXPECT_TRUE(alpha->AlphaMiss(130, 105));  // past the frame box
    EXPECT_FALSE(opaque->AlphaMiss(100, 100));
    EXPECT_TRUE(opaque->AlphaMiss(99, 100));
    EXPECT_FALSE(empty.AlphaMiss(0, 0));
}

TEST_F(ClipControlsTest, SetHotFollowsHoverAndPressedState)
{
    std::unique_ptr<LClipButton> button = MakeControl<LClipButton>(3, 0, 0);
    button->SetHot(true);
    EXPECT_TRUE(button->hot);
    EXPECT_EQ(button->state, LClipButton::STATE_HOVER);
    button->pressed = true;
    button->SetHot(false);
    EXPECT_FALSE(button->hot);
    EXPECT_EQ(button->state, LClipButton::STATE_PRESSED);

    std::unique_ptr<LClipButton> keyed = MakeControl<LClipButton>(3, 0, 0);
    keyed->acceptsKeys = true;
    keyed->SetHot(true);
    EXPECT_FALSE(keyed->hot);
    EXPECT_EQ(keyed->state, LClipButton::STATE_NORMAL);
}

TEST_F(ClipControlsTest, CheckBoxLooksAndClickToggle)
{
    LClipCheckBox* box = window->AdoptControl(MakeControl<LClipCheckBox>(6, 20, 20));
    box->SetTicked(true);
    EXPECT_EQ(ShownFrame(*box), 3);
    struct Case {
        bool ticked, leftDown;
        int state, frame;
    };
    const Case moves[] = {{false, false, 1, 2}, {false, true, 2, 1}, {true, false, 4, 5}, {true, true, 5, 4}};
    for (const Case& c : moves) {
        box->ticked = c.ticked;
        EXPECT_TRUE(box->OnMouseMove(25, 25, c.leftDown));
        EXPECT_EQ(box->state, c.state);
        EXPECT_EQ(ShownFrame(*box), c.frame);
        EXPECT_FALSE(box->OnMouseMove(100, 100, c.leftDown));
        EXPECT_EQ(box->state, c.ticked ? 3 : 0);
    }

    box->SetTicked(false);
    EXPECT_EQ(window->OnLeftDown(25, 25), box);
    EXPECT_EQ(box->state, LClipCheckBox::STATE_PRESSED);
    window->OnLeftUp(25, 25);
    EXPECT_EQ(window->clicks, std::vector<LClipControl*>{box});
    EXPECT_TRUE(box->ticked);  // toggled by the window, not by the box
    EXPECT_EQ(ShownFrame(*box), 3);
}

TEST_F(ClipControlsTest, CheckBoxReleasedOutsideStaysPressed)
{
    std::unique_ptr<LClipCheckBox> box = MakeControl<LClipCheckBox>(6, 0, 0);
    EXPECT_TRUE(box->OnMouseDown(5, 5));
    EXPECT_FALSE(box->OnMouseUp(100, 100));
    EXPECT_TRUE(box->pressed);
    EXPECT_EQ(box->state, LClipCheckBox::STATE_NORMAL);
    EXPECT_FALSE(box->OnMouseDown(100, 100));  // a press elsewhere
    EXPECT_TRUE(box->OnMouseUp(5, 5));         // still counts as a click
    EXPECT_FALSE(box->pressed);
    EXPECT_FALSE(box->ticked);
}

TEST_F(ClipControlsTest, CopyFromClearsControlFlagsAndStops)
{
    std::unique_ptr<LClip> look(enginetest::MakeClip(3, 10, 10));
    look->SetSequence("0,1,2");
    look->Play(CLIP_PLAY_FORWARD);
    LClipButton button;
    button.playsClickSound = true;
    button.alphaHit = true;
    button.acceptsKeys = true;
    button.pressed = true;
    button.CopyFrom(*look, false);
    EXPECT_FALSE(button.playsClickSound);
    EXPECT_FALSE(button.alphaHit);
    EXPECT_FALSE(button.acceptsKeys);
    EXPECT_FALSE(button.pressed);
    EXPECT_EQ(button.Mode(), CLIP_STOPPED);
    EXPECT_EQ(button.Image(), look->Image());
}

TEST_F(ClipControlsTest, SilentWithoutSoundOrService)
{
    std::unique_ptr<LClipButton> button = MakeControl<LClipButton>(3, 0, 0);
    EXPECT_TRUE(button->OnMouseDown(5, 5));
    EXPECT_TRUE(sound->played.empty());
    // With no sound effects installed the press still works, silently.
    sound.reset();
    button->SetClickSound(3);
    EXPECT_TRUE(button->OnMouseDown(5, 5));
    EXPECT_TRUE(button->pressed);
    EXPECT_EQ(button->state, LClipButton::STATE_PRESSED);
}

// Tab and Shift+Tab walk the visible controls in reading order (top to
// bottom, left to right), whatever the list order, and wrap; a hidden
// control is skipped.
TEST_F(ClipControlsTest, TabMovesTheFocusOverVisibleControlsAndWraps)
{
    // Listed in the order d, hidden, b, a.
    LClipButton* d = window->AdoptControl(MakeControl<LClipButton>(3, 50, 40));  // right of b on its row
    LClipButton* hidden = window->AdoptControl(MakeControl<LClipButton>(3, 10, 70));
    LClipCheckBox* b = window->AdoptControl(MakeControl<LClipCheckBox>(6, 10, 40));
    LClipButton* a = window->AdoptControl(MakeControl<LClipButton>(3, 10, 10));
    hidden->SetVisible(false);

    struct TabStep {
        int modifiers;
        LClipControl* focused;
    };
    const TabStep steps[] = {{0, a},           {0, b},           {0, d},          {0, a},
                             {KMOD_LSHIFT, d}, {KMOD_LSHIFT, b}, {KMOD_RSHIFT, a}};
    EXPECT_EQ(window->Focus().Focused(), nullptr);
    int n = 0;
    for (const TabStep& s : steps) {
        EXPECT_TRUE(window->OnFocusKey(SDLK_TAB, s.modifiers)) << "step " << n;
        EXPECT_EQ(window->Focus().Focused(), s.focused) << "step " << n;
        ++n;
    }
    // The first Shift+Tab starts at the last control.
    window->Focus().Hide();
    window->OnFocusKey(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(window->Focus().Focused(), d);
    // Ctrl+Tab and Alt+Tab belong to others.
    EXPECT_FALSE(window->OnFocusKey(SDLK_TAB, KMOD_LCTRL));
    EXPECT_FALSE(window->OnFocusKey(SDLK_TAB, KMOD_LALT));
    EXPECT_EQ(window->Focus().Focused(), d);
}

// Enter presses the focused control as a click does (sound, then the
// window's OnControlClick); without a shown focus Enter is not taken, so
// the window's own Enter still works.
TEST_F(ClipControlsTest, EnterPressesTheFocusedControlOnly)
{
    LClipButton* ok = window->AdoptControl(MakeControl<LClipButton>(3, 10, 10));
    ok->SetClickSound(7);
    LClipCheckBox* box = window->AdoptControl(MakeControl<LClipCheckBox>(6, 10, 40));

    EXPECT_FALSE(window->OnFocusKey(SDLK_RETURN, 0));
    EXPECT_FALSE(window->OnFocusKey(SDLK_KP_ENTER, 0));
    EXPECT_TRUE(window->clicks.empty());

    window->OnFocusKey(SDLK_TAB, 0);
    EXPECT_TRUE(window->OnFocusKey(SDLK_RETURN, 0));
    EXPECT_EQ(window->clicks, std::vector<LClipControl*>{ok});
    const std::vector<std::pair<int, int>> played = {{7, 0}};
    EXPECT_EQ(sound->played, played);

    window->OnFocusKey(SDLK_TAB, 0);
    EXPECT_TRUE(window->OnFocusKey(SDLK_KP_ENTER, 0));
    EXPECT_TRUE(box->ticked);
    EXPECT_EQ(sound->played.size(), 1u);  // the box has no click sound
    // Other keys are not the focus's.
    EXPECT_FALSE(window->OnFocusKey(SDLK_SPACE, 0));
    EXPECT_FALSE(window->OnFocusKey(SDLK_LEFT, 0));
}

// The pointer moving hides the focus; the same position again (a repeated
// event) does not. A control taken out of the window loses the focus.
TEST_F(ClipControlsTest, PointerMoveAndRemovalEndTheFocus)
{
    LClipButton* a = window->AdoptControl(MakeControl<LClipButton>(3, 10, 10));
    LClipButton* b = window->AdoptControl(MakeControl<LClipButton>(3, 10, 40));
    window->OnMouseMove(150, 150);
    window->OnFocusKey(SDLK_TAB, 0);
    window->OnMouseMove(150, 150);
    EXPECT_EQ(window->Focus().Focused(), a);
    window->OnMouseMove(151, 150);
    EXPECT_EQ(window->Focus().Focused(), nullptr);
    EXPECT_FALSE(window->OnFocusKey(SDLK_RETURN, 0));

    window->OnFocusKey(SDLK_TAB, 0);
    window->OnFocusKey(SDLK_TAB, 0);
    EXPECT_EQ(window->Focus().Focused(), b);
    window->RemoveControl(b);
    EXPECT_EQ(window->Focus().Focused(), nullptr);
    EXPECT_FALSE(window->OnFocusKey(SDLK_RETURN, 0));
    window->OnFocusKey(SDLK_TAB, 0);
    window->RemoveAll();
    EXPECT_EQ(window->Focus().Focused(), nullptr);
    EXPECT_FALSE(window->OnFocusKey(SDLK_RETURN, 0));
}

// The ring picture keeps its corners and repeats its edges and middle at
// any size: every pixel comes from the slice it belongs to.
TEST(FocusRingTest, NineSliceCopiesCornersAndRepeatsEdges)
{
    // A 9 × 9 source with 3-pixel corners: each pixel's colour names its
    // source position.
    SDL_Surface* src = SDL_CreateRGBSurface(SDL_SWSURFACE, 9, 9, 32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu,
                                            0xFF000000u);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            static_cast<Uint32*>(src->pixels)[y * src->pitch / 4 + x] = SDL_MapRGBA(
                src->format, Uint8(x), Uint8(y), 0, Uint8(100 + x + y));
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{9, 9}, Size{20, 11}, Size{6, 30}}) {
        SDL_Surface* dst = SDL_CreateRGBSurface(SDL_SWSURFACE, size.w, size.h, 32, 0x00FF0000u, 0x0000FF00u,
                                                0x000000FFu, 0xFF000000u);
        FocusRing::NineSlice(src, 3, dst);
        auto expected = [](int d, int n) { return d < 3 ? d : d >= n - 3 ? 9 - (n - d) : 3 + (d - 3) % 3; };
        int wrong = 0;
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(static_cast<Uint32*>(dst->pixels)[y * dst->pitch / 4 + x], dst->format, &r, &g,
                            &b, &a);
                const int sx = expected(x, size.w), sy = expected(y, size.h);
                if (r != sx || g != sy || a != 100 + sx + sy)
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << size.w << " x " << size.h;
        SDL_FreeSurface(dst);
    }
    SDL_FreeSurface(src);
}
