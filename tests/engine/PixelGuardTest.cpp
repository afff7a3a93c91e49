// The incremental redraw must leave exactly the pixels a full redraw of the
// same state would: a busy scene with a modal child window is driven for
// many ticks, and after every frame the screen and the child's picture are
// compared with full redraws made on separate surfaces.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "EngineTestSupport.h"
#include "TestKit.h"
#include "engine/EngineConstants.h"
#include "engine/LEngine.h"

namespace {

constexpr int kScreenW = 400;
constexpr int kScreenH = 300;

const char* const kScripts[] = {"",           "0,1,2,3,s3",      "3,2,1,0,s0",
                                "0,1,2,i,s2", "1,2,3,1,2,3,2,1", "0,1,0,1,2,g1"};

SDL_Surface* NewScreenLike(int w, int h)
{
    SDL_Surface* screen = testkit::Screen();
    const SDL_PixelFormat* f = screen->format;
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, f->BitsPerPixel, f->format);
}

void PaintPattern(SDL_Surface* s, uint32_t seed)
{
    for (int y = 0; y < s->h; y += 10) {
        for (int x = 0; x < s->w; x += 10) {
            SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), 10, 10};
            SDL_FillRect(s, &r,
                         SDL_MapRGB(s->format, static_cast<Uint8>(x + seed), static_cast<Uint8>(y * 3),
                                    static_cast<Uint8>((x ^ y) + seed * 7)));
        }
    }
}

// Draws a full redraw of win onto reference without a trace on the window:
// the record it leaves in each clip is what the window's renderer has just
// written there, and the dirty rectangles it replaces are put back.
void ReferenceRedraw(LEngine* win, SDL_Surface* reference)
{
    DirtyRectList scratch;  // the window's own list stays as it is
    ClipRenderer painter;
    painter.FullRedraw(win->Clips(), win->Background(), reference, scratch, win, win->Width(), win->Height());
}

class Scene {
public:
    explicit Scene(uint32_t seed) : rng_(seed) {}

    std::unique_ptr<LClip> NewClip(const LEngine& win)
    {
        const int frames = Pick(1, 4);
        std::unique_ptr<LClip> c = enginetest::MakeClip(frames, Pick(3, 40), Pick(3, 30), Pick(0, 3) != 0,
                                                        rng_());
        c->SetPos(Pick(-30, win.Width() + 10) + Pick(0, 9) / 10.0,
                  Pick(-30, win.Height() + 10) + Pick(0, 9) / 10.0);
        c->SetDepth(Pick(-5, 5));
        c->SetSequence(kScripts[Pick(0, 5)]);
        c->SetPeriod(Pick(20, 200));
        c->SetFrame(0);
        if (Pick(0, 3) == 0)
            c->SetAnchors(Pick(0, 6), Pick(0, 6));
        return c;
    }

    // One random change to a window's content.
    void Mutate(LEngine* win)
    {
        const int what = Pick(0, 99);
        std::vector<LClip*> own;
        for (LClip* c : win->Clips()) {
            if (c != nullptr && (windows_.empty() || !IsWindowClip(c)))
                own.push_back(c);
        }
        LClip* c = own.empty() ? nullptr
                               : own[static_cast<size_t>(Pick(0, static_cast<int>(own.size()) - 1))];
        if (what < 12 || c == nullptr) {
            win->AdoptClip(NewClip(*win));
        } else if (what < 18) {
            win->RemoveClip(c);
        } else if (what < 38) {
            const Waypoint p(Pick(-40, win->Width() + 20), Pick(-40, win->Height() + 20),
                             Pick(2, 50) / 1000.0, Pick(0, 9) == 0, 0);
            c->MoveTo(p, Pick(0, 1) == 0, Pick(0, 2) == 0 ? Pick(-5, 5) : kKeepDepth);
            win->InvalidateOrder();
        } else if (what < 46) {
            c->SetVisible(!c->IsVisible());
        } else if (what < 50) {
            c->SetVisible(!c->IsVisible());
            c->MarkDrawn();  // the renderer must notice the visibility alone
        } else if (what < 58) {
            c->SetDepth(Pick(-6, 6));
            win->InvalidateOrder();
        } else if (what < 64) {
            c->SetFrame(Pick(-1, 6));
            c->Play(static_cast<ClipMode>(Pick(0, 2)));
        } else if (what < 68) {
            const int ax = Pick(-5, 5);
            const int ay = Pick(-5, 5);
            c->SetAnchors(ax, ay);
        } else if (what < 71) {
            win->StampClip(NewClip(*win));
        } else if (what < 75) {
            c->MakeImagePrivate();
            SDL_Rect r = {0, 0, static_cast<Uint16>(c->Surface()->w / 2),
                          static_cast<Uint16>(c->PicH() / 2 + 1)};
            SDL_FillRect(c->Surface(), &r, SDL_MapRGBA(c->Surface()->format, 200, 10, 90, 255));
            c->MarkChanged();
        } else if (what < 78) {
            SDL_Rect r = {static_cast<Sint16>(Pick(0, win->Width() - 1)),
                          static_cast<Sint16>(Pick(0, win->Height() - 1)), static_cast<Uint16>(Pick(1, 50)),
                          static_cast<Uint16>(Pick(1, 50))};
            SDL_FillRect(win->Background(), &r, SDL_MapRGB(win->Background()->format, 10, 250, 30));
            win->InvalidateRect(r);
        } else if (what < 82) {
            std::unique_ptr<LClip> other(NewClip(*win));  // a new look of another size
            const double px = c->X();
            const double py = c->Y();
            c->CopyFrom(*other, false);
            c->SetPos(px, py);
        } else if (what < 86) {
            c->SetPos(c->X() + Pick(-8, 8), c->Y() + Pick(-8, 8));
        }
        // otherwise nothing this time
    }

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    std::vector<LEngine*> windows_;

private:
    bool IsWindowClip(const LClip* c) const
    {
        for (const LEngine* w : windows_) {
            if (w->WindowClip() == c)
                return true;
        }
        return false;
    }
    std::mt19937 rng_;
};

