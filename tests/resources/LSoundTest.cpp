#include "resources/LSound.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/SoundTable.h"
#include "resources/DiskAudio.h"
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
    put(16, 16, 4);  // fmt chunk size
    put(20, 1, 2);   // PCM
    put(22, 1, 2);   // mono
    put(24, rate, 4);
    put(28, rate, 4);  // bytes per second
    put(32, 1, 2);     // block align
    put(34, 8, 2);     // bits per sample
    put(40, n, 4);
    return b;
}

// The game's sound table (content/SoundTable.h) is the fixture: its effects
// in a pack, the first three long (10 s), the rest short.
std::vector<PackEntry> SilentEffects()
{
    std::vector<PackEntry> entries;
    for (int id = 0; id < kSoundCount; ++id)
        entries.push_back({kSoundFiles[id], MakeWav(id < 3 ? 10.0 : 0.05)});
    return entries;
}

class LSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
        LSound::SetEnabled(true);
    }
    void TearDown() override
    {
        LSound::Close();
        LSound::SetEnabled(true);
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
        ASSERT_TRUE(LSound::Init(kSoundFiles, kSoundCount));
    }

    testutil::TempDir dir_;
};

double ChunkSeconds(const Mix_Chunk* chunk)
{
    return chunk->alen / (4.0 * LSound::kFrequency);  // 16-bit stereo at the mixer's rate
}

double ChunkPeakDb(const Mix_Chunk* chunk)
{
    const int16_t* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    int peak = 0;
    for (Uint32 i = 0; i < chunk->alen / 2; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return 20.0 * std::log10(peak / 32768.0);
}

}  // namespace

// The game's own effects, generated into ../_800/Wav: all 22 load as loose
// files, each lasts what its use needs and peaks near -21 dBFS (written with
// the mixer's 18 dB of headroom; heard at -3 dBFS after the limiter).
TEST_F(LSoundTest, GeneratedEffectsLoadAndPlay)
{
    LPackFile::Close();
    ASSERT_TRUE(LSound::Init(kSoundFiles, kSoundCount));
    EXPECT_TRUE(LSound::IsReady());
    for (int id = 0; id < kSoundCount; ++id) {
        const Mix_Chunk* chunk = LSound::Chunk(id);
        ASSERT_NE(nullptr, chunk) << LSound::FileName(id);
        EXPECT_NEAR(-21.0, ChunkPeakDb(chunk), 0.6) << LSound::FileName(id);
        EXPECT_EQ(-1, LSound::LastChannel(id));
    }
    EXPECT_LT(ChunkSeconds(LSound::Chunk(kSoundButtonClick)), 0.15);
    for (int id = kSoundCricket; id <= kSoundWoodlark; ++id) {
        EXPECT_GE(ChunkSeconds(LSound::Chunk(id)), 1.0) << LSound::FileName(id);
        EXPECT_LE(ChunkSeconds(LSound::Chunk(id)), 3.0) << LSound::FileName(id);
    }

    int channel = LSound::Play(kSoundButtonClick, 0);
    EXPECT_GE(channel, 0);
    EXPECT_EQ(channel, LSound::LastChannel(kSoundButtonClick));
}

TEST_F(LSoundTest, PlayerKeepsTheTableItWasGiven)
{
    const char* const files[] = {"../_800/Wav/Rain.ogg", "../_800/Wav/Tips.ogg"};
    LPackFile::Close();
    ASSERT_TRUE(LSound::Init(files, 2));
    EXPECT_EQ(2, LSound::Count());
    EXPECT_STREQ("../_800/Wav/Tips.ogg", LSound::FileName(1));
    EXPECT_EQ(nullptr, LSound::FileName(2));
    EXPECT_EQ(nullptr, LSound::Chunk(2));
    EXPECT_EQ(-1, LSound::Play(2, 2));
    EXPECT_GE(LSound::Play(1, 2), 0);
}

TEST_F(LSoundTest, ModeZeroRestartsOnItsOwnChannel)
{
    InitWithSilentEffects();
    int first = LSound::Play(kSoundRain, 0);
    ASSERT_GE(first, 0);
    int second = LSound::Play(kSoundRain, 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, Mix_Playing(-1));  // restarted, not doubled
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
    LSound::SetEnabled(false);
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
    for (int id = 0; id < kSoundCount; ++id)
        EXPECT_EQ(id == kSoundTips ? 90 : 20, Mix_VolumeChunk(LSound::Chunk(id), -1));
}

