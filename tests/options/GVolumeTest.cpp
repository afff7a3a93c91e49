#include "content/ClipId.h"
#include "windows/GVolume.h"

#include <gtest/gtest.h>

#include "OptionsTestSupport.h"
#include "windows/GWndOptions.h"

namespace {

// The music slider of the real pictures in a plain window at (0, 0).
class GVolumeTest : public optionstest::WindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WindowFixture::SetUp());
        window = new LEngine(nullptr, 0, 0, 400, 500, false);
        slider = new GVolume(window, kClipOptionsMusicBar, kClipOptionsMusicHandle);
        ASSERT_NE(slider->bar, nullptr);
        ASSERT_NE(slider->handle, nullptr);
        barX = static_cast<int>(slider->bar->X());
        barY = static_cast<int>(slider->bar->Y());
        x0 = barX + GVolume::kLeftMargin;
        range = slider->Range();
    }
    void TearDown() override
    {
        delete slider;
        delete window;
        WindowFixture::TearDown();
    }

    LEngine* window = nullptr;
    GVolume* slider = nullptr;
    int barX = 0;
    int barY = 0;
    int x0 = 0;     // handle left edge at value 0
    int range = 0;  // handle run in pixels
};

TEST_F(GVolumeTest, StandsOnTheBarAndLeavesTheWindowWithItsPictures)
{
    EXPECT_EQ(barX, 84);
    EXPECT_EQ(barY, 124);
    EXPECT_EQ(range, slider->bar->PicW() - slider->handle->PicW() - GVolume::kLeftMargin);
    EXPECT_EQ(slider->HandleLeft(), x0);
    EXPECT_DOUBLE_EQ(slider->handle->Y(), barY - 13);
    EXPECT_FALSE(slider->handle->playsClickSound);
    EXPECT_EQ(window->Clips().size(), 2u);
    EXPECT_EQ(window->Controls().size(), 1u);

    delete slider;
    slider = nullptr;
    EXPECT_TRUE(window->Clips().empty());
    EXPECT_TRUE(window->Controls().empty());
}

// Every value survives SetValue and Value: a window opened and closed with
// OK must not move the volume (rounding down both ways lost one each time).
TEST_F(GVolumeTest, EveryValueSurvivesTheHandle)
{
    ASSERT_GE(range, GVolume::kMaxValue);
    for (int v = 0; v <= GVolume::kMaxValue; ++v) {
        slider->SetValue(v);
        ASSERT_EQ(slider->Value(), v) << "value " << v;
    }
    const struct {
        int set;
        int left;  // expected handle left edge relative to x0
        int value;
    } cases[] = {{-20, 0, 0}, {0, 0, 0}, {128, range, 128}, {1000, range, 128}};
    for (const auto& c : cases) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->HandleLeft() - x0, c.left) << "set " << c.set;
        EXPECT_EQ(slider->Value(), c.value) << "set " << c.set;
    }
}

// A press on the bar beside the handle moves the handle's left edge to the
// press, kept on the run; a press on the handle leaves it where it is.
TEST_F(GVolumeTest, PressOnTheBarJumpsPressOnTheHandleGrabs)
{
    const int barMidY = barY + slider->bar->PicH() / 2;
    const struct {
        int start;   // value before the press
        int pressX;  // relative to x0
        int left;    // expected left edge relative to x0
    } barPresses[] = {
        {0, 100, 100},                        // right of the handle
        {128, 40, 40},                        // left of the handle
        {0, slider->bar->PicW() - 6, range},  // past the run: held at its end
        {64, -GVolume::kLeftMargin, 0},       // in the left margin: held at value 0
    };
    for (const auto& c : barPresses) {
        slider->SetValue(c.start);
        slider->OnPress(x0 + c.pressX, barMidY);
        EXPECT_EQ(slider->HandleLeft() - x0, c.left) << "press at " << c.pressX;
        EXPECT_FALSE(slider->handle->pressed);
    }

    slider->SetValue(64);
    const int left = slider->HandleLeft();
    slider->OnPress(left + 7, barY - 5);
    EXPECT_EQ(slider->HandleLeft(), left);
    EXPECT_EQ(slider->handle->AlignX(), 7);
    EXPECT_EQ(slider->Value(), 64);

    // Nowhere near: nothing moves.
    slider->OnPress(x0 + 150, barY + 100);
    EXPECT_EQ(slider->HandleLeft(), left);

    // A press on the bar after a grab still puts the left edge at the press.
    slider->OnPress(x0 + 150, barMidY);
    EXPECT_EQ(slider->HandleLeft(), x0 + 150);
}

// A slider whose handle is as wide as its bar has no run: it reads 0 and
// stays put instead of dividing by zero.
TEST_F(GVolumeTest, NoRunReadsZero)
{
    GVolume narrow(window, kClipOptionsMusicHandle, kClipOptionsMusicHandle);
    ASSERT_NE(narrow.bar, nullptr);
    EXPECT_EQ(narrow.Range(), 0);
    const int x0n = static_cast<int>(narrow.bar->X()) + GVolume::kLeftMargin;
    narrow.SetValue(100);
    EXPECT_EQ(narrow.Value(), 0);
    EXPECT_EQ(narrow.HandleLeft(), x0n);
    narrow.handle->pressed = true;
    narrow.OnDrag(x0n + 50, 0);
    EXPECT_EQ(narrow.HandleLeft(), x0n);
    EXPECT_EQ(narrow.Value(), 0);
}

// A grabbed handle follows the pointer by the point where it was grabbed,
// its left edge held between both ends of the run; it moves only while pressed.
TEST_F(GVolumeTest, DragFollowsThePointerWithinTheRun)
{
    slider->SetValue(64);
    const int left = slider->HandleLeft();
    const int top = static_cast<int>(slider->handle->Y());
    slider->OnDrag(left + 50, top);
    EXPECT_EQ(slider->HandleLeft(), left) << "not pressed: no drag";

    slider->OnPress(left + 10, top + 20);
    slider->handle->pressed = true;  // the window's press on the control
    const struct {
        int pointerX;
        int left;  // expected left edge relative to x0
    } drags[] = {
        {x0 + 10 + 30, 30},
        {x0 - 500, 0},
        {x0 + range + 10 + 500, range},
        {x0 + 10 + 77, 77},
    };
    for (const auto& d : drags) {
        slider->OnDrag(d.pointerX, top + 300);  // the pointer may leave the bar vertically
        EXPECT_EQ(slider->HandleLeft() - x0, d.left) << "pointer " << d.pointerX;
        EXPECT_EQ(static_cast<int>(slider->handle->Y()) - slider->handle->AlignY(), top);
    }
    slider->handle->pressed = false;
    slider->OnDrag(x0, top);
    EXPECT_EQ(slider->HandleLeft() - x0, 77);
}

}  // namespace
