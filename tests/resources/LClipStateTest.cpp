/*
 * Saves a clip with distinctive values, loads them into a second clip and checks which state
 * travels and which stays. The second clip gets a play mode and a waypoint of its own beforehand,
 * so the test can see that loading leaves both alone. Further loads from the same reader cover
 * unchanged values and a name that was not saved.
 */
#include "engine/LClip.h"

#include <gtest/gtest.h>

#include "ResourceTestUtil.h"
#include "engine/EngineConstants.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

namespace {

class LClipStateTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
};

TEST_F(LClipStateTest, SaveAndLoadRestoreExactlyTheNineFields)
{
    // A four-frame strip, so that the step, the anchor and the time gathered
    // can take values of their own.
    LClip saved;
    ASSERT_TRUE(
        saved.SetImageSurface(SDL_CreateRGBSurfaceWithFormat(0, 40, 10, 32, SDL_PIXELFORMAT_ARGB8888), 4));
    saved.SetPos(123.75, -4.5);
    saved.SetDepth(17);
    saved.SetAnchors(22, 33);
    // The long period comes first so that Update(150) only gathers time: 150 is below 400, and the
    // frame stays 3. With the later period of 40 already set, the same update would be long enough
    // to step.
    saved.SetPeriod(400);
    saved.SetFrame(3);
    saved.Update(150);
    saved.SetVisible(false);
    saved.SetPeriod(40);
    saved.Stop();
    ASSERT_EQ(saved.StepTimeMs(), 150);
    ASSERT_EQ(saved.Frame(), 3);

    const std::string path = dir / "clip.sav";
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(path));
    EXPECT_TRUE(saved.Save(writer, "Game.", "Cloud"));
    std::vector<std::string> keys;
    for (const auto& entry : writer.Entries())
        keys.push_back(entry.first);
    const std::vector<std::string> expectedKeys = {
        "Game.Cloud.pos.x",  "Game.Cloud.pos.y",   "Game.Cloud.z",
        "Game.Cloud.AlignX", "Game.Cloud.AlignY",  "Game.Cloud.TimeWait",
        "Game.Cloud.cFrame", "Game.Cloud.Visible", "Game.Cloud.Period"};
    // Comparing vectors fixes the order of the entries as well as their names.
    EXPECT_EQ(keys, expectedKeys);
    ASSERT_TRUE(writer.Commit());

    LClip loaded;
    loaded.Play(CLIP_PLAY_BACKWARD);
    loaded.MoveTo(Waypoint{}, false, kKeepDepth);
    // Clears the changed mark, so that the check after loading can only see one set by Load.
    loaded.MarkDrawn();
    SaveReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_TRUE(loaded.Load(reader, "Game.", "Cloud"));
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(loaded.X(), saved.X());
    EXPECT_EQ(loaded.Y(), saved.Y());
    EXPECT_EQ(loaded.Z(), saved.Z());
    EXPECT_EQ(loaded.AlignX(), saved.AlignX());
    EXPECT_EQ(loaded.AlignY(), saved.AlignY());
    EXPECT_EQ(loaded.StepTimeMs(), saved.StepTimeMs());
    EXPECT_EQ(loaded.Frame(), saved.Frame());
    EXPECT_EQ(loaded.IsVisible(), saved.IsVisible());
    EXPECT_EQ(loaded.GetPeriod(), saved.GetPeriod());
    EXPECT_EQ(loaded.Mode(), CLIP_PLAY_BACKWARD);  // not part of the saved state
    EXPECT_EQ(loaded.Waypoints().size(), 1u);
    EXPECT_TRUE(loaded.IsChanged());

    // Loading marks the clip changed even when nothing differs.
    loaded.MarkDrawn();
    EXPECT_TRUE(loaded.Load(reader, "Game.", "Cloud"));
    EXPECT_TRUE(loaded.IsChanged());

    // Another name finds nothing: the clip keeps its values and the load fails.
    loaded.MarkDrawn();
    // This comes last because the failed lookup also leaves the reader no longer OK.
    EXPECT_FALSE(loaded.Load(reader, "Game.", "Other"));
    EXPECT_EQ(loaded.Z(), 17);
    EXPECT_TRUE(loaded.IsChanged());
    EXPECT_FALSE(reader.IsOk());
}

}  // namespace
