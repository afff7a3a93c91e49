/*
 * Drives windows by hand: a test gives a root window clips or controls, calls Tick, Render,
 * CollectDirty or an input handler directly, and then reads positions, pixels, dirty rectangles
 * and the counters of the probes. The probes override the engine's virtual hooks, so they show
 * which object was told what, and how often. One WindowStack decides which window is current and
 * holds the dirty rectangles of its windows, so tests clear that list just before the step they
 * measure. The root is 300 pixels wide and high, which makes a speed of 0.01 equal to 3 pixels per
 * reference step of 30 ms.
 */
#include "engine/LEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "EngineTestSupport.h"
#include "engine/EngineConstants.h"

using enginetest::MakeClip;
using enginetest::PixelAt;

namespace {

// A clip that counts its animation steps, arrivals and its destruction.
struct ProbeClip : LClip {
    // Points to a counter outside the clip, so the count can still be read once the clip is gone;
    // null means the destruction is not counted.
    int* destroyed = nullptr;
    int updates = 0;
    int waypointsReached = 0;
    int arrivals = 0;
    // Written by both OnWaypoint and OnArrived, so it holds the user value of whichever was called
    // last.
    int lastUser = 0;
    explicit ProbeClip(int* destroyedCounter = nullptr) : destroyed(destroyedCounter)
    {
        // Frames of 10 x 10 pixels give the probe the size used in the expected rectangles; the
        // second frame lets a test show a frame other than 0.
        SetImageSurface(enginetest::MakeStrip(2, 10, 10, true), 2);
    }
    ~ProbeClip() override
    {
        if (destroyed != nullptr)
            ++*destroyed;
    }
    void Update(int elapsedMs) override
    {
        ++updates;
        // The base step still runs, so counting does not stop the animation.
        LClip::Update(elapsedMs);
    }
    void OnWaypoint(Waypoint p) override
    {
        ++waypointsReached;
        lastUser = p.user;
    }
    void OnArrived(Waypoint p) override
    {
        ++arrivals;
        lastUser = p.user;
    }
};

// A control that records what the window routes to it.
struct ProbeControl : LClipControl {
    int* destroyed = nullptr;
    int moves = 0;
    int downs = 0;
    int ups = 0;
    int keys = 0;
    int lastX = -1;
    int lastY = -1;
    bool hit = true;  // answer of the mouse handlers
    explicit ProbeControl(int* destroyedCounter = nullptr) : destroyed(destroyedCounter)
    {
        SetImageSurface(enginetest::MakeStrip(3, 10, 10, true), 3);
    }
    ~ProbeControl() override
    {
        if (destroyed != nullptr)
            ++*destroyed;
    }
    bool OnMouseMove(int px, int py, bool) override
    {
        ++moves;
        lastX = px;
        lastY = py;
        return hit;
    }
    bool OnMouseDown(int px, int py) override
    {
        ++downs;
        lastX = px;
        lastY = py;
        // This override replaces the base handler, so it has to set pressed itself. The window
        // goes by that flag when it holds back moves and when it sends the release, and a probe
        // with hit false therefore never counts as pressed.
        pressed = hit;
        return hit;
    }
    bool OnMouseUp(int, int) override
    {
        ++ups;
        // Cleared whatever hit says, otherwise the control would go on holding back the window's
        // mouse moves.
        pressed = false;
        return hit;
    }
    bool OnKey(int, int) override
    {
        ++keys;
        return true;
    }
};

// Hands c to window w, which adopts it; the typed pointer stays for the checks.
template <class Clip> Clip* Adopt(LEngine& w, std::unique_ptr<Clip> c)
{
    // Taken before the move, which leaves c empty. The pointer is good only as long as the window
    // keeps the clip.
    Clip* p = c.get();
    w.AdoptClip(std::move(c));
    return p;
}

// A window that records its callbacks.
struct ProbeWindow : LEngine {
    using LEngine::LEngine;
    int timers = 0;
    int childClosed = 0;
    // Kept to compare addresses; the probe never calls through it.
    LEngine* closedChild = nullptr;
    int closedResult = 0;
    int closedParam = 0;
    LClipControl* clicked = nullptr;
    // User values in the order they were reported, so comparing the whole vector checks number and
    // order at once.
    std::vector<int> arrivedUsers;
    std::vector<int> waypointUsers;
    void OnTimer(int elapsedMs, int frameMs) override
    {
        ++timers;
        // The base handler still runs, so the probe only adds a count to the window's own timer
        // work.
        LEngine::OnTimer(elapsedMs, frameMs);
    }
    void OnChildClosed(LEngine* child, int result, int param) override
    {
        ++childClosed;
        closedChild = child;
        closedResult = result;
        closedParam = param;
    }
    void OnControlClick(LClipControl* c) override { clicked = c; }
    void OnClipArrived(LClip*, Waypoint p) override { arrivedUsers.push_back(p.user); }
    void OnClipWaypoint(LClip*, Waypoint p) override { waypointUsers.push_back(p.user); }
};

// Gives each test a root window that draws into a plain memory surface, where the result can be
// read back pixel by pixel. The root is already attached when the test body starts, so it is the
// current window and becomes the parent of the next one attached.
class LEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        enginetest::EnsureVideo();
        // 32 bits because PixelAt reads whole 32-bit pixels. There is no alpha mask, so the top
        // byte means nothing here and comparisons mask it off with 0xFFFFFF.
        screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 300, 300, 32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0);
        root = std::make_unique<ProbeWindow>(screen, 0, 0, 300, 300, false);
        root->Attach(windows);
    }
    void TearDown() override
    {
        // The window goes before the surface it draws into. A test may have destroyed the root
        // already; resetting an empty pointer does nothing.
        root.reset();
        SDL_FreeSurface(screen);
    }
    // Looks for one exact rectangle of one owner and ignores order and further entries; a test
    // that allows no others has to check the size of the list as well.
    bool HasRect(int l, int t, int r, int b, LEngine* owner)
    {
        const DirtyRectList& list = windows.DirtyRects();
        return std::any_of(list.begin(), list.end(), [&](const DirtyRect& d) {
            return d.left == l && d.top == t && d.right == r && d.bottom == b && d.owner == owner;
        });
    }
    SDL_Surface* screen = nullptr;
    WindowStack windows;  // outlives every window of a test
    std::unique_ptr<ProbeWindow> root;
};

}  // namespace

