// The generated sound effects and music decode with the mixer the game uses.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class GeneratedAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Headless: no sound card is needed to decode.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override
    {
        Mix_CloseAudio();
        SDL_Quit();
    }
};

}  // namespace

TEST_F(GeneratedAudio, AllTwentyTwoEffectsDecode)
{
    const char* names[22] = {"Rain",       "MoveSide", "Tips",      "ActiveOk",    "ClickBt",     "Light",
                             "LightLong",  "LightGor", "ActiveBad", "BadGameOver", "AddRain",     "Targeted",
                             "CommonDrops", "RemoveRain", "Cricket", "Eagle",      "Hawk",        "Meadowlark",
                             "Oriole",     "Skylark",  "Woodlark",  "DropLife"};
    for (const char* name : names) {
        const std::string path = std::string("../_800/Wav/") + name + ".ogg";
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        EXPECT_GT(chunk->alen, 0u) << path;
        Mix_FreeChunk(chunk);
    }
}

TEST_F(GeneratedAudio, EveryMusicTrackLoads)
{
    int tracks = 0;
    for (const auto& entry : std::filesystem::directory_iterator("../_800/midi")) {
        const std::string path = entry.path().string();
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << path << ": " << Mix_GetError();
        Mix_FreeMusic(music);
        ++tracks;
    }
    EXPECT_GE(tracks, 5);
}