TEST_F(LSoundTest, IdsOutsideTheTablePlayNothing)
{
    InitWithSilentEffects();
    EXPECT_EQ(-1, LSound::Play(-1, 2));
    EXPECT_EQ(-1, LSound::Play(kSoundCount, 0));
    EXPECT_EQ(0, Mix_Playing(-1));
}

// A held key repeats a sound 33 times a second: with every channel busy the
// log gets the reason once, not a line for every repeat.
TEST_F(LSoundTest, NoFreeChannelIsReportedOnce)
{
    InitWithSilentEffects();
    const int channels = Mix_AllocateChannels(-1);
    for (int i = 0; i < channels; ++i)
        ASSERT_GE(LSound::Play(kSoundRain, 2), 0);
    testing::internal::CaptureStderr();
    for (int repeat = 0; repeat < 15; ++repeat)
        EXPECT_EQ(-1, LSound::Play(kSoundRain, 2));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, log.find("Unable to play WAV file: No free channels available")) << log;
    EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;

    // A channel that comes free plays again; the next refusal stays quiet.
    Mix_HaltChannel(0);
    EXPECT_EQ(0, LSound::Play(kSoundRain, 2));
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, LSound::Play(kSoundRain, 2));
    EXPECT_EQ("", testing::internal::GetCapturedStderr());

    // The mixer opened again logs it again.
    LSound::Close();
    ASSERT_TRUE(LSound::Init(kSoundFiles, kSoundCount));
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
    EXPECT_FALSE(LSound::Init(kSoundFiles, kSoundCount));
    EXPECT_EQ("Error(LSound::Init()):  Unable to load file: ../_800/Wav/Tips.ogg\n",
              testing::internal::GetCapturedStderr());
    EXPECT_FALSE(LSound::IsReady());
    EXPECT_NE(nullptr, LSound::Chunk(kSoundMoveSide));  // the rows before it loaded
    EXPECT_EQ(nullptr, LSound::Chunk(kSoundActiveOk));  // the rows after it did not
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
    EXPECT_FALSE(LSound::Init(kSoundFiles, kSoundCount));
    EXPECT_EQ(0u,
              testing::internal::GetCapturedStderr().find("Unable to load WAV file ../_800/Wav/Rain.ogg: "));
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
    LSound::Close();  // twice is harmless
    ASSERT_TRUE(LSound::Init(kSoundFiles, kSoundCount));
    EXPECT_EQ(-1, LSound::LastChannel(kSoundRain));
    EXPECT_GE(LSound::Play(kSoundRain, 0), 0);
}

// ---------------------------------------------------------------- the limiter

namespace {

constexpr int kDelay = LMixLimiter::kLookAhead - 1;  // frames from in to out

// A mono sine of amplitude peak, frames long.
std::vector<int16_t> Sine(double peak, double hz, int frames)
{
    std::vector<int16_t> s(frames);
    for (int i = 0; i < frames; ++i)
        s[i] = static_cast<int16_t>(std::lround(peak * std::sin(2.0 * M_PI * hz * i / LSound::kFrequency)));
    return s;
}

// Runs a mono signal through a fresh limiter, in pieces of the given size.
std::vector<int16_t> Limit(std::vector<int16_t> s, int piece = 4096)
{
    LMixLimiter limiter;
    limiter.Reset(1, LSound::kFrequency);
    for (size_t at = 0; at < s.size(); at += piece)
        limiter.Process(s.data() + at, static_cast<int>(std::min<size_t>(piece, s.size() - at)));
    return s;
}

}  // namespace