// The root window is attached while no window is current: it has no parent
// and keeps drawing into its target.
TEST_F(LEngineTest, RootWindowMovesClipsAlongWaypointsAndDraws)
{
    EXPECT_EQ(windows.Top(), root.get());
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(root->WindowClip(), nullptr);
    EXPECT_EQ(root->WindowDepth(), kRootWindowDepth);

    // An opaque picture, so the pixel on the screen can be compared with the clip's own without
    // any blending.
    LClip* drop = root->AdoptClip(MakeClip(1, 10, 10, false, 3));
    drop->SetPos(10, 10);
    // The false in the waypoint keeps the clip alive after it arrives, so its position can still
    // be read; the 5 comes back through OnClipArrived.
    drop->MoveTo(Waypoint(40, 10, 0.1, false, 5), true, kKeepDepth);
    int clipCount = 0;
    // Collecting also draws, and the pixel check below depends on it.
    windows.CollectDirty(clipCount);
    EXPECT_EQ(clipCount, 1);
    // The clip stands at (10, 10), so screen pixel (15, 15) shows its pixel (5, 5).
    EXPECT_EQ(PixelAt(screen, 15, 15) & 0xFFFFFF, PixelAt(drop->Surface(), 5, 5) & 0xFFFFFF);

    windows.Top()->Tick(30, kFrameMs);  // one reference step: 0.1 × 300 = 30 px, exactly there
    EXPECT_DOUBLE_EQ(drop->X(), 40);
    EXPECT_FALSE(drop->IsMoving());
    EXPECT_EQ(root->arrivedUsers, std::vector<int>{5});
}