class PixelGuardTest : public ::testing::Test {
protected:
    void SetUp() override { enginetest::EnsureVideo(); }
    WindowStack windows;  // outlives every window of a test
};

}  // namespace

TEST_F(PixelGuardTest, IncrementalRedrawEqualsFullRedrawEveryTick)
{
    SDL_Surface* screen = NewScreenLike(kScreenW, kScreenH);
    SDL_Surface* rootRef = NewScreenLike(kScreenW, kScreenH);
    SDL_Surface* childRef = NewScreenLike(180, 140);
    Scene scene(20261215);

    auto root = std::make_unique<LEngine>(screen, 0, 0, kScreenW, kScreenH, false);
    root->Attach(windows);
    PaintPattern(root->Background(), 3);
    auto child = std::make_unique<LEngine>(nullptr, 110, 70, 180, 140, false);
    scene.windows_ = {child.get()};
    for (int i = 0; i < 40; ++i)
        root->AdoptClip(scene.NewClip(*root));
    for (int i = 0; i < 12; ++i)
        child->AdoptClip(scene.NewClip(*child));

    int compared = 0;
    int childCompared = 0;
    for (int tick = 0; tick < 600; ++tick) {
        SCOPED_TRACE(tick);
        // Open and close the modal child now and then; on the opening tick the
        // root also loses a clip, so both windows have work in the same frame.
        if (tick % 150 == 40) {
            if (!root->Clips().empty())
                root->RemoveClip(root->Clips().front());
            child->Attach(windows);
            ASSERT_EQ(windows.Top(), child.get());
            PaintPattern(child->Background(), static_cast<uint32_t>(tick));
        } else if (tick % 150 == 120) {
            child->Close(-1, 0);
            ASSERT_EQ(windows.Top(), root.get());
        } else if (tick % 150 == 80) {
            child->SetPosition(scene.Pick(0, 200), scene.Pick(0, 150));
        }
        const int changes = scene.Pick(0, 6);
        for (int i = 0; i < changes; ++i) {
            const bool inChild = windows.Top() == child.get() && scene.Pick(0, 1) == 0;
            scene.Mutate(inChild ? static_cast<LEngine*>(child.get()) : root.get());
        }

        windows.Top()->Tick(scene.Pick(0, 100), kFrameMs);
        int clipCount = 0;
        windows.CollectDirty(clipCount);
        windows.DirtyRects().clear();

        if (windows.Top() == child.get()) {
            ReferenceRedraw(child.get(), childRef);
            const long diff = enginetest::FirstDifference(child->WindowClip()->Surface(), childRef);
            ASSERT_EQ(diff, -1) << "child pixel " << diff % 180 << "," << diff / 180;
            ++childCompared;
        }
        ReferenceRedraw(root.get(), rootRef);
        const long diff = enginetest::FirstDifference(screen, rootRef);
        ASSERT_EQ(diff, -1) << "screen pixel " << diff % kScreenW << "," << diff / kScreenW;
        ++compared;
    }
    EXPECT_EQ(compared, 600);
    EXPECT_GT(childCompared, 200);
    EXPECT_GT(root->Clips().size(), 5u);

    if (windows.Top() == child.get())
        child->Close(-1, 0);
    child.reset();
    root.reset();
    SDL_FreeSurface(childRef);
    SDL_FreeSurface(rootRef);
    SDL_FreeSurface(screen);
}

// The state that exposed stale pixels before: a clip first drawn by a full
// redraw and hidden before the next frame must still be erased.
TEST_F(PixelGuardTest, ClipShownByFullRedrawAndHiddenAtOnceIsErased)
{
    SDL_Surface* screen = NewScreenLike(100, 100);
    SDL_Surface* ref = NewScreenLike(100, 100);
    auto root = std::make_unique<LEngine>(screen, 0, 0, 100, 100, false);
    root->Attach(windows);
    PaintPattern(root->Background(), 1);
    LClip* clip = root->AdoptClip(enginetest::MakeClip(1, 20, 20, false));
    clip->SetPos(30, 30);
    int count = 0;
    windows.CollectDirty(count);  // full redraw draws the clip
    windows.DirtyRects().clear();
    clip->SetVisible(false);
    windows.CollectDirty(count);
    ReferenceRedraw(root.get(), ref);
    EXPECT_EQ(enginetest::FirstDifference(screen, ref), -1);
    root.reset();
    SDL_FreeSurface(ref);
    SDL_FreeSurface(screen);
}

