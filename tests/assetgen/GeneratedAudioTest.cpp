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
#include "resources/LSound.h"
#include "resources/MidiSpan.h"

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

// The music: each track's MIDI file under midi/ and the stream rendered from
// it under music/, by the same names.
struct Track {
    std::string name;
    std::string midi;  // path
    std::string ogg;   // path
};

std::vector<Track> Tracks()
{
    std::vector<Track> tracks;
    for (const auto& entry : std::filesystem::directory_iterator("../_800/music")) {
        const std::filesystem::path path = entry.path();
        const std::string name = path.stem().string();
        tracks.push_back({name, "../_800/midi/" + name + ".mid", path.string()});
    }
    std::sort(tracks.begin(), tracks.end(), [](const Track& a, const Track& b) { return a.name < b.name; });
    return tracks;
}

std::vector<unsigned char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The channels and rate of an Ogg Vorbis stream, from its identification
// header ("\x01vorbis", version, channels, rate); false when there is none.
bool VorbisFormat(const std::vector<unsigned char>& ogg, int& channels, long& rate)
{
    const char kId[] = "\x01vorbis";
    auto at = std::search(ogg.begin(), ogg.end(), kId, kId + 7);
    if (at == ogg.end() || ogg.end() - at < 16)
        return false;
    channels = at[11];
    rate = at[12] | at[13] << 8 | at[14] << 16 | static_cast<long>(at[15]) << 24;
    return true;
}

// Every track's MIDI file has its rendered stream, and nothing else is in
// music/: plain Ogg Vorbis in stereo at the mixer's rate (what a browser's
// decoder plays too), which the mixer loads as a stream, exactly as long as
// the player plays the MIDI file (its last note and the tail), starting with
// sound at once.
TEST_F(GeneratedAudio, EveryTrackIsRenderedFromItsMidiFile)
{
    const std::vector<Track> tracks = Tracks();
    EXPECT_GE(tracks.size(), 5u);
    size_t midiFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator("../_800/midi"))
        midiFiles += entry.path().extension() == ".mid" ? 1 : 0;
    EXPECT_EQ(tracks.size(), midiFiles);
    for (const Track& t : tracks) {
        SCOPED_TRACE(t.ogg);
        EXPECT_EQ(".ogg", std::filesystem::path(t.ogg).extension());
        const std::vector<unsigned char> midi = ReadAll(t.midi);
        MidiSpan span;
        ASSERT_TRUE(MidiSpan::Read(midi.data(), static_cast<int>(midi.size()), span)) << t.midi;

        int channels = 0;
        long rate = 0;
        ASSERT_TRUE(VorbisFormat(ReadAll(t.ogg), channels, rate));
        EXPECT_EQ(2, channels);
        EXPECT_EQ(LSound::kFrequency, rate);

        Mix_Music* music = Mix_LoadMUS(t.ogg.c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_EQ(MUS_OGG, Mix_GetMusicType(music));
        Mix_FreeMusic(music);

        // Decoded whole, in the mixer's format (the same rate and channels).
        Mix_Chunk* chunk = Mix_LoadWAV(t.ogg.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const int16_t* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        const long frames = static_cast<long>(chunk->alen / 4);
        const double expected = (span.lastNote + LMusic::kTailSeconds) * LSound::kFrequency;
        EXPECT_NEAR(expected, frames, 1.0);
        long first = 0;
        while (first < frames && std::abs(s[2 * first]) < 33 && std::abs(s[2 * first + 1]) < 33)
            ++first;  // under -60 dBFS
        EXPECT_LT(first, LSound::kFrequency / 20);
        Mix_FreeChunk(chunk);
    }
}

// The music plays at the level the MIDI file played at, 18 dB under the
// level it is heard at (the mixer's limiter gives that back): at the top
// volume it leaves the 16-bit sum its headroom, and it is not far quieter
// either.
TEST_F(GeneratedAudio, MusicLeavesTheMixerItsHeadroom)
{
    for (const Track& t : Tracks()) {
        SCOPED_TRACE(t.ogg);
        Mix_Chunk* chunk = Mix_LoadWAV(t.ogg.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const int16_t* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        int peak = 0;
        for (Uint32 i = 0; i < chunk->alen / 2; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        Mix_FreeChunk(chunk);
        EXPECT_LT(8 * peak, 32768);
        EXPECT_GT(8 * peak, 32768 / 3);
    }
}

// Between two tracks the player hears the last one's final notes, their
// short tail and at once the next one's first notes: no MIDI file may begin
// with silence or keep silence after its last note (and so no stream
// rendered from one begins with silence or holds more than the tail).
TEST_F(GeneratedAudio, MusicTracksHaveNoSilenceAtEitherEnd)
{
    int tracks = 0;
    for (const auto& entry : std::filesystem::directory_iterator("../_800/midi")) {
        const std::string path = entry.path().string();
        const std::vector<unsigned char> bytes = ReadAll(path);
        MidiSpan span;
        ASSERT_TRUE(MidiSpan::Read(bytes.data(), static_cast<int>(bytes.size()), span)) << path;
        EXPECT_LE(span.firstNote, 0.05) << path;
        EXPECT_LE(span.end - span.lastNote, 0.05) << path;
        EXPECT_GT(span.lastNote, 60.0) << path;
        ++tracks;
    }
    EXPECT_GE(tracks, 5);
}
