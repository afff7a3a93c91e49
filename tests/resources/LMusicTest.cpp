#include "resources/LMusic.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "resources/LPackFile.h"
#include "resources/LSound.h"
#include "resources/ResourceTestUtil.h"
#include "platform/BuildSettings.h"

using testutil::Bytes;

namespace {

// A Standard MIDI File (format 0) holding one piano note of about a minute:
// long enough to be playing for the whole test.
Bytes MakeMidi()
{
    const unsigned char track[] = {
        0x00, 0xC0, 0x00,                   // piano
        0x00, 0x90, 60, 80,                 // note on
        0x83, 0xE0, 0x00, 0x80, 60, 0,      // 61440 ticks later (60 s at 120 bpm, 512 per beat): note off
        0x00, 0xFF, 0x2F, 0x00,             // end of track
    };
    const unsigned char header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x02, 0x00,
                                    'M', 'T', 'r', 'k', 0, 0, 0, static_cast<unsigned char>(sizeof track)};
    Bytes b(header, header + sizeof header);
    b.resize(sizeof header + sizeof track);
    std::copy(track, track + sizeof track, b.begin() + sizeof header);
    return b;
}

const char kMusicFolder[] = "../_800/midi/*";

class LMusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
        ASSERT_EQ(0, Mix_OpenAudio(LSound::kFrequency, AUDIO_S16LSB, 2, LSound::kBufferSamples))
            << Mix_GetError();
        srand(7);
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

} // namespace

// The game's own tracks (generated into ../_800/midi): the start-up sequence
// finds them, every one of them loads, and switching music on plays one.
TEST_F(LMusicTest, GeneratedTracksPlay)
{
    LPackFile::Close();
    LMusic::LoadPlaylist(kMusicFolder);
    const std::vector<std::string>& list = LMusic::Playlist();
    ASSERT_GE(list.size(), 5u);
    for (const std::string& name : list) {
        EXPECT_EQ(0u, name.find("../_800/midi/"));
        unsigned char* data = nullptr;
        int length = LPackFile::Load(name, &data);
        ASSERT_GT(length, 0) << name;
        SDL_RWops* rw = SDL_RWFromMem(data, length);
        Mix_Music* music = Mix_LoadMUS_RW(rw, 0);
        SDL_RWclose(rw);
        delete[] data;
        EXPECT_NE(nullptr, music) << name << ": " << Mix_GetError();
        if (music)
            Mix_FreeMusic(music);
    }

    LMusic::SetVolume(64);
    LMusic::SetEnabled(true);
    EXPECT_TRUE(LMusic::HasTrack());
    EXPECT_TRUE(Playing());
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

TEST_F(LMusicTest, PlaylistFromThePack)
{
    OpenPack({{"../_800/midi/a.mid", MakeMidi()},
              {"../_800/Wav/Rain.ogg", testutil::ToBytes("not music")},
              {"../_800/midi/more/b.mid", MakeMidi()}});
    LMusic::LoadPlaylist(kMusicFolder);
    EXPECT_EQ((std::vector<std::string>{"../_800/midi/a.mid", "../_800/midi/more/b.mid"}),
              LMusic::Playlist());
    LMusic::SetEnabled(true);
    LMusic::Play(1, 0);
    EXPECT_EQ("../_800/midi/more/b.mid", LMusic::CurrentName());
    EXPECT_TRUE(Playing());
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
    LMusic::SetVolume(30);                  // not ready: ignored
    EXPECT_EQ(MIX_MAX_VOLUME, LMusic::Volume());
    LMusic::SetEnabled(true);
    EXPECT_FALSE(LMusic::HasTrack());

    LMusic::SetEnabled(false);
    LMusic::LoadPlaylist(LooseTracks({{"a.mid", MakeMidi()}}).c_str());
    LMusic::Play(0, 0);
    LMusic::Update();
    EXPECT_FALSE(LMusic::HasTrack());
    LMusic::Play(1, 0);                     // outside the playlist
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
        Mix_HaltMusic();                    // the track has ended
        EXPECT_FALSE(Playing());
        LMusic::Update();
        EXPECT_TRUE(Playing());
        EXPECT_EQ(dir_ / "only.mid", LMusic::CurrentName());
    }
}

TEST_F(LMusicTest, ModeOneLeavesPlayingMusicAlone)
{
    OpenPack({{"../_800/midi/a.mid", MakeMidi()}, {"../_800/midi/b.mid", MakeMidi()}});
    LMusic::LoadPlaylist(kMusicFolder);
    LMusic::SetEnabled(true);
    LMusic::Play(0, 0);
    LMusic::Play(1, 1);
    EXPECT_EQ("../_800/midi/a.mid", LMusic::CurrentName());
    LMusic::Pause();
    LMusic::Play(1, 1);
    EXPECT_EQ("../_800/midi/a.mid", LMusic::CurrentName());
    LMusic::Play(1, 0);
    EXPECT_EQ("../_800/midi/b.mid", LMusic::CurrentName());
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
    LMusic::Update();                       // ten failures: one more try
    EXPECT_EQ(LMusic::kMaxFailures + 1, LMusic::Failures());
    LMusic::Update();                       // eleven: no more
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