TEST_F(LEngineTest, MotionIsScaledByElapsedTimeAndCappedAtFiveSteps)
{
    struct Case {
        int elapsedMs;
        double target[2];
        double expectX, expectY;
    };
    const double v = 0.01;  // 3 px per reference step in a 300 × 300 window
    // Worked out: 100 ms are 3 1/3 steps, so 10 px. 200 ms would be 6 2/3 steps and 20 px, but the
    // cap of 5 leaves 15 px. The last target is 500 px away, so a 3 px step splits into -1.8 and
    // 2.4.
    const Case cases[] = {
        {100, {1000, 0}, 3.0 * 100 / 30, kAxisEpsilon * 300 * 100 / 30},  // horizontal: tiny downward step
        {200, {1000, 0}, 15.0, kAxisEpsilon * 300 * 5},                   // capped at 5 steps
        {30, {0, -1000}, kAxisEpsilon * 300, -3.0},                       // vertical: tiny sideways step
        {30, {-300, 400}, -3.0 * 3 / 5, 3.0 * 4 / 5},                     // a step of length v along the line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsedMs);
        // A new clip starts at (0, 0), so the expected values are both the distance moved and the
        // position.
        LClip* clip = root->AdoptClip(std::make_unique<LClip>());
        clip->MoveTo(Waypoint(c.target[0], c.target[1], v), true, kKeepDepth);
        root->Tick(c.elapsedMs, kFrameMs);
        EXPECT_NEAR(clip->X(), c.expectX, 1e-9);
        EXPECT_NEAR(clip->Y(), c.expectY, 1e-9);
        // The waypoint is still ahead, so the position comes from the step alone and not from
        // landing on the target.
        EXPECT_EQ(clip->Waypoints().size(), 1u);
        // Taken out so that the next case ticks with only its own clip in the window.
        root->RemoveClip(clip);
    }
}

TEST_F(LEngineTest, OvershootingStepLandsExactlyAndReportsEachWaypoint)
{
    ProbeClip* clip = Adopt(*root, std::make_unique<ProbeClip>());
    // Only the last point of a route counts as an arrival; the one before it is reported through
    // OnWaypoint.
    clip->MoveAlong({Waypoint(5, 0, 0.01, false, 1), Waypoint(5, 7, 0.01, false, 2)}, true, kKeepDepth);

    root->Tick(60, kFrameMs);  // 6 px step, 5 px to go
    EXPECT_DOUBLE_EQ(clip->X(), 5);
    EXPECT_DOUBLE_EQ(clip->Y(), 0);
    EXPECT_EQ(clip->waypointsReached, 1);
    EXPECT_EQ(clip->arrivals, 0);
    EXPECT_EQ(root->waypointUsers, std::vector<int>{1});

    root->Tick(60, kFrameMs);  // the rest of the first step was not carried over
    // 60 ms are two steps: 6 of the 7 px down, plus two of the tiny sideways steps that a vertical
    // move makes.
    EXPECT_DOUBLE_EQ(clip->X(), 5 + kAxisEpsilon * 300 * 2);
    EXPECT_DOUBLE_EQ(clip->Y(), 6);
    // With 1 px left and a 6 px step the clip lands on (5, 7) itself, which also removes the
    // sideways drift.
    root->Tick(60, kFrameMs);
    EXPECT_DOUBLE_EQ(clip->X(), 5);
    EXPECT_DOUBLE_EQ(clip->Y(), 7);
    EXPECT_EQ(clip->arrivals, 1);
    EXPECT_EQ(clip->lastUser, 2);
    EXPECT_EQ(root->arrivedUsers, std::vector<int>{2});
    // One animation step per tick, those that reached a waypoint included, because this clip is
    // not removed on arrival.
    EXPECT_EQ(clip->updates, 3);
}

