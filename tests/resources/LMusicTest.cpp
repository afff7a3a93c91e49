#include "resources/LMusic.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "resources/DiskAudio.h"
#include "resources/LPackFile.h"
#include "resources/LSound.h"
#include "resources/MidiTestFiles.h"
#include "resources/ResourceTestUtil.h"
#include "platform/BuildSettings.h"
#include "platform/Random.h"

using testutil::Bytes;

namespace {

// A Standard MIDI File (format 0) holding one piano note of about a minute:
// long enough to be playing for the whole test.
Bytes MakeMidi()
{
    const unsigned char track[] = {
        0x00, 0xC0, 0x00,               // piano
        0x00, 0x90, 60,   80,           // note on
        0x83, 0xE0, 0x00, 0x80, 60, 0,  // 61440 ticks later (60 s at 120 bpm, 512 per beat): note off
        0x00, 0xFF, 0x2F, 0x00,         // end of track
    };
    const unsigned char header[] = {
        'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 0, 0,
        1,   0x02, 0x00, 'M', 'T', 'r', 'k', 0, 0, 0, static_cast<unsigned char>(sizeof track)};
    Bytes b(header, header + sizeof header);
    b.resize(sizeof header + sizeof track);
    std::copy(track, track + sizeof track, b.begin() + sizeof header);
    return b;
}

const char kMusicFolder[] = "../_800/music/*";  // as the start-up loads it

class LMusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
        ASSERT_EQ(0, Mix_OpenAudio(LSound::kFrequency, AUDIO_S16LSB, 2, LSound::kBufferSamples))
            << Mix_GetError();
        SeedRandom(7);
    }
    void TearDown() override
    {
        LMusic::Close();
        LPackFile::Close();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Loose tracks in a folder of their own; returns its wildcard pattern.
    std::string LooseTracks(const std::vector<std::pair<std::string, Bytes>>& files)
    {
        for (const auto& f : files)
            testutil::WriteFile(dir_ / f.first, f.second);
        return dir_.Path() + "/*";
    }
    void OpenPack(const std::vector<testutil::PackEntry>& entries)
    {
        testutil::WriteFile(dir_ / "data.dat", testutil::MakePack(entries));
        ASSERT_TRUE(LPackFile::Open(dir_ / "data.dat", kGameTitle));
    }

    testutil::TempDir dir_;
};

bool Playing()
{
    return Mix_PlayingMusic() != 0;
}

}  // namespace

// The game's own tracks (rendered into ../_800/music): the start-up sequence
// finds them, every one of them loads as an Ogg Vorbis stream, and switching
// music on plays one, which the mixer ends by itself.
TEST_F(LMusicTest, GeneratedTracksPlay)
{
    LPackFile::Close();
    LMusic::LoadPlaylist(kMusicFolder);
    const std::vector<std::string>& list = LMusic::Playlist();
    ASSERT_GE(list.size(), 5u);
    for (const std::string& name : list) {
        EXPECT_EQ(0u, name.find("../_800/music/"));
        PackBytes data;
        int length = LPackFile::Load(name, data);
        ASSERT_GT(length, 0) << name;
        SDL_RWops* rw = SDL_RWFromMem(data.get(), length);
        Mix_Music* music = Mix_LoadMUS_RW(rw, 0);
        EXPECT_NE(nullptr, music) << name << ": " << Mix_GetError();
        if (music) {
            EXPECT_EQ(MUS_OGG, Mix_GetMusicType(music)) << name;
            Mix_FreeMusic(music);
        }
        SDL_RWclose(rw);
    }

    LMusic::SetVolume(64);
    LMusic::SetEnabled(true);
    EXPECT_TRUE(LMusic::HasTrack());
    EXPECT_TRUE(Playing());
    EXPECT_EQ(-1.0, LMusic::TrackSeconds());
    EXPECT_EQ(0, LMusic::Failures());
    EXPECT_EQ(64, Mix_VolumeMusic(-1));
}

