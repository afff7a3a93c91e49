/*
 * Exercises LClip without files, on strips made in memory: step scripts and their timing, sharing
 * and copying of images, blank clips, drawing, anchors, hit tests and the waypoint queue. Two
 * numbers must be kept apart throughout. Frame() is the index of the current step in the script,
 * while ShownFrame works out which picture of the strip is shown from the source rectangle. They
 * agree without a script and usually differ with one. Tests that set no period rely on a step
 * lasting 200 ms.
 */
#include "engine/LClip.h"
#include "engine/SurfaceUtils.h"

#include <gtest/gtest.h>

#include <memory>

#include "EngineTestSupport.h"
#include "engine/EngineConstants.h"

using enginetest::MakeClip;
using enginetest::PixelAt;

namespace {

// The frame a clip shows, read back from its source rectangle.
int ShownFrame(const LClip& c)
{
    // Frames lie side by side, so the left edge divided by the frame width gives the frame. The
    // clip needs an image, or the width would be no valid divisor.
    return c.FrameRect().x / c.PicW();
}

// A script of 36 steps that names frames up to 23, hence the strip of 24 frames in its test. The
// index of a step and the frame it names part ways from step 11, "s10", onwards.
const char* const kIntroDropScript =
    "0,1,2,3,4,5,6,7,8,9,10,s10,11,12,11,15,g13,11,12,13,14,13,12,11,16,15,16,11,17,18,19,20,21,22,23,i";

// Opens the video mode before each test; further calls are harmless because the mode is opened
// once per program.
class LClipTest : public ::testing::Test {
protected:
    void SetUp() override { enginetest::EnsureVideo(); }
};

}  // namespace

// How a clip is used: a strip of frames, a script, a period, and the window
// calling Update every tick.
TEST_F(LClipTest, ScriptWithStopShowsEachFrameForOnePeriodThenStops)
{
    std::unique_ptr<LClip> clip(MakeClip(2, 10, 8));
    clip->SetSequence("0,1,s1");
    clip->SetPeriod(500);
    clip->SetFrame(0);
    // With a script set, this counts its steps, here three, and not the two frames of the picture.
    EXPECT_EQ(clip->FrameCount(), 3);

    // 499 ms is one short of the period, so the next single millisecond completes it; this pins
    // the step to exactly 500 ms.
    clip->Update(499);
    EXPECT_EQ(ShownFrame(*clip), 0);
    clip->Update(1);
    EXPECT_EQ(ShownFrame(*clip), 1);
    EXPECT_EQ(clip->Mode(), CLIP_PLAY_FORWARD);
    clip->Update(499);
    EXPECT_EQ(ShownFrame(*clip), 1);
    // Entering step 2, "s1", shows frame 1 once more and stops the clip, so even the long update
    // below changes nothing.
    clip->Update(1);
    EXPECT_EQ(ShownFrame(*clip), 1);
    EXPECT_EQ(clip->Mode(), CLIP_STOPPED);
    EXPECT_EQ(clip->Frame(), 2);
    clip->Update(5000);
    EXPECT_EQ(clip->Frame(), 2);
    EXPECT_EQ(ShownFrame(*clip), 1);
}

TEST_F(LClipTest, JumpInIntroDropScriptShowsItsFrameAndContinuesAfterIt)
{
    std::unique_ptr<LClip> clip(MakeClip(24, 4, 4));
    clip->SetSequence(kIntroDropScript);
    ASSERT_EQ(clip->FrameCount(), 36);
    EXPECT_EQ(clip->Sequence()[16].kind, STEP_JUMP);
    EXPECT_EQ(clip->Sequence()[16].value, 13);

    clip->SetFrame(15);
    EXPECT_EQ(ShownFrame(*clip), 15);
    clip->Update(200);  // reaches step 16, "g13"
    // The jump makes 13 the current step but also shows picture 13, although step 13 itself names
    // picture 12. Playing on from there reaches step 14.
    EXPECT_EQ(clip->Frame(), 13);
    EXPECT_EQ(ShownFrame(*clip), 13);
    clip->Update(200);  // continues with step 14, "11"
    EXPECT_EQ(clip->Frame(), 14);
    EXPECT_EQ(ShownFrame(*clip), 11);

    // A stop step takes effect when it is set directly, not only when playing reaches it.
    clip->SetFrame(11);  // "s10"
    EXPECT_EQ(ShownFrame(*clip), 10);
    EXPECT_EQ(clip->Mode(), CLIP_STOPPED);
}