// Under the ceiling the limiter only gives the headroom back: exactly kMakeup
// times the input, kLookAhead - 1 frames late. Over it, no sample passes the
// ceiling, none changes sign and the gain moves smoothly (a clipper would
// flatten the tops: the ratio of out to in would jump from frame to frame).
TEST(LMixLimiterTest, PassesQuietSumsAndLimitsLoudOnesSmoothly)
{
    struct Case {
        const char* name;
        double peak;  // of the summed input
        double hz;
        bool limited;
    };
    const Case cases[] = {
        {"silence", 0.0, 440.0, false},
        {"quiet", 1000.0, 440.0, false},
        {"just under the ceiling", LMixLimiter::kCeiling / LMixLimiter::kMakeup - 2.0, 220.0, false},
        {"twice the ceiling", 2.0 * LMixLimiter::kCeiling / LMixLimiter::kMakeup, 220.0, true},
        {"a low rumble at eight times", 8.0 * LMixLimiter::kCeiling / LMixLimiter::kMakeup, 60.0, true},
        {"the sum's own full scale", 32767.0, 3000.0, true},
    };
    const int frames = LSound::kFrequency / 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int16_t> in = Sine(c.peak, c.hz, frames);
        const std::vector<int16_t> out = Limit(in);
        int peak = 0;
        for (int i = 0; i < kDelay; ++i)
            EXPECT_EQ(0, out[i]) << i;  // the delay line starts silent
        double lastRatio = 1.0;
        int lastRatioAt = -2;
        for (int i = 0; i + kDelay < frames; ++i) {
            const int o = out[i + kDelay];
            peak = std::max(peak, std::abs(o));
            if (!c.limited) {
                ASSERT_EQ(std::lround(in[i] * LMixLimiter::kMakeup), o) << i;
                continue;
            }
            ASSERT_LE(std::abs(o), LMixLimiter::kCeiling) << i;
            if (std::abs(in[i]) < 200)
                continue;  // near zero the ratio is all rounding
            ASSERT_EQ(in[i] > 0, o > 0) << i;
            const double ratio = o / (in[i] * LMixLimiter::kMakeup);
            if (lastRatioAt == i - 1) {
                ASSERT_NEAR(lastRatio, ratio, 0.03) << i;
            }
            lastRatio = ratio;
            lastRatioAt = i;
        }
        if (c.limited) {
            EXPECT_GT(peak, 0.95 * LMixLimiter::kCeiling);  // limited to the ceiling, not far below it
        }
    }
}

// A loud burst out of silence is already held down at its first sample (the
// limiter looks ahead), and afterwards the gain comes back up within a second.
TEST(LMixLimiterTest, CatchesABurstAndRecovers)
{
    std::vector<int16_t> in(1000, 0);
    for (int i = 0; i < 500; ++i)
        in.push_back(i % 2 ? 32767 : -32768);  // the loudest square wave there is
    const std::vector<int16_t> after = Sine(1000.0, 440.0, LSound::kFrequency);
    in.insert(in.end(), after.begin(), after.end());

    LMixLimiter limiter;
    limiter.Reset(1, LSound::kFrequency);
    std::vector<int16_t> out = in;
    limiter.Process(out.data(), 1500 + kDelay);
    for (int i = 0; i < 1500 + kDelay; ++i)
        ASSERT_LE(std::abs(out[i]), LMixLimiter::kCeiling) << i;
    EXPECT_NEAR(LMixLimiter::kCeiling / (32768.0 * LMixLimiter::kMakeup), limiter.Gain(), 0.01);
    limiter.Process(out.data() + 1500 + kDelay, static_cast<int>(out.size()) - 1500 - kDelay);
    EXPECT_GT(limiter.Gain(), 0.99);
}

// The gain is shared by the channels of a frame: a loud left channel turns
// the quiet right one down by the same ratio, so the stereo picture stays.
TEST(LMixLimiterTest, ChannelsShareTheGain)
{
    const std::vector<int16_t> left = Sine(16000.0, 300.0, 4000);
    const std::vector<int16_t> right = Sine(1000.0, 500.0, 4000);
    std::vector<int16_t> both;
    for (size_t i = 0; i < left.size(); ++i) {
        both.push_back(left[i]);
        both.push_back(right[i]);
    }
    LMixLimiter limiter;
    limiter.Reset(2, LSound::kFrequency);
    limiter.Process(both.data(), static_cast<int>(left.size()));
    for (size_t i = 200; i + kDelay < left.size(); ++i) {
        const int l = both[2 * (i + kDelay)];
        const int r = both[2 * (i + kDelay) + 1];
        ASSERT_LE(std::abs(l), LMixLimiter::kCeiling);
        if (std::abs(left[i]) > 2000 && std::abs(right[i]) > 200) {
            ASSERT_NEAR(static_cast<double>(l) / left[i], static_cast<double>(r) / right[i], 0.1) << i;
        }
    }
}

// The mixer hands the limiter buffers of any size: the result must not
// depend on where one buffer ends and the next begins.
TEST(LMixLimiterTest, BufferBoundariesDoNotMatter)
{
    std::vector<int16_t> in = Sine(9000.0, 150.0, 20000);
    for (size_t i = 5000; i < 9000; ++i)
        in[i] = static_cast<int16_t>(in[i] / 9);  // a quiet stretch, so the gain has to move both ways
    const std::vector<int16_t> whole = Limit(in, static_cast<int>(in.size()));
    for (int piece : {1, 37, 64, 1000, 4096}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(whole, Limit(in, piece));
    }
}

