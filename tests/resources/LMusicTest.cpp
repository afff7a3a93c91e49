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

const char kMusicFolder[] = "../_800/midi/*";

class LMusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
        ASSERT_EQ(0, Mix_OpenAudio(LSound::kFrequency, AUDIO_S16LSB, 2, LSound::kBufferSamples))
            << Mix_GetError();
        TheRandom().Seed(7);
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
        PackBytes data;
        int length = LPackFile::Load(name, data);
        ASSERT_GT(length, 0) << name;
        SDL_RWops* rw = SDL_RWFromMem(data.get(), length);
        Mix_Music* music = Mix_LoadMUS_RW(rw, 0);
        SDL_RWclose(rw);
        data.reset();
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

// ---------------------------------------------------------------- MIDI spans

namespace {

// A Standard MIDI File: header, an optional chunk of another kind, then the
// tracks (their event bytes, delta times included).
Bytes Smf(int format, int division, const std::vector<Bytes>& tracks, const Bytes& otherChunk = {})
{
    Bytes b = {'M',
               'T',
               'h',
               'd',
               0,
               0,
               0,
               6,
               0,
               static_cast<unsigned char>(format),
               0,
               static_cast<unsigned char>(tracks.size()),
               static_cast<unsigned char>(division >> 8),
               static_cast<unsigned char>(division & 0xFF)};
    b.insert(b.end(), otherChunk.begin(), otherChunk.end());
    for (const Bytes& t : tracks) {
        const size_t n = t.size();
        Bytes chunk = {'M',
                       'T',
                       'r',
                       'k',
                       static_cast<unsigned char>(n >> 24),
                       static_cast<unsigned char>(n >> 16),
                       static_cast<unsigned char>(n >> 8),
                       static_cast<unsigned char>(n)};
        b.insert(b.end(), chunk.begin(), chunk.end());
        b.insert(b.end(), t.begin(), t.end());
    }
    return b;
}

// One note of the given length at 120 beats a minute, 480 ticks a beat.
Bytes OneNote(double seconds)
{
    const unsigned ticks = static_cast<unsigned>(seconds * 960.0 + 0.5);
    Bytes t = {0x00, 0xC0, 0x00, 0x00, 0x90, 60, 90};
    Bytes delta;
    for (unsigned v = ticks; v != 0 || delta.empty(); v >>= 7)
        delta.insert(delta.begin(), static_cast<unsigned char>((v & 0x7F) | (delta.empty() ? 0 : 0x80)));
    t.insert(t.end(), delta.begin(), delta.end());
    const Bytes end = {0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
    t.insert(t.end(), end.begin(), end.end());
    return Smf(0, 480, {t});
}

}  // namespace

TEST(LMusicSpanTest, ReadsWhereTheNotesLie)
{
    const Bytes eot = {0x00, 0xFF, 0x2F, 0x00};
    auto track = [&eot](Bytes events) {
        events.insert(events.end(), eot.begin(), eot.end());
        return events;
    };
    struct Case {
        const char* name;
        Bytes file;
        double firstNote, lastNote, end;
    };
    const Case cases[] = {
        {"one note at the default 120 beats a minute",
         Smf(0, 480, {track({0x00, 0x90, 60, 64, 0x83, 0x60, 0x80, 60, 0})}), 0.0, 0.5, 0.5},
        {"tempo changes: a beat of 1 s, then of 0.25 s",
         Smf(0, 480, {track({0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0x90, 60,   64, 0x83,
                             0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x83, 0x60, 0x80, 60, 0})}),
         0.0, 1.25, 1.25},
        {"a conductor track ending late, a part starting late with running status and note-on 0 as note-off",
         Smf(1, 480,
             {{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x8F, 0x00, 0xFF, 0x2F, 0x00},
              track({0x83, 0x60, 0x90, 60, 64, 0x00, 64, 64, 0x83, 0x60, 60, 0, 0x00, 64, 0})}),
         0.5, 1.0, 2.0},
        {"system exclusive, text, a program change and a chunk of another kind are passed over",
         Smf(0, 480, {track({0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7, 0x00, 0xFF, 0x01, 0x04, 'a',  'b', 'c',
                             'd',  0x00, 0xC0, 0x05, 0x00, 0x90, 60,   64,   0x81, 0x70, 0x80, 60,  0})},
             {'X', 'F', 'I', 'H', 0, 0, 0, 2, 1, 2}),
         0.0, 0.25, 0.25},
        {"a note left sounding ends with its track",
         Smf(0, 480, {{0x00, 0x90, 60, 64, 0x87, 0x40, 0xFF, 0x2F, 0x00}}), 0.0, 1.0, 1.0},
        {"SMPTE time: 25 frames of 40 ticks a second",
         Smf(0, 0xE728, {track({0x00, 0x90, 60, 64, 0x8B, 0x5C, 0x80, 60, 0})}), 0.0, 1.5, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LMusic::Span span;
        ASSERT_TRUE(LMusic::ReadSpan(c.file.data(), static_cast<int>(c.file.size()), span));
        EXPECT_NEAR(c.firstNote, span.firstNote, 1e-9);
        EXPECT_NEAR(c.lastNote, span.lastNote, 1e-9);
        EXPECT_NEAR(c.end, span.end, 1e-9);
    }
}

TEST(LMusicSpanTest, RefusesWhatIsNotAMidiFileWithNotes)
{
    Bytes cut = Smf(0, 480, {{0x00, 0x90, 60, 64, 0x83, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00}});
    cut.resize(cut.size() - 3);
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"not a MIDI file", testutil::ToBytes("RIFF\x24\0\0\0WAVEfmt and more")},
        {"a track cut short", cut},
        {"no note at all", Smf(0, 480, {{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00}})},
        {"data before any status", Smf(0, 480, {{0x00, 60, 64, 0x00, 0xFF, 0x2F, 0x00}})},
        {"a delta time of five bytes", Smf(0, 480, {{0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 64}})},
        {"a message cut off by the chunk's end", Smf(0, 480, {{0x00, 0x90, 60}})},
        {"no ticks per beat", Smf(0, 0, {{0x00, 0x90, 60, 64, 0x00, 0x80, 60, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LMusic::Span span;
        EXPECT_FALSE(LMusic::ReadSpan(c.file.data(), static_cast<int>(c.file.size()), span));
    }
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
        testutil::WriteFile(dir_ / "note.mid", OneNote(seconds));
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
