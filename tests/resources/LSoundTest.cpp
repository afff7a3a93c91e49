#include "resources/LSound.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/LPackFile.h"
#include "resources/ResourceTestUtil.h"
#include "platform/BuildSettings.h"

using testutil::Bytes;
using testutil::PackEntry;

namespace {

// A mono 8-bit PCM WAV of silence; the mixer recognises WAV by content just
// as it does Ogg Vorbis, and a long silent effect stays "playing" for the
// whole of a test without anyone having to listen.
Bytes MakeWav(double seconds)
{
    const uint32_t rate = 11025;
    const uint32_t n = static_cast<uint32_t>(seconds * rate);
    Bytes b(44 + n, 128);
    auto put = [&b](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    const char* tags[4] = {"RIFF", "WAVE", "fmt ", "data"};
    const size_t tagAt[4] = {0, 8, 12, 36};
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 4; ++i)
            b[tagAt[t] + i] = static_cast<unsigned char>(tags[t][i]);
    }
    put(4, 36 + n, 4);
    put(16, 16, 4);     // fmt chunk size
    put(20, 1, 2);      // PCM
    put(22, 1, 2);      // mono
    put(24, rate, 4);
    put(28, rate, 4);   // bytes per second
    put(32, 1, 2);      // block align
    put(34, 8, 2);      // bits per sample
    put(40, n, 4);
    return b;
}

// The 22 effects in a pack: the first three long (10 s), the rest short.
std::vector<PackEntry> SilentEffects()
{
    std::vector<PackEntry> entries;
    for (int id = 0; id < LSound::kCount; ++id)
        entries.push_back({LSound::FileName(id), MakeWav(id < 3 ? 10.0 : 0.05)});
    return entries;
}

class LSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
        LSound::enabled = true;
    }
    void TearDown() override
    {
        LSound::Close();
        LSound::enabled = true;
        LPackFile::Close();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void OpenPack(const std::vector<PackEntry>& entries)
    {
        testutil::WriteFile(dir_ / "data.dat", testutil::MakePack(entries));
        ASSERT_TRUE(LPackFile::Open(dir_ / "data.dat", kGameTitle));
    }
    void InitWithSilentEffects()
    {
        OpenPack(SilentEffects());
        ASSERT_TRUE(LSound::Init());
    }

    testutil::TempDir dir_;
};

double ChunkSeconds(const Mix_Chunk* chunk)
{
    return chunk->alen / (4.0 * LSound::kFrequency);    // 16-bit stereo at the mixer's rate
}

double ChunkPeakDb(const Mix_Chunk* chunk)
{
    const int16_t* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    int peak = 0;
    for (Uint32 i = 0; i < chunk->alen / 2; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return 20.0 * std::log10(peak / 32768.0);
}

} // namespace

// The game's own effects, generated into ../_800/Wav: all 22 load as loose
// files, each lasts what its use needs and peaks near -3 dBFS.
TEST_F(LSoundTest, GeneratedEffectsLoadAndPlay)
{
    LPackFile::Close();
    ASSERT_TRUE(LSound::Init());
    EXPECT_TRUE(LSound::IsReady());
    for (int id = 0; id < LSound::kCount; ++id) {
        const Mix_Chunk* chunk = LSound::Chunk(id);
        ASSERT_NE(nullptr, chunk) << LSound::FileName(id);
        EXPECT_NEAR(-3.0, ChunkPeakDb(chunk), 0.6) << LSound::FileName(id);
        EXPECT_EQ(-1, LSound::LastChannel(id));
    }
    EXPECT_LT(ChunkSeconds(LSound::Chunk(kSoundClickBt)), 0.15);
    for (int id = kSoundCricket; id <= kSoundWoodlark; ++id) {
        EXPECT_GE(ChunkSeconds(LSound::Chunk(id)), 1.0) << LSound::FileName(id);
        EXPECT_LE(ChunkSeconds(LSound::Chunk(id)), 3.0) << LSound::FileName(id);
    }

    int channel = LSound::Play(kSoundClickBt, 0);
    EXPECT_GE(channel, 0);
    EXPECT_EQ(channel, LSound::LastChannel(kSoundClickBt));
}

TEST_F(LSoundTest, TableNamesTheFilesUnderWav)
{
    EXPECT_STREQ("../_800/Wav/Rain.ogg", LSound::FileName(kSoundRain));
    EXPECT_STREQ("../_800/Wav/ClickBt.ogg", LSound::FileName(kSoundClickBt));
    EXPECT_STREQ("../_800/Wav/Woodlark.ogg", LSound::FileName(kSoundWoodlark));
    EXPECT_STREQ("../_800/Wav/DropLife.ogg", LSound::FileName(kSoundDropLife));
    EXPECT_EQ(nullptr, LSound::FileName(LSound::kCount));
}

TEST_F(LSoundTest, ModeZeroRestartsOnItsOwnChannel)
{
    InitWithSilentEffects();
    int first = LSound::Play(kSoundRain, 0);
    ASSERT_GE(first, 0);
    int second = LSound::Play(kSoundRain, 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, Mix_Playing(-1));     // restarted, not doubled
}

