#include "content/SoundTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

// Every effect has a file of its own under Wav/, and the ids the game plays
// by name sit at their rows.
TEST(SoundTable, NamesOneFileUnderWavForEveryId)
{
    std::set<std::string> files;
    for (int id = 0; id < kSoundCount; ++id) {
        ASSERT_NE(nullptr, kSoundFiles[id]) << id;
        EXPECT_EQ(0, std::strncmp(kSoundFiles[id], "../_800/Wav/", 12)) << kSoundFiles[id];
        files.insert(kSoundFiles[id]);
    }
    EXPECT_EQ(static_cast<size_t>(kSoundCount), files.size());
    EXPECT_EQ(22, kSoundCount);
    EXPECT_STREQ("../_800/Wav/Rain.ogg", kSoundFiles[kSoundRain]);
    EXPECT_STREQ("../_800/Wav/ClickBt.ogg", kSoundFiles[kSoundButtonClick]);
    EXPECT_STREQ("../_800/Wav/Cricket.ogg", kSoundFiles[kSoundCricket]);
    EXPECT_STREQ("../_800/Wav/Woodlark.ogg", kSoundFiles[kSoundWoodlark]);
    EXPECT_STREQ("../_800/Wav/DropLife.ogg", kSoundFiles[kSoundDropLife]);
}
