// The generated sound effects and music decode with the mixer the game uses.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/LMusic.h"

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

const char* const kEffectNames[22] = {
    "Rain",      "MoveSide",    "Tips",    "ActiveOk", "ClickBt",     "Light",      "LightLong", "LightGor",
    "ActiveBad", "BadGameOver", "AddRain", "Targeted", "CommonDrops", "RemoveRain", "Cricket",   "Eagle",
    "Hawk",      "Meadowlark",  "Oriole",  "Skylark",  "Woodlark",    "DropLife"};

TEST_F(GeneratedAudio, AllTwentyTwoEffectsDecode)
{
    for (const char* name : kEffectNames) {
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

// The mixer sums the music and up to eight effects in 16 bits and makes the
// sum 8 times louder afterwards. Each effect is written with that headroom:
// eight copies of it, started together, add up to less than full scale.
TEST_F(GeneratedAudio, EffectsLeaveTheMixerItsHeadroom)
{
    for (const char* name : kEffectNames) {
        const std::string path = std::string("../_800/Wav/") + name + ".ogg";
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        const int16_t* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        int peak = 0;
        for (Uint32 i = 0; i < chunk->alen / 2; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        Mix_FreeChunk(chunk);
        EXPECT_LT(8 * peak, 32768) << path;
        EXPECT_GT(8 * peak, 32768 / 2) << path << " is quieter than the balance of the mix wants";
    }
}

// Between two tracks the player hears the last one's final notes, their
// short tail and at once the next one's first notes: no track may begin with
// silence or keep silence after its last note.
TEST_F(GeneratedAudio, MusicTracksHaveNoSilenceAtEitherEnd)
{
    int tracks = 0;
    for (const auto& entry : std::filesystem::directory_iterator("../_800/midi")) {
        const std::string path = entry.path().string();
        std::ifstream in(path, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        LMusic::Span span;
        ASSERT_TRUE(LMusic::ReadSpan(bytes.data(), static_cast<int>(bytes.size()), span)) << path;
        EXPECT_LE(span.firstNote, 0.05) << path;
        EXPECT_LE(span.end - span.lastNote, 0.05) << path;
        EXPECT_GT(span.lastNote, 60.0) << path;
        ++tracks;
    }
    EXPECT_GE(tracks, 5);
}