namespace {

// The limiter as it was when it worked the gain out on every frame: the
// reference the resting limiter must match sample for sample.
class EveryFrameLimiter final {
public:
    explicit EveryFrameLimiter(int channelCount)
        : channels(channelCount), delayed(static_cast<size_t>(LMixLimiter::kLookAhead) * channelCount, 0)
    {
        releaseStep = 1.0 - std::exp(-1.0 / (LMixLimiter::kReleaseSeconds * LSound::kFrequency));
        std::fill(need, need + kN, 1.0);
        std::fill(held, held + kN, 1.0);
    }
    void Process(int16_t* samples, int frames)
    {
        for (int f = 0; f < frames; ++f) {
            int16_t* frame = samples + static_cast<ptrdiff_t>(f) * channels;
            int16_t* slot = delayed.data() + static_cast<ptrdiff_t>(pos) * channels;
            int peak = 0;
            for (int c = 0; c < channels; ++c) {
                slot[c] = frame[c];
                peak = std::max(peak, std::abs(static_cast<int>(frame[c])));
            }
            const double loud = peak * LMixLimiter::kMakeup;
            need[pos] = loud > LMixLimiter::kCeiling ? LMixLimiter::kCeiling / loud : 1.0;
            double lowest = need[0];
            for (int i = 1; i < kN; ++i)
                lowest = std::min(lowest, need[i]);
            envelope = std::min(lowest, envelope + (1.0 - envelope) * releaseStep);
            held[pos] = envelope;
            double sum = 0.0;
            for (double h : held)
                sum += h;
            gain = sum / kN;
            pos = (pos + 1) % kN;
            const int16_t* out = delayed.data() + static_cast<ptrdiff_t>(pos) * channels;
            for (int c = 0; c < channels; ++c) {
                const long v = std::lround(out[c] * LMixLimiter::kMakeup * gain);
                frame[c] = static_cast<int16_t>(std::clamp(v, -32767L, 32767L));
            }
        }
    }
    double gain = 1.0;

private:
    static constexpr int kN = LMixLimiter::kLookAhead;
    int channels;
    double releaseStep;
    std::vector<int16_t> delayed;
    double need[kN];
    double held[kN];
    int pos = 0;
    double envelope = 1.0;
};

// A stretch of a test signal: frames of a sine of the given peak on every
// channel (the channels a little apart in phase), or of the loudest square
// wave with peak 0.
struct Stretch {
    const char* name;
    double seconds;
    double peakFrom, peakTo;  // the peak moves linearly across the stretch
    double hz;
    bool resting;  // the limiter must be at rest at the stretch's end
};

}  // namespace

