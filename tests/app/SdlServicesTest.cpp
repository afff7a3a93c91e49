/*
 * Checks that the SDL-backed services pass sound and music settings on to the LSound and LMusic
 * players, and that the web link starts with the build's default address. The audio test needs a
 * working audio subsystem and the generated effects.
 */
#include "app/SdlServices.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/BuildSettings.h"
#include "resources/LMusic.h"
#include "resources/LSound.h"

namespace {

// The settings the windows make through the services reach the players.
TEST(SdlServicesTest, SoundAndMusicSettingsReachThePlayers)
{
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO));
    if (!LSound::Init()) {
        // FAIL() leaves the test at once, so the cleanup at the bottom would be skipped; it is
        // done here first.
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

    // The players close while the audio subsystem is still up.
    LMusic::Close();
    LSound::Close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(SdlServicesTest, SiteAddressStartsAtTheBuildDefault)
{
    DesktopWebLink link;
    EXPECT_EQ(std::string(kDefaultSiteUrl), link.Address());
}

}  // namespace