TEST_F(LSoundTest, OtherModesOverlapOnFreeChannels)
{
    InitWithSilentEffects();
    int first = LSound::Play(kSoundRain, 2);
    int second = LSound::Play(kSoundRain, 2);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(1, Mix_Playing(first));
    EXPECT_EQ(1, Mix_Playing(second));
    EXPECT_EQ(second, LSound::LastChannel(kSoundRain));
}

TEST_F(LSoundTest, ModeOneWaitsForItsChannel)
{
    InitWithSilentEffects();
    // Never played yet: it waits until no channel at all plays.
    ASSERT_GE(LSound::Play(kSoundRain, 2), 0);
    EXPECT_EQ(-1, LSound::Play(kSoundMoveSide, 1));
    Mix_HaltChannel(-1);
    int channel = LSound::Play(kSoundMoveSide, 1);
    ASSERT_GE(channel, 0);

    // Played before: it waits for its own channel only.
    EXPECT_GE(LSound::Play(kSoundTips, 2), 0);
    EXPECT_EQ(-1, LSound::Play(kSoundMoveSide, 1));
    Mix_HaltChannel(channel);
    EXPECT_GE(LSound::Play(kSoundMoveSide, 1), 0);
}

TEST_F(LSoundTest, DisabledPlaysNothingAndKeepsVolumes)
{
    InitWithSilentEffects();
    LSound::SetVolume(100, -1);
    LSound::enabled = false;
    EXPECT_EQ(-1, LSound::Play(kSoundRain, 2));
    LSound::SetVolume(10, -1);
    EXPECT_EQ(100, LSound::Volume());
    EXPECT_EQ(100, Mix_VolumeChunk(LSound::Chunk(kSoundRain), -1));
    EXPECT_EQ(0, Mix_Playing(-1));
}

TEST_F(LSoundTest, SetVolumeForOneAllOrNone)
{
    InitWithSilentEffects();
    LSound::SetVolume(20, -1);
    LSound::SetVolume(90, kSoundTips);
    EXPECT_EQ(90, Mix_VolumeChunk(LSound::Chunk(kSoundTips), -1));
    EXPECT_EQ(20, Mix_VolumeChunk(LSound::Chunk(kSoundRain), -1));
    EXPECT_EQ(90, LSound::Volume());

    // An id outside the table only stores the value.
    LSound::SetVolume(55, 40);
    EXPECT_EQ(55, LSound::Volume());
    for (int id = 0; id < LSound::kCount; ++id)
        EXPECT_EQ(id == kSoundTips ? 90 : 20, Mix_VolumeChunk(LSound::Chunk(id), -1));
}

TEST_F(LSoundTest, IdsOutsideTheTablePlayNothing)
{
    InitWithSilentEffects();
    EXPECT_EQ(-1, LSound::Play(-1, 2));
    EXPECT_EQ(-1, LSound::Play(LSound::kCount, 0));
    EXPECT_EQ(0, Mix_Playing(-1));
}

TEST_F(LSoundTest, NoFreeChannelIsReported)
{
    InitWithSilentEffects();
    const int channels = Mix_AllocateChannels(-1);
    for (int i = 0; i < channels; ++i)
        ASSERT_GE(LSound::Play(kSoundRain, 2), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, LSound::Play(kSoundRain, 2));
    EXPECT_EQ(0u, testing::internal::GetCapturedStderr().find("Unable to play WAV file: "));
}

TEST_F(LSoundTest, MissingEffectStopsLoadingAndSilencesTheGame)
{
    std::vector<PackEntry> entries = SilentEffects();
    entries.erase(entries.begin() + kSoundTips);
    OpenPack(entries);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LSound::Init());
    EXPECT_EQ("Error(LSound::Init()):  Unable to load file: ../_800/Wav/Tips.ogg\n",
              testing::internal::GetCapturedStderr());
    EXPECT_FALSE(LSound::IsReady());
    EXPECT_NE(nullptr, LSound::Chunk(kSoundMoveSide));     // the rows before it loaded
    EXPECT_EQ(nullptr, LSound::Chunk(kSoundActiveOk));     // the rows after it did not
    EXPECT_EQ(-1, LSound::Play(kSoundRain, 2));
    LSound::SetVolume(5, -1);
    EXPECT_NE(5, LSound::Volume());
}

TEST_F(LSoundTest, UndecodableEffectIsReported)
{
    std::vector<PackEntry> entries = SilentEffects();
    entries[kSoundRain].data = testutil::ToBytes("not a sound at all");
    OpenPack(entries);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LSound::Init());
    EXPECT_EQ(0u, testing::internal::GetCapturedStderr().find("Unable to load WAV file ../_800/Wav/Rain.ogg: "));
    EXPECT_EQ(-1, LSound::Play(kSoundRain, 0));
}

TEST_F(LSoundTest, CloseThenInitAgain)
{
    InitWithSilentEffects();
    ASSERT_GE(LSound::Play(kSoundRain, 2), 0);
    LSound::Close();
    EXPECT_FALSE(LSound::IsReady());
    EXPECT_EQ(nullptr, LSound::Chunk(kSoundRain));
    EXPECT_EQ(-1, LSound::Play(kSoundRain, 2));
    LSound::Close();    // twice is harmless
    ASSERT_TRUE(LSound::Init());
    EXPECT_EQ(-1, LSound::LastChannel(kSoundRain));
    EXPECT_GE(LSound::Play(kSoundRain, 0), 0);
}