TEST_F(LClipTest, HideStepHidesOnceAndAnimationGoesOn)
{
    std::unique_ptr<LClip> clip(MakeClip(3, 5, 5));
    clip->SetSequence("0,1,2,i,s2");
    clip->SetFrame(2);
    // Clears the changed flag, so the flag seen after the update can only come from the hide step.
    clip->MarkDrawn();
    clip->Update(200);
    EXPECT_FALSE(clip->IsVisible());
    EXPECT_TRUE(clip->IsChanged());
    EXPECT_EQ(ShownFrame(*clip), 3);  // a hide step shows its own index
    // Moves on to "s2", which shows its frame and stops but does not make the clip visible again.
    clip->Update(200);
    EXPECT_EQ(ShownFrame(*clip), 2);
    EXPECT_EQ(clip->Mode(), CLIP_STOPPED);
    EXPECT_FALSE(clip->IsVisible());
}

TEST_F(LClipTest, ParsesEveryTokenKind)
{
    struct Case {
        const char* script;
        std::vector<Step> steps;
        bool stops;  // the parse alone leaves the clip stopped
    };
    // Each token gives one step, and a token without a number of its own takes the last number
    // read, or 0 if there was none. That is why "i" after "g4" carries 4 and a leading "x" carries
    // 0. A trailing comma adds no step. The empty script and "3," leave the clip stopped, while
    // "3" and "3,4," do not.
    const std::vector<Case> cases = {
        {"0,1,2", {{STEP_SHOW, 0}, {STEP_SHOW, 1}, {STEP_SHOW, 2}}, false},
        {"12,s3,g4,i,l5,m6",
         {{STEP_SHOW, 12}, {STEP_STOP, 3}, {STEP_JUMP, 4}, {STEP_HIDE, 4}, {STEP_MARK_L, 5}, {STEP_MARK_M, 6}},
         false},
        {"x,7,?",
         {{STEP_SHOW, 0}, {STEP_SHOW, 7}, {STEP_SHOW, 7}},
         false},  // unknown tokens repeat the last number
        {"", {}, true},
        {"3,", {{STEP_SHOW, 3}}, true},
        {"3", {{STEP_SHOW, 3}}, false},  // a single token without a comma is not checked
        {"3,4,", {{STEP_SHOW, 3}, {STEP_SHOW, 4}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        LClip clip;
        // A leftover of this longer script would show in the step count compared below.
        clip.SetSequence("9,9,9");  // replaced by the new script
        clip.SetSequence(c.script);
        ASSERT_EQ(clip.Sequence().size(), c.steps.size());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(clip.Sequence()[i].kind, c.steps[i].kind) << i;
            EXPECT_EQ(clip.Sequence()[i].value, c.steps[i].value) << i;
        }
        EXPECT_EQ(clip.Mode() == CLIP_STOPPED, c.stops);
    }
}

TEST_F(LClipTest, SetFrameWrapsAtBothEnds)
{
    struct Case {
        const char* script;
        int step;
        int cFrame;
        int frame;
    };
    // Columns are the script, the step asked for, the step expected and the picture shown. A step
    // past the end goes to the first one, not to the remainder: with five steps, 99 gives 0,
    // whereas 99 % 5 would give 4. A negative step goes to the last one.
    const Case cases[] = {
        {"", 4, 0, 0},          {"", -1, 3, 3},          {"", 2, 2, 2},
        {"3,2,1,0,1", 5, 0, 3}, {"3,2,1,0,2", -1, 4, 2}, {"3,2,1,0,1", 99, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.script << " step " << c.step);
        std::unique_ptr<LClip> clip(MakeClip(4, 6, 6));
        // The rows with an empty script are meant to run on the plain four frames, so no script is
        // set; setting an empty one would stop the clip.
        if (c.script[0] != '\0')
            clip->SetSequence(c.script);
        clip->SetFrame(c.step);
        EXPECT_EQ(clip->Frame(), c.cFrame);
        EXPECT_EQ(ShownFrame(*clip), c.frame);
    }
}

TEST_F(LClipTest, BackwardPlayWrapsFromFirstToLastStep)
{
    std::unique_ptr<LClip> clip(MakeClip(4, 6, 6));
    clip->Play(CLIP_PLAY_BACKWARD);
    clip->SetFrame(0);
    clip->Update(200);
    EXPECT_EQ(clip->Frame(), 3);
    EXPECT_EQ(ShownFrame(*clip), 3);
    clip->Update(200);
    EXPECT_EQ(clip->Frame(), 2);

    // Play is not called again, so the step from 0 to 6, the last of seven, also shows that a new
    // script keeps the direction.
    clip->SetSequence("1,2,3,4,3,2,1");
    clip->SetFrame(0);
    clip->Update(200);
    EXPECT_EQ(clip->Frame(), 6);
}

TEST_F(LClipTest, UpdateDropsTheTimeBeyondThePeriod)
{
    std::unique_ptr<LClip> clip(MakeClip(4, 6, 6));
    clip->SetFrame(0);
    clip->Update(250);
    EXPECT_EQ(clip->Frame(), 1);
    EXPECT_EQ(clip->StepTimeMs(), 0);
    // The earlier 250 ms passed the 200 ms period by 50. Had those been carried over, 50 + 199
    // would have been enough for another step.
    clip->Update(199);  // would have stepped had the 50 ms been kept
    EXPECT_EQ(clip->Frame(), 1);
    clip->Update(1);
    EXPECT_EQ(clip->Frame(), 2);
}

TEST_F(LClipTest, OneFrameClipNeverAnimates)
{
    for (ClipMode m : {CLIP_PLAY_FORWARD, CLIP_PLAY_BACKWARD}) {
        std::unique_ptr<LClip> clip(MakeClip(1, 6, 6));
        clip->Play(m);
        clip->MarkDrawn();
        clip->Update(10000);
        EXPECT_EQ(clip->Frame(), 0);
        // No time is gathered either, so nothing is pending however long the update was.
        EXPECT_EQ(clip->StepTimeMs(), 0);
        EXPECT_FALSE(clip->IsChanged());
    }
    // A script of three steps does not animate a clip that has no image.
    LClip noImage;
    noImage.SetSequence("0,1,2");
    noImage.Update(1000);
    EXPECT_EQ(noImage.Frame(), 0);
}

TEST_F(LClipTest, CopiesShareTheImageUntilOneIsMadePrivate)
{
    std::unique_ptr<LClip> proto(MakeClip(3, 10, 10));
    proto->SetSequence("0,1,2,i,s2");
    proto->SetPeriod(300);
    proto->SetPos(12.5, 7.0);
    proto->SetDepth(-11);
    proto->SetUserValue(4);
    // Gives the source a pending waypoint, without which the check that the copy is not moving
    // would prove nothing.
    proto->MoveTo(Waypoint(1, 1, 0.1), false, kKeepDepth);

    LClip a;
    LClip b;
    a.CopyFrom(*proto, false);
    b.CopyFrom(*proto, false);
    ASSERT_EQ(a.Image(), proto->Image());
    // One reference for the source and one for each of the two copies.
    EXPECT_EQ(proto->Image()->refCount, 3);
    EXPECT_EQ(a.Sequence().size(), 5u);
    EXPECT_EQ(a.GetPeriod(), 300);
    EXPECT_EQ(a.X(), 12.5);
    EXPECT_EQ(a.Z(), -11);
    EXPECT_EQ(a.UserValue(), 4);
    EXPECT_EQ(a.PicW(), 10);
    EXPECT_FALSE(a.IsMoving());  // the waypoint queue is the copy's own

    const uint32_t before = PixelAt(b.Surface(), 3, 3);
    // Detaches this clip alone: the shared image drops from three references to two, and the new
    // one starts at one with the same pixels.
    a.MakeImagePrivate();
    ASSERT_NE(a.Image(), proto->Image());
    EXPECT_EQ(proto->Image()->refCount, 2);
    EXPECT_EQ(a.Image()->refCount, 1);
    EXPECT_EQ(PixelAt(a.Surface(), 3, 3), before);
    *reinterpret_cast<Uint32*>(a.Surface()->pixels) ^= 0x00FFFFFFu;
    // One pixel of the private image has just been inverted in its colour bits. The two clips that
    // still share must agree with each other and differ from it.
    EXPECT_EQ(PixelAt(b.Surface(), 0, 0), PixelAt(proto->Surface(), 0, 0));
    EXPECT_NE(PixelAt(a.Surface(), 0, 0), PixelAt(b.Surface(), 0, 0));

    LClip own;
    own.CopyFrom(*proto, true);
    EXPECT_NE(own.Image(), proto->Image());
    EXPECT_EQ(own.Image()->refCount, 1);
    EXPECT_EQ(own.Image()->frameCount, 3);
    // Column 25 is in the third frame and row 9 is the last, so the copy must cover the whole
    // strip.
    EXPECT_EQ(PixelAt(own.Surface(), 25, 9), PixelAt(proto->Surface(), 25, 9));

    {
        LClip c;
        c.ShareImage(b);
        EXPECT_EQ(proto->Image()->refCount, 3);
    }
    // The clip in the inner block has been destroyed and gave back its reference.
    EXPECT_EQ(proto->Image()->refCount, 2);
}

TEST_F(LClipTest, CreateBlankMakesOneStoppedFrameOfTheClipSize)
{
    for (bool withAlpha : {false, true}) {
        LClip c;
        // Set beforehand to show that making a blank also discards the script.
        c.SetSequence("0,1,2");
        c.CreateBlank(30, 20, withAlpha);
        ASSERT_NE(c.Surface(), nullptr);
        EXPECT_EQ(c.Surface()->w, 30);
        EXPECT_EQ(c.Surface()->h, 20);
        EXPECT_EQ(c.Image()->frameCount, 1);
        EXPECT_EQ(c.Image()->refCount, 1);
        EXPECT_TRUE(c.Sequence().empty());
        EXPECT_EQ(c.Mode(), CLIP_STOPPED);
        EXPECT_EQ(c.FrameRect().w, 30);
        EXPECT_EQ(c.Surface()->format->Amask != 0, withAlpha);
    }
}

TEST_F(LClipTest, DrawClipAt0CopiesRawOrBlends)
{
    std::unique_ptr<LClip> src(MakeClip(2, 8, 8, true));
    // Selects the second frame, which starts at column 8 of the strip; this is why 8 is added to
    // the columns read below.
    src->SetFrame(1);
    const uint32_t centre = PixelAt(src->Surface(), 8 + 4, 4);
    const uint32_t corner = PixelAt(src->Surface(), 8 + 0, 0);
    ASSERT_EQ(corner >> 24, 0u);  // transparent corner

    LClip raw;
    raw.CreateBlank(8, 8, true);
    raw.DrawClipAt0(*src, true);
    const SDL_PixelFormat* f = raw.Surface()->format;
    Uint8 r, g, b, a, sr, sg, sb, sa;
    // Channels are compared instead of raw pixel values, because the two surfaces may use
    // different formats.
    SDL_GetRGBA(PixelAt(raw.Surface(), 4, 4), f, &r, &g, &b, &a);
    SDL_GetRGBA(centre, src->Surface()->format, &sr, &sg, &sb, &sa);
    EXPECT_EQ(r, sr);
    EXPECT_EQ(g, sg);
    EXPECT_EQ(b, sb);
    EXPECT_EQ(a, sa);
    EXPECT_TRUE(IsBlending(src->Surface()));  // restored after the raw copy

    LClip blended;
    blended.CreateBlank(8, 8, false);
    blended.DrawClipAt0(*src, false);
    SDL_GetRGBA(PixelAt(blended.Surface(), 0, 0), blended.Surface()->format, &r, &g, &b, &a);
    // The corner has alpha 0 but the colour 97, 11, 5 from frame 1 and seed 1. A raw copy would
    // have written that colour, so black proves that blending took place.
    EXPECT_EQ(r | g | b, 0);  // the transparent corner left the black blank untouched
}

TEST_F(LClipTest, AnchorsFromValuesAndFromText)
{
    std::unique_ptr<LClip> clip(MakeClip(3, 10, 10));
    // Fills the table with the same anchor for each of the three frames.
    clip->SetAnchors(3, 4);
    ASSERT_EQ(clip->Anchors().size(), 3u);
    EXPECT_EQ(clip->Anchors()[2].x, 3);
    EXPECT_EQ(clip->AlignX(), 3);
    EXPECT_EQ(clip->AlignY(), 4);

    clip->SetAnchorTexts("1,2 3,4 5", "7,8 9,10 11,12");
    // The flag picks the text: false reads the first, true the second. Pairs are separated by
    // spaces and assigned to the frames in order.
    clip->ParseAnchors(false);
    EXPECT_EQ(clip->Anchors()[1].x, 3);
    EXPECT_EQ(clip->Anchors()[1].y, 4);
    EXPECT_EQ(clip->Anchors()[2].x, 5);
    EXPECT_EQ(clip->Anchors()[2].y, 0);  // a missing number reads as 0
    clip->SetFrame(1);
    EXPECT_EQ(clip->AlignX(), 3);
    EXPECT_EQ(clip->AlignY(), 4);

    clip->ParseAnchors(true);
    EXPECT_EQ(clip->AlignX(), 9);  // reapplied to the current frame
    EXPECT_EQ(clip->Anchors()[2].y, 12);

    // The anchor table has one entry per frame, so without an image the call leaves it empty and
    // the alignment at 0.
    LClip noImage;
    noImage.SetAnchors(5, 5);
    EXPECT_EQ(noImage.AlignX(), 0);
    EXPECT_TRUE(noImage.Anchors().empty());
}

TEST_F(LClipTest, ScriptFrameBeyondAnchorTableKeepsTheAnchor)
{
    std::unique_ptr<LClip> clip(MakeClip(3, 10, 10));
    clip->SetAnchors(2, 2);
    clip->SetSequence("0,1,7");
    // The table has entries 0 to 2 only, so the lookup for picture 7 must be skipped and the
    // alignment already in force stays.
    clip->SetFrame(2);  // frame 7 has no anchor entry
    EXPECT_EQ(clip->AlignX(), 2);
}

TEST_F(LClipTest, HitTestUsesTheFrameBoxAtPositionMinusAnchor)
{
    std::unique_ptr<LClip> clip(MakeClip(2, 5, 4));
    clip->SetPos(10.7, 20.2);
    clip->SetAnchors(2, 3);
    struct Case {
        int px, py;
        bool hit;
    };
    // The position counts as whole pixels, 10 and 20, so the 5 x 4 box starts at (10 - 2, 20 - 3)
    // = (8, 17). It covers columns 8 to 12 and rows 17 to 20; the misses lie one pixel outside
    // each side.
    const Case cases[] = {{8, 17, true},   {12, 20, true}, {7, 17, false},
                          {13, 17, false}, {8, 16, false}, {8, 21, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(clip->HitTest(c.px, c.py), c.hit) << c.px << "," << c.py;
    }
    int lx = 12;
    int ly = 18;
    // The arguments are both input and output: on a hit they become offsets in the box, 12 - 8 = 4
    // and 18 - 17 = 1.
    EXPECT_TRUE(clip->HitTestToLocal(lx, ly));
    EXPECT_EQ(lx, 4);
    EXPECT_EQ(ly, 1);
}

TEST_F(LClipTest, MoveToAndMoveAlongQueueInOrder)
{
    LClip clip;
    clip.SetDepth(5);
    clip.MoveTo(Waypoint(1, 1, 0.1, false, 1), false, kKeepDepth);
    // With false the new waypoints go behind those already queued, and the depth -7 replaces the
    // earlier 5.
    clip.MoveAlong({Waypoint(2, 2, 0.1, false, 2), Waypoint(3, 3, 0.1, true, 3)}, false, -7);
    ASSERT_EQ(clip.Waypoints().size(), 3u);
    EXPECT_EQ(clip.Waypoints()[0].user, 1);
    EXPECT_EQ(clip.Waypoints()[2].user, 3);
    EXPECT_TRUE(clip.Waypoints()[2].removeOnArrival);
    EXPECT_EQ(clip.Z(), -7);
    // With true the queue is emptied first, so only this waypoint remains, while kKeepDepth leaves
    // the depth at -7.
    clip.MoveTo(Waypoint(9, 9, 0.1, false, 9), true, kKeepDepth);
    ASSERT_EQ(clip.Waypoints().size(), 1u);
    EXPECT_EQ(clip.Waypoints()[0].user, 9);
    EXPECT_EQ(clip.Z(), -7);
    clip.MoveAlong({Waypoint(4, 4, 0.1)}, true, kKeepDepth);
    ASSERT_EQ(clip.Waypoints().size(), 1u);
    EXPECT_EQ(clip.Waypoints()[0].x, 4);
}
