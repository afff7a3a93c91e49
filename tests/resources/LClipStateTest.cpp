#include "engine/LClip.h"

#include <gtest/gtest.h>

#include "ResourceTestUtil.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

namespace {

class LClipStateTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
};

TEST_F(LClipStateTest, SaveAndLoadRestoreExactlyTheNineFields)
{
    LClip saved;
    saved.x = 123.75;
    saved.y = -4.5;
    saved.z = 17;
    saved.AlignX = 22;
    saved.AlignY = 33;
    saved.TimeWait = 150;
    saved.cFrame = 3;
    saved.Visible = false;
    saved.Period = 40;
    saved.mode = 2;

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
    EXPECT_EQ(keys, expectedKeys);
    ASSERT_TRUE(writer.Commit());

    LClip loaded;
    loaded.mode = 5;
    loaded.waypoints.push_back(Waypoint{});
    loaded.changed = false;
    SaveReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_TRUE(loaded.Load(reader, "Game.", "Cloud"));
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(loaded.x, saved.x);
    EXPECT_EQ(loaded.y, saved.y);
    EXPECT_EQ(loaded.z, saved.z);
    EXPECT_EQ(loaded.AlignX, saved.AlignX);
    EXPECT_EQ(loaded.AlignY, saved.AlignY);
    EXPECT_EQ(loaded.TimeWait, saved.TimeWait);
    EXPECT_EQ(loaded.cFrame, saved.cFrame);
    EXPECT_EQ(loaded.Visible, saved.Visible);
    EXPECT_EQ(loaded.Period, saved.Period);
    EXPECT_EQ(loaded.mode, 5);  // not part of the saved state
    EXPECT_EQ(loaded.waypoints.size(), 1u);
    EXPECT_TRUE(loaded.changed);

    // Loading marks the clip changed even when nothing differs.
    loaded.changed = false;
    EXPECT_TRUE(loaded.Load(reader, "Game.", "Cloud"));
    EXPECT_TRUE(loaded.changed);

    // Another name finds nothing: the clip keeps its values and the load fails.
    loaded.changed = false;
    EXPECT_FALSE(loaded.Load(reader, "Game.", "Other"));
    EXPECT_EQ(loaded.z, 17);
    EXPECT_TRUE(loaded.changed);
    EXPECT_FALSE(reader.IsOk());
}

}  // namespace