// The mixer plays MIDI with FluidSynth; a sound-font variable that names
// nothing usable must not silence the game.
TEST_F(LMusicTest, PlaysWhateverSdlSoundFontsSays)
{
    const char* saved = getenv("SDL_SOUNDFONTS");
    std::string keep = saved ? saved : "";
    setenv("SDL_SOUNDFONTS", "/nonexistent/none.sf2", 1);
    LMusic::LoadPlaylist(LooseTracks({{"a.mid", MakeMidi()}}).c_str());
    LMusic::SetEnabled(true);
    bool playing = Playing();
    int failures = LMusic::Failures();
    if (saved)
        setenv("SDL_SOUNDFONTS", keep.c_str(), 1);
    else
        unsetenv("SDL_SOUNDFONTS");
    EXPECT_TRUE(playing);
    EXPECT_EQ(0, failures);
}

// A MIDI file in the music folder still plays, through the synthesizer.
TEST_F(LMusicTest, PlaylistFromThePack)
{
    OpenPack({{"../_800/music/a.mid", MakeMidi()},
              {"../_800/Wav/Rain.ogg", testutil::ToBytes("not music")},
              {"../_800/music/more/b.mid", MakeMidi()}});
    LMusic::LoadPlaylist(kMusicFolder);
    EXPECT_EQ((std::vector<std::string>{"../_800/music/a.mid", "../_800/music/more/b.mid"}),
              LMusic::Playlist());
    LMusic::SetEnabled(true);
    LMusic::Play(1, 0);
    EXPECT_EQ("../_800/music/more/b.mid", LMusic::CurrentName());
    EXPECT_TRUE(Playing());
    EXPECT_NEAR(60.0, LMusic::TrackSeconds(), 1e-9);
}

TEST_F(LMusicTest, PlaylistFromLooseFiles)
{
    std::string pattern = LooseTracks({{"one.mid", MakeMidi()}, {"two.mid", MakeMidi()}});
    LMusic::LoadPlaylist(pattern.c_str());
    std::vector<std::string> list = LMusic::Playlist();
    std::sort(list.begin(), list.end());
    EXPECT_EQ((std::vector<std::string>{dir_ / "one.mid", dir_ / "two.mid"}), list);
    EXPECT_TRUE(LMusic::IsReady());
}

TEST_F(LMusicTest, EmptyPlaylistIsReadyAndSilent)
{
    LMusic::LoadPlaylist(LooseTracks({}).c_str());
    EXPECT_TRUE(LMusic::IsReady());
    LMusic::SetEnabled(true);
    LMusic::Update();
    EXPECT_FALSE(LMusic::HasTrack());
    EXPECT_EQ(0, LMusic::Failures());
}

TEST_F(LMusicTest, NothingPlaysBeforeThePlaylistOrWhileOff)
{
    LMusic::SetVolume(30);  // not ready: ignored
    EXPECT_EQ(MIX_MAX_VOLUME, LMusic::Volume());
    LMusic::SetEnabled(true);
    EXPECT_FALSE(LMusic::HasTrack());

    LMusic::SetEnabled(false);
    LMusic::LoadPlaylist(LooseTracks({{"a.mid", MakeMidi()}}).c_str());
    LMusic::Play(0, 0);
    LMusic::Update();
    EXPECT_FALSE(LMusic::HasTrack());
    LMusic::Play(1, 0);  // outside the playlist
    LMusic::Play(-2, 0);
    EXPECT_FALSE(LMusic::HasTrack());
}

TEST_F(LMusicTest, SwitchingOffAndOnStartsATrack)
{
    LMusic::LoadPlaylist(LooseTracks({{"a.mid", MakeMidi()}}).c_str());
    LMusic::SetEnabled(true);
    EXPECT_TRUE(Playing());
    LMusic::SetEnabled(false);
    EXPECT_FALSE(Playing());
    LMusic::SetEnabled(true);
    EXPECT_TRUE(Playing());
}

