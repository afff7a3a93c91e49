#include "app/SdlServices.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/EngineServices.h"
#include "platform/BuildSettings.h"
#include "resources/LMusic.h"
#include "content/SoundTable.h"
#include "resources/LSound.h"

namespace {

// The settings the windows make through the services reach the players.
TEST(SdlServicesTest, SoundAndMusicSettingsReachThePlayers)
{
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO));
    if (!LSound::Init(kSoundFiles, kSoundCount)) {
        LSound::Close();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        FAIL() << "the sound effects did not load: ../_800/Wav/*.ogg (generated into build/_800) missing or "
                  "unreadable";
    }
    SdlSoundEffects sound;
    sound.SetEnabled(false);
    EXPECT_FALSE(LSound::IsEnabled());
    sound.SetEnabled(true);
    sound.SetVolume(80);
    EXPECT_TRUE(LSound::IsEnabled());
    EXPECT_EQ(80, LSound::Volume());

    // A ready player with nothing to play takes volumes and on/off.
    LMusic::LoadPlaylist("no-music-here/*.mid");
    SdlMusic music;
    music.SetEnabled(true);
    music.SetVolume(30);
    EXPECT_TRUE(LMusic::IsEnabled());
    EXPECT_EQ(30, LMusic::Volume());
    music.SetEnabled(false);
    EXPECT_FALSE(LMusic::IsEnabled());

    LMusic::Close();
    LSound::Close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(SdlServicesTest, SiteAddressStartsAtTheBuildDefault)
{
    DesktopWebLink link;
    EXPECT_EQ(std::string(kDefaultSiteUrl), link.Address());
}

// The addresses the stand-in for xdg-open was asked to open.
std::vector<std::string> opened;
bool RecordOpen(const char* address)
{
    opened.emplace_back(address);
    return true;
}

class SteppedClock : public Clock {
public:
    uint32_t Ticks() override { return now; }
    uint32_t now = 0;
};

// A burst of clicks on the logo or the site button starts one browser; the
// time is the installed game clock's.
TEST(SdlServicesTest, TheSiteOpensOnceASecondHoweverOftenItIsClicked)
{
    SteppedClock clock;
    clock.now = 40000;
    Clock* previous = InstallClock(&clock);
    opened.clear();
    DesktopWebLink link(RecordOpen);
    link.SetAddress("https://a.example/");
    for (int click = 0; click < 26; ++click) {
        link.OpenSite();
        clock.now += 30;  // 26 clicks in 780 ms
    }
    EXPECT_EQ((std::vector<std::string>{"https://a.example/"}), opened);
    clock.now = 41000;
    link.OpenSite();
    EXPECT_EQ(2u, opened.size()) << "a second after the first it opens again";
    link.SetAddress("https://b.example/");
    link.OpenSite();
    EXPECT_EQ(3u, opened.size()) << "another address opens at once";
    InstallClock(previous);
}

}  // namespace
