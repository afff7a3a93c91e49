#include "engine/WindowStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/LEngine.h"

namespace {

// A window that records the results of the children that closed over it.
struct ParentWindow : LEngine {
    ParentWindow(SDL_Surface* s, int px, int py, int pw, int ph) : LEngine(s, px, py, pw, ph, false) {}
    std::vector<int> childResults;
    void OnChildClosed(LEngine*, int result, int) override { childResults.push_back(result); }
};

bool Owns(const DirtyRectList& list, const LEngine* owner)
{
    return std::any_of(list.begin(), list.end(), [owner](const DirtyRect& d) { return d.owner == owner; });
}

// A clip of 10 x 10 at (px, py), shown and taken out again: its place waits
// in the window's list.
void RemoveAClipAt(LEngine& w, int px, int py)
{
    LClip* clip = w.AdoptClip(enginetest::MakeClip(1, 10, 10));
    clip->SetPos(px, py);
    w.RemoveClip(clip);
}

class WindowStackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        enginetest::EnsureVideo();
        screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 200, 200, 32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0);
    }
    void TearDown() override { SDL_FreeSurface(screen); }
    SDL_Surface* screen = nullptr;
};

}  // namespace

// A modal child attached over a root takes the root's stack and closes back
// to it; a second stack with a root of its own shares neither the top nor
// the rectangles.
TEST_F(WindowStackTest, ModalChildClosesBackToItsParentAndStacksShareNothing)
{
    WindowStack game;
    WindowStack other;
    EXPECT_EQ(game.Top(), nullptr);
    ParentWindow root(screen, 0, 0, 200, 200);
    ParentWindow otherRoot(screen, 0, 0, 200, 200);
    root.Attach(game);
    otherRoot.Attach(other);

    ParentWindow child(nullptr, 20, 30, 60, 40);
    child.Attach(game);
    EXPECT_EQ(game.Top(), &child);
    EXPECT_EQ(child.Parent(), &root);
    EXPECT_EQ(child.Stack(), &game);
    EXPECT_EQ(other.Top(), &otherRoot);

    int clipCount = 0;
    game.CollectDirty(clipCount);  // both windows' first frame: each repaints the whole of itself
    EXPECT_TRUE(Owns(game.DirtyRects(), &root));
    EXPECT_TRUE(Owns(game.DirtyRects(), &child));
    EXPECT_TRUE(other.DirtyRects().empty());
    game.DirtyRects().clear();
    RemoveAClipAt(otherRoot, 5, 5);
    EXPECT_TRUE(game.DirtyRects().empty());
    EXPECT_TRUE(Owns(other.DirtyRects(), &otherRoot));

    child.Close(-2, 0);
    EXPECT_EQ(game.Top(), &root);
    EXPECT_EQ(root.childResults, std::vector<int>{-2});
    EXPECT_EQ(other.Top(), &otherRoot);
    EXPECT_TRUE(otherRoot.childResults.empty());
    otherRoot.Close(-1, 0);
    EXPECT_EQ(other.Top(), nullptr);
    EXPECT_EQ(game.Top(), &root);
}

// A child destroyed while still on top, with rectangles waiting for the
// frame: they leave the stack's list with it, the root's stay, and the root
// is the top again and draws the next frame.
TEST_F(WindowStackTest, DestroyedWindowTakesItsRectanglesOffTheStack)
{
    WindowStack windows;
    ParentWindow root(screen, 0, 0, 200, 200);
    root.Attach(windows);
    int clipCount = 0;
    windows.CollectDirty(clipCount);
    windows.DirtyRects().clear();

    auto child = std::make_unique<ParentWindow>(nullptr, 20, 30, 60, 40);
    child->Attach(windows);
    RemoveAClipAt(*child, 1, 2);
    RemoveAClipAt(root, 100, 110);
    ASSERT_TRUE(Owns(windows.DirtyRects(), child.get()));
    const LEngine* gone = child.get();
    child.reset();

    EXPECT_EQ(windows.Top(), &root);
    EXPECT_FALSE(Owns(windows.DirtyRects(), gone));
    // The root's clip, and where the child's picture was in the root.
    EXPECT_EQ(windows.DirtyRects().size(), 2u);
    EXPECT_TRUE(std::all_of(windows.DirtyRects().begin(), windows.DirtyRects().end(),
                            [&root](const DirtyRect& d) { return d.owner == &root; }));
    clipCount = 0;
    windows.CollectDirty(clipCount);
    EXPECT_EQ(clipCount, 0);  // only the root is left, and its clips are gone
}

// A window never attached keeps its rectangles in a list of its own, so a
// window drawn by a test or a tool needs no stack; attaching it drops them,
// since the attach repaints the whole window at the next frame.
TEST_F(WindowStackTest, NeverAttachedWindowKeepsItsRectanglesToItself)
{
    WindowStack windows;
    ParentWindow loose(screen, 0, 0, 100, 80);
    EXPECT_EQ(loose.Stack(), nullptr);
    RemoveAClipAt(loose, 30, 40);
    ASSERT_EQ(loose.DirtyRects().size(), 1u);
    EXPECT_EQ(loose.DirtyRects()[0].owner, &loose);
    loose.FullRedraw();
    ASSERT_EQ(loose.DirtyRects().size(), 1u);
    EXPECT_EQ(loose.DirtyRects()[0].right, 100);
    EXPECT_EQ(loose.DirtyRects()[0].bottom, 80);
    EXPECT_TRUE(windows.DirtyRects().empty());

    loose.Attach(windows);
    EXPECT_EQ(&loose.DirtyRects(), &windows.DirtyRects());
    EXPECT_TRUE(windows.DirtyRects().empty());
    int clipCount = 0;
    windows.CollectDirty(clipCount);
    ASSERT_EQ(windows.DirtyRects().size(), 1u);
    EXPECT_EQ(windows.DirtyRects()[0].owner, &loose);
    EXPECT_EQ(windows.DirtyRects()[0].right, 100);
}