// A clip that only steps to another frame repaints the pixels in which the
// two frames differ, and the screen stays as a full redraw paints it; a
// step to a frame alike on screen repaints nothing, and a picture changed in place
// repaints the whole frame.
TEST_F(PixelGuardTest, AStepToAnotherFrameRepaintsWhatDiffers)
{
    SDL_Surface* screen = NewScreenLike(100, 100);
    SDL_Surface* ref = NewScreenLike(100, 100);
    auto root = std::make_unique<LEngine>(screen, 0, 0, 100, 100, false);
    root->Attach(windows);
    PaintPattern(root->Background(), 2);
    // Three 20 x 10 frames: 1 differs from 0 in a 3 x 2 patch, 2 from 0
    // only in a pixel no one sees.
    LClip* clip = root->AdoptClip(enginetest::MakeClip(3, 20, 10, true, 7));
    SDL_Surface* strip = clip->Surface();
    ASSERT_FALSE(SDL_MUSTLOCK(strip));
    for (int frame = 1; frame < 3; ++frame) {
        SDL_Rect from = {0, 0, 20, 10}, to = {static_cast<Sint16>(20 * frame), 0, 20, 10};
        SDL_SetSurfaceBlendMode(strip, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(strip, &from, strip, &to);
    }
    SDL_Rect patch = {20 + 5, 4, 3, 2};
    SDL_FillRect(strip, &patch, SDL_MapRGBA(strip->format, 250, 10, 10, 255));
    // A wholly transparent pixel that holds another colour in frame 2.
    for (int frame = 0; frame < 3; ++frame) {
        SDL_Rect clear = {static_cast<Sint16>(20 * frame + 1), 1, 1, 1};
        SDL_FillRect(strip, &clear, SDL_MapRGBA(strip->format, frame == 2 ? 200 : 0, 0, 0, 0));
    }
    SDL_SetSurfaceBlendMode(strip, SDL_BLENDMODE_BLEND);
    clip->Stop();
    clip->SetPos(30, 40);
    int count = 0;
    windows.CollectDirty(count);  // the first frame: a full redraw
    windows.CollectDirty(count);  // and the new clip's first repaint
    windows.DirtyRects().clear();

    struct FrameStep {
        int frame;
        bool pictureChanged;
        SDL_Rect repainted;  // empty: nothing
    } steps[] = {
        {1, false, {35, 44, 3, 2}},
        {2, false, {35, 44, 3, 2}},  // back to frame 0's pixels
        {0, false, {0, 0, 0, 0}},    // frames alike on screen
        {0, true, {30, 40, 20, 10}},
    };
    for (const FrameStep& step : steps) {
        SCOPED_TRACE(step.frame);
        clip->SetFrame(step.frame);
        if (step.pictureChanged) {
            clip->MarkChanged();
        }
        windows.CollectDirty(count);
        if (step.repainted.w == 0) {
            EXPECT_TRUE(windows.DirtyRects().empty());
        } else {
            ASSERT_EQ(windows.DirtyRects().size(), 1u);
            const DirtyRect& r = windows.DirtyRects().front();
            EXPECT_EQ(r.left, step.repainted.x);
            EXPECT_EQ(r.top, step.repainted.y);
            EXPECT_EQ(r.right - r.left, step.repainted.w);
            EXPECT_EQ(r.bottom - r.top, step.repainted.h);
        }
        windows.DirtyRects().clear();
        ReferenceRedraw(root.get(), ref);
        EXPECT_EQ(enginetest::FirstDifference(screen, ref), -1);
    }
    root.reset();
    SDL_FreeSurface(ref);
    SDL_FreeSurface(screen);
}

// A child opening with a full redraw in the same frame in which the root
// lost a clip: the root's rectangle must survive the child's full redraw.
TEST_F(PixelGuardTest, ChildFullRedrawKeepsTheRootsRectangles)
{
    SDL_Surface* screen = NewScreenLike(kScreenW, kScreenH);
    SDL_Surface* ref = NewScreenLike(kScreenW, kScreenH);
    auto root = std::make_unique<LEngine>(screen, 0, 0, kScreenW, kScreenH, false);
    root->Attach(windows);
    PaintPattern(root->Background(), 5);
    LClip* clip = root->AdoptClip(enginetest::MakeClip(1, 20, 20, false));
    clip->SetPos(300, 200);
    int count = 0;
    windows.CollectDirty(count);
    windows.DirtyRects().clear();

    root->RemoveClip(clip);
    LEngine child(nullptr, 0, 0, 100, 100, false);
    child.Attach(windows);
    windows.CollectDirty(count);
    ReferenceRedraw(root.get(), ref);
    EXPECT_EQ(enginetest::FirstDifference(screen, ref), -1);

    child.Close(-1, 0);
    root.reset();
    SDL_FreeSurface(ref);
    SDL_FreeSurface(screen);
}