// A pause survives switching off: switching on again does not restart the
// music; it waits for Resume, and the next frame's Update then starts a track.
TEST_F(LMusicTest, SwitchingOnWhilePausedWaitsForResume)
{
    LMusic::LoadPlaylist(LooseTracks({{"a.mid", MakeMidi()}}).c_str());
    LMusic::SetEnabled(true);
    LMusic::Pause();
    EXPECT_TRUE(Mix_PausedMusic());
    LMusic::SetEnabled(false);
    LMusic::SetEnabled(true);
    LMusic::Update();
    EXPECT_FALSE(Playing());
    LMusic::Resume();
    LMusic::Update();
    EXPECT_TRUE(Playing());
}

TEST_F(LMusicTest, OneTrackPlaysAgainAfterItEnds)
{
    std::string pattern = LooseTracks({{"only.mid", MakeMidi()}});
    LMusic::LoadPlaylist(pattern.c_str());
    LMusic::SetEnabled(true);
    for (int round = 0; round < 3; ++round) {
        Mix_HaltMusic();  // the track has ended
        EXPECT_FALSE(Playing());
        LMusic::Update();
        EXPECT_TRUE(Playing());
        EXPECT_EQ(dir_ / "only.mid", LMusic::CurrentName());
    }
}

TEST_F(LMusicTest, ModeOneLeavesPlayingMusicAlone)
{
    OpenPack({{"../_800/music/a.mid", MakeMidi()}, {"../_800/music/b.mid", MakeMidi()}});
    LMusic::LoadPlaylist(kMusicFolder);
    LMusic::SetEnabled(true);
    LMusic::Play(0, 0);
    LMusic::Play(1, 1);
    EXPECT_EQ("../_800/music/a.mid", LMusic::CurrentName());
    LMusic::Pause();
    LMusic::Play(1, 1);
    EXPECT_EQ("../_800/music/a.mid", LMusic::CurrentName());
    LMusic::Play(1, 0);
    EXPECT_EQ("../_800/music/b.mid", LMusic::CurrentName());
}

// Ten failed loads still leave the music trying; the eleventh silences it
// for the rest of the run, even with a good playlist afterwards.
TEST_F(LMusicTest, ElevenFailuresSilenceTheMusic)
{
    LMusic::LoadPlaylist(LooseTracks({{"bad.mid", testutil::ToBytes("no MIDI in here")}}).c_str());
    testing::internal::CaptureStderr();
    LMusic::SetEnabled(true);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, log.find("Unknown MIDI file " + (dir_ / "bad.mid") + ": ")) << log;
    EXPECT_EQ(1, LMusic::Failures());

    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 9; ++frame)
        LMusic::Update();
    EXPECT_EQ(LMusic::kMaxFailures, LMusic::Failures());
    LMusic::Update();  // ten failures: one more try
    EXPECT_EQ(LMusic::kMaxFailures + 1, LMusic::Failures());
    LMusic::Update();  // eleven: no more
    EXPECT_EQ(LMusic::kMaxFailures + 1, LMusic::Failures());
    testing::internal::GetCapturedStderr();

    testutil::TempDir good;
    testutil::WriteFile(good / "a.mid", MakeMidi());
    LMusic::LoadPlaylist((good.Path() + "/*").c_str());
    LMusic::Update();
    LMusic::Play(0, 0);
    EXPECT_FALSE(LMusic::HasTrack());
    EXPECT_FALSE(Playing());
}

TEST_F(LMusicTest, WithoutAnAudioDeviceNothingLoadsAndNothingFails)
{
    Mix_CloseAudio();
    LMusic::LoadPlaylist(LooseTracks({{"a.mid", MakeMidi()}}).c_str());
    testing::internal::CaptureStderr();
    LMusic::SetEnabled(true);
    for (int frame = 0; frame < 20; ++frame)
        LMusic::Update();
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(0, LMusic::Failures());
    EXPECT_FALSE(LMusic::HasTrack());
}