TEST_F(LEngineTest, RemoveOnArrivalDestroysTheClipWithoutAnimationStep)
{
    int destroyed = 0;
    ProbeClip* leaving = Adopt(*root, std::make_unique<ProbeClip>(&destroyed));
    ProbeClip* staying = Adopt(*root, std::make_unique<ProbeClip>(&destroyed));
    leaving->SetPos(20, 30);
    leaving->MoveTo(Waypoint(22, 30, 0.01, true, 9), true, kKeepDepth);
    // The clip reaches (0, 2) in this tick, as a step is 3 px. The waypoint asks for removal, but
    // another one follows, so the clip must stay and no arrival is reported for it.
    staying->MoveTo(Waypoint(0, 2, 0.01, true, 9), true, kKeepDepth);
    // Passing false adds the waypoint to the route instead of replacing it.
    staying->MoveTo(Waypoint(0, 4, 0.01, true, 9), false, kKeepDepth);  // not the last one yet
    windows.DirtyRects().clear();

    root->Tick(30, kFrameMs);
    EXPECT_EQ(destroyed, 1);
    // From here on leaving points to a destroyed clip and must not be used.
    EXPECT_EQ(root->Clips().size(), 1u);
    EXPECT_EQ(root->Clips()[0], staying);
    EXPECT_EQ(root->arrivedUsers, std::vector<int>{9});
    EXPECT_EQ(staying->updates, 1);
    EXPECT_TRUE(HasRect(0, 0, 32, 40, root.get()));  // from the last drawn (0, 0) to (22, 30) + 10
    // The clip that stayed is still owned by the window, so it is destroyed here and the counter
    // goes from 1 to 2.
    root->RemoveAll();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(LEngineTest, EqualDepthsKeepInsertionOrderThroughResorts)
{
    // Listed in the order front, a, back, b.
    LClip* front = root->AdoptClip(std::make_unique<LClip>());
    LClip* a = root->AdoptClip(std::make_unique<LClip>());
    LClip* back = root->AdoptClip(std::make_unique<LClip>());
    LClip* b = root->AdoptClip(std::make_unique<LClip>());
    // Greater depths lie further back and come first in the list, so 10 is drawn before 0 and -10
    // comes last, on top.
    back->SetDepth(10);
    front->SetDepth(-10);
    root->Render();
    EXPECT_EQ(root->Clips(), (std::vector<LClip*>{back, a, b, front}));
    // Each round swaps the outer two: the first gives front, a, b, back. After an even number of
    // rounds the signs are as they were, which the final comparison relies on.
    for (int round = 0; round < 4; ++round) {
        back->SetDepth(-back->Z());
        front->SetDepth(-front->Z());
        // The new order is asked for here and is in place once Render has run; a and b share depth
        // 0, so only a stable sort keeps them in order.
        root->InvalidateOrder();
        root->Render();
        EXPECT_LT(std::find(root->Clips().begin(), root->Clips().end(), a) - root->Clips().begin(),
                  std::find(root->Clips().begin(), root->Clips().end(), b) - root->Clips().begin());
    }
    EXPECT_EQ(root->Clips(), (std::vector<LClip*>{back, a, b, front}));
}

TEST_F(LEngineTest, NeverDrawnClipAlsoRepaintsTheOrigin)
{
    int count = 0;
    windows.CollectDirty(count);  // the first render is a full redraw
    windows.DirtyRects().clear();
    LClip* clip = root->AdoptClip(MakeClip(1, 10, 8));
    clip->SetPos(50, 40);
    windows.CollectDirty(count);
    // Drawing lists the old and the new place as two rectangles. The old one is at the origin
    // because a clip never drawn has (0, 0) on record.
    EXPECT_TRUE(HasRect(0, 0, 10, 8, root.get()));
    EXPECT_TRUE(HasRect(50, 40, 60, 48, root.get()));
    EXPECT_EQ(windows.DirtyRects().size(), 2u);

    windows.DirtyRects().clear();
    windows.CollectDirty(count);  // nothing changed, nothing to repaint
    EXPECT_TRUE(windows.DirtyRects().empty());
}

TEST_F(LEngineTest, RemoveClipInvalidatesOldAndNewPlace)
{
    LClip* clip = root->AdoptClip(MakeClip(1, 8, 6));
    clip->SetPos(10, 5);
    int count = 0;
    windows.CollectDirty(count);  // drawn at (10, 5) ...
    clip->SetPos(30, 20);         // ... and moved since
    windows.DirtyRects().clear();
    // Belongs to no window. It is tried before the real removal, so the empty list proves that a
    // refused call marks nothing for repainting.
    LClip outsider;
    EXPECT_FALSE(root->RemoveClip(&outsider));
    EXPECT_TRUE(windows.DirtyRects().empty());
    EXPECT_TRUE(root->RemoveClip(clip));
    // A single rectangle around both places: (10, 5) to (18, 11) as drawn and (30, 20) to (38, 26)
    // as moved.
    EXPECT_TRUE(HasRect(10, 5, 38, 26, root.get()));
    EXPECT_TRUE(root->Clips().empty());
}

// The renderer's record of what it drew goes when the clip leaves the draw
// list, so that a clip made later at the same address does not inherit it.
TEST_F(LEngineTest, RendererForgetsAClipThatLeaves)
{
    std::unique_ptr<LClip> clip = MakeClip(1, 8, 6);
    clip->SetPos(40, 30);
    // Lent, not adopted, so the clip outlives its time in the window and can still be used to look
    // up its record.
    root->ShowClip(*clip);
    int count = 0;
    windows.CollectDirty(count);
    EXPECT_TRUE(root->Renderer().Drawn(*clip).visible);
    EXPECT_EQ(root->Renderer().Drawn(*clip).x, 40.0);
    clip->LeaveWindow();
    // Asking about a clip without a record gives an empty one: not visible, at the origin, of no
    // size.
    EXPECT_FALSE(root->Renderer().Drawn(*clip).visible);
    EXPECT_EQ(root->Renderer().Drawn(*clip).x, 0.0);
    EXPECT_EQ(root->Renderer().Drawn(*clip).w, 0);
}

TEST_F(LEngineTest, ChildWindowIsModalAndDrawnThroughItsWindowClip)
{
    // A child gets no surface to draw into; its picture reaches the screen through the clip that
    // Attach puts into the root.
    auto owner = std::make_unique<ProbeWindow>(nullptr, 20, 30, 100, 80, false);
    ProbeWindow* child = owner.get();
    child->Attach(windows);
    EXPECT_EQ(windows.Top(), child);
    EXPECT_EQ(child->Parent(), root.get());
    ASSERT_NE(child->WindowClip(), nullptr);
    EXPECT_EQ(child->Target(), nullptr);
    EXPECT_EQ(child->WindowClip()->Z(), -1000001);
    EXPECT_EQ(child->WindowClip()->X(), 20);
    EXPECT_EQ(child->WindowClip()->PicW(), 100);
    EXPECT_EQ(root->Clips().back(), child->WindowClip());

    // A window attached to the child: its clip goes into the root too, at the
    // same depth, and lies on top because it was added later.
    ProbeWindow grandchild(nullptr, 0, 0, 50, 50, false);
    grandchild.Attach(windows);
    EXPECT_EQ(grandchild.Parent(), child);
    EXPECT_EQ(grandchild.WindowClip()->Z(), -1000001);
    root->Render();
    auto pos = [&](LClip* c) {
        return std::find(root->Clips().begin(), root->Clips().end(), c) - root->Clips().begin();
    };
    // Both window clips have the same depth, so the order in which they were added decides, as it
    // does for ordinary clips.
    EXPECT_LT(pos(child->WindowClip()), pos(grandchild.WindowClip()));

    // Ticks reach every window down to the root.
    grandchild.Tick(20, kFrameMs);
    EXPECT_EQ(child->timers, 1);
    EXPECT_EQ(root->timers, 1);

    windows.DirtyRects().clear();
    // Closing takes the window off the stack, tells its parent, and drops its window clip and
    // background; the object itself lives until the end of the test.
    grandchild.Close(-1, 0);
    EXPECT_EQ(windows.Top(), child);
    EXPECT_EQ(child->childClosed, 1);
    EXPECT_EQ(grandchild.WindowClip(), nullptr);
    EXPECT_EQ(grandchild.Background(), nullptr);

    // Fetched before Close, since the window no longer gives it out afterwards. It is used only as
    // an address to search for.
    LClip* windowClip = child->WindowClip();
    child->Close(-2, 7);
    EXPECT_EQ(windows.Top(), root.get());
    EXPECT_EQ(root->childClosed, 1);
    EXPECT_EQ(root->closedChild, child);
    EXPECT_EQ(root->closedResult, -2);
    EXPECT_EQ(root->closedParam, 7);
    EXPECT_EQ(std::find(root->Clips().begin(), root->Clips().end(), windowClip), root->Clips().end());

    // A closed window can be attached again.
    child->Attach(windows);
    EXPECT_EQ(windows.Top(), child);
    // Attaching provides a background again, so the window can be drawn as on its first run.
    EXPECT_NE(child->Background(), nullptr);
    child->Close(-1, 0);
}

TEST_F(LEngineTest, ClosingTheRootEndsItWithoutChildClosed)
{
    // One window tests both settings: the background outlives the first Close and is gone after
    // the second, with a new Attach in between.
    root->SetKeepBackground(true);
    root->Close(-1, 0);
    EXPECT_EQ(windows.Top(), nullptr);
    EXPECT_EQ(root->childClosed, 0);
    EXPECT_NE(root->Background(), nullptr);
    root->SetKeepBackground(false);
    root->Attach(windows);
    root->Close(0, 0);
    EXPECT_EQ(root->Background(), nullptr);
}

TEST_F(LEngineTest, ClosingTwiceReportsOnceAndKeepsTheNextWindowCurrent)
{
    ProbeWindow child(nullptr, 0, 0, 40, 40, false);
    child.Attach(windows);
    child.Close(-1, 0);
    // A different result on purpose: had the second call been reported, closedResult would be -2
    // and the count 2.
    child.Close(-2, 0);
    EXPECT_EQ(root->childClosed, 1);
    EXPECT_EQ(root->closedResult, -1);
    EXPECT_EQ(windows.Top(), root.get());

    // Empties the stack, so that the next window attached takes the place of the root.
    root->Close(0, 0);
    ProbeWindow next(screen, 0, 0, 300, 300, false);
    next.Attach(windows);
    root->Close(0, 0);  // the old root again: the new window stays current
    EXPECT_EQ(windows.Top(), &next);
    next.Close(0, 0);
}

TEST_F(LEngineTest, DestroyingAnAttachedWindowLeavesNothingDangling)
{
    auto child = std::make_unique<ProbeWindow>(nullptr, 0, 0, 40, 40, false);
    child->Attach(windows);
    // Counted after Attach, so it includes the child's window clip; destroying the child without
    // closing it must take away exactly that one.
    const size_t before = root->Clips().size();
    child.reset();
    EXPECT_EQ(root->Clips().size(), before - 1);
    EXPECT_EQ(windows.Top(), root.get());
}

TEST_F(LEngineTest, MouseIsRoutedToVisibleControlsInWindowCoordinates)
{
    // Screen point (110, 60) becomes (10, 10) inside the window. The probes do not test the point
    // against their own area, so each visible one answers according to hit.
    root->SetPosition(100, 50);
    auto* first = root->AdoptControl(std::make_unique<ProbeControl>());
    auto* hidden = root->AdoptControl(std::make_unique<ProbeControl>());
    auto* last = root->AdoptControl(std::make_unique<ProbeControl>());
    hidden->SetVisible(false);

    EXPECT_EQ(root->OnMouseMove(110, 60), last);  // the last control that answered true
    EXPECT_EQ(first->lastX, 10);
    EXPECT_EQ(first->lastY, 10);
    EXPECT_EQ(hidden->moves, 0);

    // With both answering false, each visible control is still asked, but none becomes pressed.
    first->hit = false;
    last->hit = false;
    EXPECT_EQ(root->OnLeftDown(120, 70), nullptr);
    EXPECT_EQ(first->downs, 1);
    EXPECT_EQ(hidden->downs, 0);
    // Released with no control pressed: no click, but the last visible control comes back.
    EXPECT_EQ(root->OnLeftUp(120, 70), last);
    EXPECT_EQ(root->clicked, nullptr);
    EXPECT_EQ(first->ups, 0);

    // The fallback moves on to the last control still visible, and to null when there is none.
    last->SetVisible(false);
    EXPECT_EQ(root->OnLeftUp(0, 0), first);
    first->SetVisible(false);
    EXPECT_EQ(root->OnLeftUp(0, 0), nullptr);
}

TEST_F(LEngineTest, PressedControlSuppressesMovesUntilReleasedAndClicks)
{
    auto* button = root->AdoptControl(std::make_unique<ProbeControl>());
    auto* other = root->AdoptControl(std::make_unique<ProbeControl>());
    // Only the button accepts the press, so it alone holds the pressed state.
    other->hit = false;

    EXPECT_EQ(root->OnLeftDown(5, 5), button);
    EXPECT_TRUE(root->LeftButtonDown());
    // Set by hand, so that the test can tell a move that was held back from one that was
    // dispatched and cleared the flag.
    root->TakeHover();
    EXPECT_EQ(root->OnMouseMove(6, 6), nullptr);
    EXPECT_EQ(button->moves, 0);
    EXPECT_EQ(other->moves, 0);
    EXPECT_TRUE(root->HoverTaken());  // not even cleared

    button->SetVisible(false);  // a hidden pressed control still holds the moves
    EXPECT_EQ(root->OnMouseMove(6, 6), nullptr);
    button->SetVisible(true);

    EXPECT_EQ(root->OnLeftUp(6, 6), button);
    EXPECT_EQ(root->clicked, button);
    EXPECT_FALSE(root->LeftButtonDown());
    EXPECT_EQ(other->ups, 0);  // only pressed controls hear the release

    // The release has lifted the block, and the button gets its first move.
    EXPECT_EQ(root->OnMouseMove(6, 6), button);
    EXPECT_FALSE(root->HoverTaken());  // cleared before dispatch; probes never set it
    EXPECT_EQ(button->moves, 1);
}

TEST_F(LEngineTest, KeysGoToEveryKeyControlVisibleOrNot)
{
    auto* keyed = root->AdoptControl(std::make_unique<ProbeControl>());
    auto* plain = root->AdoptControl(std::make_unique<ProbeControl>());
    // This flag alone decides who gets the key; hiding the control makes no difference.
    keyed->acceptsKeys = true;
    keyed->SetVisible(false);
    // Zero comes back although the probe's OnKey answered true.
    EXPECT_EQ(root->OnKeyDown(SDLK_RETURN, KMOD_NONE), 0);
    EXPECT_EQ(keyed->keys, 1);
    EXPECT_EQ(plain->keys, 0);
}

TEST_F(LEngineTest, StampClipBakesFrameZeroIntoBackgroundAndDestroysIt)
{
    int destroyed = 0;
    auto clip = std::make_unique<ProbeClip>(&destroyed);
    // Stamping drops the fractions and puts the clip at (7, 3), so its pixel (5, 5) ends up at
    // (12, 8) in the background.
    clip->SetPos(7.9, 3.2);
    clip->SetAnchors(5, 0);  // ignored by stamping
    clip->SetFrame(1);       // so is the shown frame
    // Read now, because StampClip destroys the clip.
    const Uint32 opaqueCentre = PixelAt(clip->Surface(), 5, 5);
    // Shown first, so that the test also covers stamping a clip that is already in the window's
    // list.
    root->ShowClip(*clip);
    root->StampClip(std::move(clip));
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(root->Clips().empty());
    ASSERT_EQ(root->Invalidated().size(), 1u);
    EXPECT_EQ(root->Invalidated()[0].left, 7);
    SDL_Surface* bg = root->Background();
    EXPECT_EQ(PixelAt(bg, 12, 8) & 0xFFFFFF, opaqueCentre & 0xFFFFFF);
}

TEST_F(LEngineTest, RemoveAllDestroysEveryClipOnce)
{
    int destroyed = 0;
    root->AdoptClip(std::make_unique<ProbeClip>(&destroyed));
    root->AdoptControl(std::make_unique<ProbeControl>(&destroyed));
    LClip* mover = root->AdoptMovingClip(std::make_unique<ProbeClip>(&destroyed));
    // The velocity is a share of the window size per reference step: 0.01 x 300 is 3 px right,
    // -0.02 x 300 is 6 px up in the one step below.
    root->SetVelocity(mover, 0.01, -0.02);
    root->Tick(30, kFrameMs);
    EXPECT_DOUBLE_EQ(mover->X(), 3);
    EXPECT_DOUBLE_EQ(mover->Y(), -6);
    root->RemoveAll();
    // The control and the mover each stand in a second list besides the clips, yet each must be
    // destroyed only once.
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(root->Clips().empty());
    EXPECT_TRUE(root->Controls().empty());
    EXPECT_TRUE(root->MovingClips().empty());
}

// A borrowed clip stays its owner's: destroying it takes it out of the
// window (its place is repainted), RemoveAll lets go of it, and a window
// destroyed first leaves it alive and in no window. Adopting it moves it to
// the adopting window for good.
TEST_F(LEngineTest, BorrowedClipsStayTheirOwnersWhicheverGoesFirst)
{
    int destroyed = 0;
    auto lent = std::make_unique<ProbeClip>(&destroyed);
    lent->SetPos(40, 50);
    root->ShowClip(*lent);
    root->ShowClip(*lent);  // shown twice: listed once
    EXPECT_EQ(root->Clips(), std::vector<LClip*>{lent.get()});
    EXPECT_EQ(lent->Window(), root.get());
    EXPECT_FALSE(root->Owns(lent.get()));
    windows.DirtyRects().clear();
    // The clip's destructor takes it out of the window, so the window is left with no pointer to
    // it.
    lent.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(root->Clips().empty());
    EXPECT_TRUE(HasRect(0, 0, 50, 60, root.get()));  // never drawn: from the origin to (40, 50) + 10

    auto kept = std::make_unique<ProbeClip>(&destroyed);
    root->ShowClip(*kept);
    root->RemoveAll();
    EXPECT_EQ(kept->Window(), nullptr);

    auto other = std::make_unique<ProbeWindow>(screen, 0, 0, 100, 100, false);
    other->ShowClip(*kept);
    root->ShowClip(*kept);  // lent to another window already: nothing happens
    EXPECT_TRUE(root->Clips().empty());
    // The window goes first this time: it has to let go of the clip without destroying it, so the
    // counter stays at 1.
    other.reset();
    EXPECT_EQ(kept->Window(), nullptr);
    EXPECT_EQ(destroyed, 1);

    other = std::make_unique<ProbeWindow>(screen, 0, 0, 100, 100, false);
    other->ShowClip(*kept);
    // Adopting takes the clip out of the window that borrowed it. The move empties kept, so the
    // returned pointer is the one to use from here on.
    LClip* adopted = root->AdoptClip(std::move(kept));
    EXPECT_TRUE(other->Clips().empty());
    EXPECT_EQ(adopted->Window(), root.get());
    EXPECT_TRUE(root->Owns(adopted));
    // The root now owns the clip and destroys it along with itself.
    root.reset();
    EXPECT_EQ(destroyed, 2);
}

// A borrowed control destroyed while it has the keyboard focus leaves the
// controls and the focus with it.
TEST_F(LEngineTest, DestroyedBorrowedControlTakesTheFocusWithIt)
{
    auto control = std::make_unique<ProbeControl>();
    root->ShowControl(*control);
    EXPECT_EQ(root->Controls(), std::vector<LClipControl*>{control.get()});
    // Tab gives the focus to the only control; the check that the focus is lost would mean nothing
    // without it.
    root->OnFocusKey(SDLK_TAB, 0);
    ASSERT_EQ(root->Focus().Focused(), control.get());
    control.reset();
    EXPECT_TRUE(root->Controls().empty());
    EXPECT_TRUE(root->Clips().empty());
    EXPECT_EQ(root->Focus().Focused(), nullptr);
    // With no control focused, Return finds nothing to act on and is reported as not handled.
    EXPECT_FALSE(root->OnFocusKey(SDLK_RETURN, 0));
}

TEST_F(LEngineTest, FullRedrawReplacesOnlyItsOwnRectangles)
{
    LClip* hidden = root->AdoptClip(MakeClip(1, 5, 5));
    hidden->SetVisible(false);
    // A made-up address standing for another window. It is only compared with the owner of a
    // rectangle and must never be dereferenced.
    LEngine* elsewhere = reinterpret_cast<LEngine*>(0x10);
    windows.DirtyRects().push_back(DirtyRect{1, 1, 2, 2, elsewhere});
    // This small rectangle is swallowed by the full one, while the entry of the other owner must
    // survive.
    windows.DirtyRects().push_back(DirtyRect{3, 3, 4, 4, root.get()});
    root->FullRedraw();
    EXPECT_EQ(windows.DirtyRects().size(), 2u);
    EXPECT_TRUE(HasRect(1, 1, 2, 2, elsewhere));
    EXPECT_TRUE(HasRect(0, 0, 300, 300, root.get()));
    // A full redraw records a hidden clip at this special position instead of its real one.
    EXPECT_EQ(root->Renderer().Drawn(*hidden).x, kHiddenClipPos);
}

TEST_F(LEngineTest, OtherRenderModesDrawNothing)
{
    int count = 0;
    // Uses up the full redraw of the first render, so the empty list below is due to the render
    // mode.
    windows.CollectDirty(count);
    windows.DirtyRects().clear();
    root->SetRenderMode(0);
    // In the normal mode a new clip would list the origin and its own place.
    root->AdoptClip(MakeClip(1, 5, 5));
    windows.CollectDirty(count);
    EXPECT_TRUE(windows.DirtyRects().empty());
}
