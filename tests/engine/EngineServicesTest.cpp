#include "engine/EngineServices.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ServiceDoubles.h"

namespace {

// Doubles nest: the last one installed takes the calls, and leaving its scope
// puts back exactly the one installed before it, down to the silent default.
TEST(EngineServices, InstallReturnsThePreviousAndNullRestoresTheDefault)
{
    {
        testkit::RecordingSound outer;
        {
            testkit::RecordingSound inner;
            Sound().Play(5, 2);
            EXPECT_TRUE(outer.played.empty());
            EXPECT_EQ(inner.played, (std::vector<std::pair<int, int>>{{5, 2}}));
        }
        Sound().Play(6, 0);
        EXPECT_EQ(outer.played, (std::vector<std::pair<int, int>>{{6, 0}}));

        EXPECT_EQ(InstallSoundEffects(nullptr), &outer);
        EXPECT_EQ(Sound().Play(6, 0), -1);  // the default plays nothing
        EXPECT_EQ(outer.played.size(), 1u);
        EXPECT_EQ(InstallSoundEffects(&outer), nullptr);
    }
    EXPECT_EQ(InstallSoundEffects(nullptr), nullptr);

    {
        testkit::RecordingExit exits;
        Exiter().Exit(4);
        EXPECT_EQ(exits.codes, std::vector<int>{4});
        EXPECT_EQ(InstallProcessExit(nullptr), &exits);
        EXPECT_EQ(InstallProcessExit(&exits), nullptr);
    }
    EXPECT_EQ(InstallProcessExit(nullptr), nullptr);
}

// Without a double, Exit really ends the process with the code.
TEST(EngineServicesDeathTest, DefaultExitEndsTheProcess)
{
    EXPECT_EXIT(Exiter().Exit(3), ::testing::ExitedWithCode(3), "");
}

}  // namespace