// Working the gain out only while it must limit changes nothing that comes
// out: quiet, loud, crossing the ceiling either way, the long release after a
// burst and single samples at the ceiling's edge, in buffers of every size,
// mono and stereo, give the very samples and gains of the limiter that works
// it out on every frame; and the quiet stretches do pass at rest.
TEST(LMixLimiterTest, RestingChangesNoSampleOfTheOutput)
{
    const double edge = LMixLimiter::kCeiling / LMixLimiter::kMakeup;  // 3649.4: the loudest sum passed as is
    const Stretch stretches[] = {
        {"quiet music", 0.5, 2000.0, 2000.0, 330.0, true},
        {"just under the ceiling", 0.2, 3649.0, 3649.0, 2756.25, true},  // peaks land on the samples
        {"rising across the ceiling", 0.3, 3000.0, 6000.0, 220.0, false},
        {"loud", 0.5, 20000.0, 20000.0, 150.0, false},
        {"the loudest square wave", 0.1, 0.0, 0.0, 0.0, false},
        {"falling across the ceiling", 0.3, 6000.0, 1000.0, 440.0, false},
        {"the release tail", 6.0, 1000.0, 1000.0, 440.0, true},
        {"a lone sample over the ceiling", 0.001, 3650.0, 3650.0, 2756.25, false},
        {"quiet again", 6.0, 500.0, 500.0, 660.0, true},
        {"a loud burst with silence after", 0.05, 30000.0, 30000.0, 3000.0, false},
        {"silence", 6.0, 0.0001, 0.0001, 100.0, true},
    };
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        LMixLimiter limiter;
        limiter.Reset(channels, LSound::kFrequency);
        EveryFrameLimiter reference(channels);
        uint32_t draw = 12345;
        long long frame = 0;
        for (const Stretch& st : stretches) {
            SCOPED_TRACE(st.name);
            const int frames = std::max(1, static_cast<int>(st.seconds * LSound::kFrequency));
            std::vector<int16_t> in(static_cast<size_t>(frames) * channels);
            for (int i = 0; i < frames; ++i, ++frame) {
                const double peak = st.peakFrom + (st.peakTo - st.peakFrom) * i / frames;
                for (int c = 0; c < channels; ++c) {
                    const double phase = 2.0 * M_PI * st.hz * frame / LSound::kFrequency + 0.3 * c;
                    in[static_cast<size_t>(i) * channels + c] =
                        st.peakFrom == 0.0 ? static_cast<int16_t>(frame % 2 ? 32767 : -32768)
                                           : static_cast<int16_t>(std::lround(peak * std::sin(phase)));
                }
            }
            if (st.peakFrom == st.peakTo && st.peakFrom > 0.0 && st.peakFrom < edge) {
                for (int16_t v : in)
                    ASSERT_LE(std::abs(v) * LMixLimiter::kMakeup, LMixLimiter::kCeiling);
            }
            std::vector<int16_t> out = in;
            std::vector<int16_t> expected = in;
            int restingFrames = 0;  // passed at rest
            for (int at = 0; at < frames;) {
                draw = draw * 1664525u + 1013904223u;
                const int piece = std::min(frames - at, static_cast<int>(1 + (draw >> 8) % 5000));
                const bool restingBefore = limiter.IsResting();
                limiter.Process(out.data() + static_cast<ptrdiff_t>(at) * channels, piece);
                reference.Process(expected.data() + static_cast<ptrdiff_t>(at) * channels, piece);
                ASSERT_EQ(reference.gain, limiter.Gain()) << at;
                if (restingBefore && limiter.IsResting())
                    restingFrames += piece;
                at += piece;
            }
            ASSERT_EQ(expected, out);
            EXPECT_EQ(st.resting, limiter.IsResting());
            if (&st == stretches) {
                EXPECT_EQ(frames, restingFrames);  // at rest from the start
            } else if (st.resting) {
                EXPECT_GT(restingFrames, 0);  // at rest again within the stretch
            }
        }
    }
}

// ---------------------------------------------------------------- the whole mix

namespace {

class LSoundMixTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError(); }
    void TearDown() override
    {
        LSound::Close();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    size_t SamplesSoFar() const
    {
        std::ifstream in(disk_.File(), std::ios::binary | std::ios::ate);
        return static_cast<size_t>(in.tellg()) / 2;
    }

    testutil::DiskAudio disk_{2};  // before the audio subsystem starts
};

}  // namespace

// The game's own effects through the real mixer at the top volume, the mixer's
// output read back: one effect comes out at its full level (-3 dBFS: the
// limiter gave the 18 dB back), and copies started in the same buffer, which
// add up sample for sample, never reach full scale.
TEST_F(LSoundMixTest, EffectsStartedTogetherNeverReachFullScale)
{
    LPackFile::Close();
    ASSERT_TRUE(LSound::Init(kSoundFiles, kSoundCount));
    LSound::SetVolume(MIX_MAX_VOLUME, -1);
    disk_.Count();
    const SDL_AudioDeviceID device = testutil::DiskAudio::Device();
    ASSERT_NE(0u, device);

    const struct {
        int copies;
        double lowDb, highDb;  // the output's peak
    } cases[] = {{1, -3.5, -2.5}, {2, -1.5, -0.99}, {8, -1.5, -0.99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copies);
        const size_t from = SamplesSoFar();
        SDL_LockAudioDevice(device);  // all start at the same sample of the next buffer
        for (int i = 0; i < c.copies; ++i)
            ASSERT_GE(LSound::Play(kSoundMoveSide, 2), 0);
        SDL_UnlockAudioDevice(device);
        ASSERT_TRUE(testutil::DiskAudio::RunUntil([] { return Mix_Playing(-1) == 0; }, 50));
        // Two more buffers: the limiter's delay line has let the last one out.
        const long long now = testutil::DiskAudio::Buffers();
        ASSERT_TRUE(
            testutil::DiskAudio::RunUntil([now] { return testutil::DiskAudio::Buffers() >= now + 2; }, 3));
        const std::vector<int16_t> s = disk_.Samples(from);
        int peak = 0;
        int full = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
            full += s[i] >= 32767 || s[i] == -32768;
        }
        EXPECT_EQ(0, full);
        const double peakDb = 20.0 * std::log10(peak / 32768.0);
        EXPECT_GE(peakDb, c.lowDb);
        EXPECT_LE(peakDb, c.highDb);
    }
}