TEST_F(LMusicTest, MissingTrackCountsAsAFailure)
{
    // A dangling link is listed by the folder but cannot be read.
    ASSERT_EQ(0, symlink((dir_ / "gone.mid").c_str(), (dir_ / "lost.mid").c_str()));
    LMusic::LoadPlaylist((dir_.Path() + "/*").c_str());
    ASSERT_EQ(1u, LMusic::Playlist().size());
    testing::internal::CaptureStderr();
    LMusic::SetEnabled(true);
    EXPECT_EQ("Error(LMusic::Init()):  Unable to load file: " + (dir_ / "lost.mid") + "\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(1, LMusic::Failures());
    EXPECT_FALSE(LMusic::HasTrack());
}

TEST_F(LMusicTest, VolumeReachesTheMixerOnceReady)
{
    LMusic::LoadPlaylist(LooseTracks({}).c_str());
    LMusic::SetVolume(40);
    EXPECT_EQ(40, LMusic::Volume());
    EXPECT_EQ(40, Mix_VolumeMusic(-1));
}

// ---------------------------------------------------------------- track ends

namespace {

// The real mixer writing to a file, 5 ms between buffers: the test acts
// between two buffers while it holds the device, with several buffers to
// spare before anything it checks could change.
class LMusicMixTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
        ASSERT_EQ(0, Mix_OpenAudio(LSound::kFrequency, AUDIO_S16LSB, 2, LSound::kBufferSamples))
            << Mix_GetError();
        disk_.Count();
        device_ = testutil::DiskAudio::Device();
        ASSERT_NE(0u, device_);
    }
    void TearDown() override
    {
        LMusic::Close();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Plays one track of a note of the given length, again and again.
    void PlayOneNote(double seconds)
    {
        testutil::WriteFile(dir_ / "note.mid", testutil::OneNote(seconds));
        LMusic::LoadPlaylist((dir_.Path() + "/*").c_str());
        LMusic::SetEnabled(true);
        ASSERT_TRUE(LMusic::HasTrack());
        ASSERT_NEAR(seconds, LMusic::TrackSeconds(), 1e-3);
    }
    // Lets the mixer play until the track has been played for at least
    // seconds (or 100 buffers went by), then holds the device.
    bool PlayUntil(double seconds)
    {
        const bool reached = testutil::DiskAudio::RunUntil(
            [seconds] { return LMusic::PlayedSeconds() >= seconds; }, 100);
        SDL_LockAudioDevice(device_);
        return reached;
    }

    testutil::DiskAudio disk_{5};  // before the audio subsystem starts
    testutil::TempDir dir_;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace

// The synthesizer keeps a finished track "playing" until its voices have died
// away and two seconds more; the next track must not wait for that. Before
// its last note and tail have been heard, the track goes on.
TEST_F(LMusicMixTest, TheNextTrackFollowsTheLastNoteAndItsTail)
{
    PlayOneNote(2.0);
    ASSERT_TRUE(PlayUntil(0.5));
    LMusic::Update();
    EXPECT_GE(LMusic::PlayedSeconds(), 0.5);  // the same track: its count goes on
    SDL_UnlockAudioDevice(device_);

    ASSERT_TRUE(PlayUntil(2.0 + LMusic::kTailSeconds));
    ASSERT_TRUE(Playing());  // for the mixer it still plays
    LMusic::Update();
    EXPECT_TRUE(Playing());
    EXPECT_EQ(0.0, LMusic::PlayedSeconds());  // a new start of the track
    SDL_UnlockAudioDevice(device_);
    EXPECT_TRUE(testutil::DiskAudio::RunUntil([] { return LMusic::PlayedSeconds() > 0.0; }, 10));
}

namespace {

// A stream the mixer decodes as it plays: a 16-bit stereo WAV at the mixer's
// rate whose frames all differ (left f % 20000 + 1, right its negative), so
// that the mixer's output shows which frames it played and in what order.
Bytes StreamWav(int frames)
{
    Bytes b(44 + 4 * static_cast<size_t>(frames));
    auto put = [&b](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    const char* tags = "RIFF\0\0\0\0WAVEfmt ";
    std::copy(tags, tags + 16, b.begin());
    put(4, static_cast<uint32_t>(b.size() - 8), 4);
    put(16, 16, 4);                      // format chunk size
    put(20, 1, 2);                       // PCM
    put(22, 2, 2);                       // stereo
    put(24, LSound::kFrequency, 4);      // frames a second
    put(28, LSound::kFrequency * 4, 4);  // bytes a second
    put(32, 4, 2);                       // bytes a frame
    put(34, 16, 2);                      // bits a sample
    std::copy_n("data", 4, b.begin() + 36);
    put(40, 4 * static_cast<uint32_t>(frames), 4);
    for (int f = 0; f < frames; ++f) {
        const int16_t left = static_cast<int16_t>(f % 20000 + 1);
        put(44 + 4 * static_cast<size_t>(f), static_cast<uint16_t>(left), 2);
        put(46 + 4 * static_cast<size_t>(f), static_cast<uint16_t>(-left), 2);
    }
    return b;
}

}  // namespace

// A stream is read from the bytes the player loaded through the pack while
// it plays: every one of its frames comes out, in order, and the mixer ends
// it at its last frame. The next frame's Update starts the next track.
TEST_F(LMusicMixTest, AStreamPlaysWholeFromThePackAndEndsItself)
{
    const int frames = LSound::kFrequency * 3 / 2;
    testutil::WriteFile(dir_ / "data.dat",
                        testutil::MakePack({{"../_800/music/stream.wav", StreamWav(frames)}}));
    ASSERT_TRUE(LPackFile::Open(dir_ / "data.dat", kGameTitle));
    LMusic::LoadPlaylist("../_800/music/*");
    const size_t from = disk_.Samples().size();
    LMusic::SetEnabled(true);
    ASSERT_TRUE(LMusic::HasTrack());
    EXPECT_EQ(MUS_WAV, Mix_GetMusicType(nullptr));
    EXPECT_EQ(-1.0, LMusic::TrackSeconds());
    ASSERT_TRUE(testutil::DiskAudio::RunUntil([] { return !Playing(); }, 100));
    SDL_LockAudioDevice(device_);
    EXPECT_TRUE(LMusic::HasTrack());  // the player has not cut it: the mixer ended it
    // Counted up to the buffer in which it ended.
    EXPECT_GE(LMusic::PlayedSeconds(),
              1.5 - static_cast<double>(LSound::kBufferSamples) / LSound::kFrequency);
    LMusic::Update();
    EXPECT_TRUE(Playing());
    EXPECT_EQ(0.0, LMusic::PlayedSeconds());  // the next start
    SDL_UnlockAudioDevice(device_);
    LMusic::Close();
    LPackFile::Close();

    const std::vector<int16_t> out = disk_.Samples(from);
    size_t first = 0;
    while (first < out.size() && out[first] == 0)
        ++first;
    ASSERT_LE(first + 2 * static_cast<size_t>(frames), out.size());
    for (int f = 0; f < frames; ++f) {
        ASSERT_EQ(f % 20000 + 1, out[first + 2 * f]) << f;
        ASSERT_EQ(-(f % 20000 + 1), out[first + 2 * f + 1]) << f;
    }
    EXPECT_EQ(0, out[first + 2 * frames]);  // nothing after its end in that buffer
}

// A paused track does not advance: a long pause must not count as played.
TEST_F(LMusicMixTest, APauseStopsTheTrackCount)
{
    PlayOneNote(2.0);
    ASSERT_TRUE(PlayUntil(0.2));
    LMusic::Pause();
    const double played = LMusic::PlayedSeconds();
    const long long buffers = testutil::DiskAudio::Buffers();
    SDL_UnlockAudioDevice(device_);
    ASSERT_TRUE(testutil::DiskAudio::RunUntil(
        [buffers] { return testutil::DiskAudio::Buffers() >= buffers + 20; }, 20));
    EXPECT_EQ(played, LMusic::PlayedSeconds());
    LMusic::Update();
    EXPECT_EQ(played, LMusic::PlayedSeconds());
    LMusic::Resume();
    EXPECT_TRUE(testutil::DiskAudio::RunUntil([played] { return LMusic::PlayedSeconds() > played; }, 10));
}
