#include "resources/LMusic.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include <unistd.h>

#include "resources/LPackFile.h"
#include "resources/MidiSpan.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace {

// The music player's whole state, one record for the process: one mixer.
struct MusicPlayerState {
    int failures = 0;
    bool enabled = false;
    int volume = MIX_MAX_VOLUME;
    bool ready = false;            // a playlist has been loaded
    Mix_Music* current = nullptr;  // owned: the track loaded last
    // Owned: a streamed track's file and the mixer's stream over it, read as
    // the track plays; both go with the track (nullptr for a MIDI track,
    // which the synthesizer reads whole when it loads).
    PackBytes currentBytes;
    SDL_RWops* currentStream = nullptr;
    std::string currentName;
    std::vector<std::string> playlist;
    double trackSeconds = -1.0;  // the current MIDI track's last note ends; -1: unknown or a stream

    // What the mixer has played of the current track, counted by a post
    // effect on the audio thread while the music plays and is not paused.
    std::atomic<long long> playedFrames{0};
    std::atomic<int> frameBytes{4};
    int mixRate = 22050;
};

MusicPlayerState music;

// Where Debian-like systems keep a General MIDI sound font.
const char* const kSoundFontPlaces[] = {
    "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/soundfonts/default.sf2",    "/usr/share/soundfonts/FluidR3_GM.sf2",
};

bool Readable(const std::string& path)
{
    return !path.empty() && access(path.c_str(), R_OK) == 0;
}

// The mixer plays MIDI through FluidSynth with the sound fonts named by
// SDL_SOUNDFONTS or, without it, its built-in default path. This system's
// mixer finds its default font by itself; where that path is missing (and
// SDL_SOUNDFONTS names nothing readable either) we hand it the first font
// found in the usual places, so the music does not depend on the variable.
void MakeSureOfASoundFont()
{
    const char* fonts = Mix_GetSoundFonts();
    if (fonts) {
        std::string list = fonts;
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            if (end == std::string::npos)
                end = list.size();
            if (Readable(list.substr(start, end - start)))
                return;
            start = end + 1;
        }
    }
    for (const char* place : kSoundFontPlaces) {
        if (Readable(place)) {
            Mix_SetSoundFonts(place);
            return;
        }
    }
}

void FreeCurrent()
{
    if (!music.current)
        return;
    Mix_HaltMusic();
    Mix_FreeMusic(music.current);
    music.current = nullptr;
    if (music.currentStream)
        SDL_RWclose(music.currentStream);
    music.currentStream = nullptr;
    music.currentBytes.reset();
    music.trackSeconds = -1.0;
}

void CountPlayed(int, void*, int len, void*)
{
    if (Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0)
        music.playedFrames += len / music.frameBytes;
}

// Sets the count to zero for a track about to start. The effect is put on
// again each time: closing the mixer removes it.
void StartCount()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0)
        return;
    Mix_UnregisterEffect(MIX_CHANNEL_POST, CountPlayed);
    music.playedFrames = 0;
    music.frameBytes = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
    music.mixRate = frequency;
    Mix_RegisterEffect(MIX_CHANNEL_POST, CountPlayed, nullptr, nullptr);
}

bool PlayingOrPaused()
{
    return Mix_PlayingMusic() != 0 || Mix_PausedMusic() != 0;
}

}  // namespace

void LMusic::LoadPlaylist(const char* pattern)
{
    music.playlist.clear();
    music.playlist = LPackFile::List(pattern ? pattern : "./*.mid");
    music.ready = true;
    MakeSureOfASoundFont();
}

void LMusic::Play(int index, int mode)
{
    if (!music.ready || music.failures > kMaxFailures)
        return;
    // Without an audio device no track can load: trying would only fill the
    // log with failures. The start-up log has said why already.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0)
        return;
    const int count = static_cast<int>(music.playlist.size());
    if (index == -1)
        index = count > 0 ? EffectsRandom().Next() % count : 0;
    if (!music.enabled || index < 0 || index >= count)
        return;
    if (mode == 1 && PlayingOrPaused())
        return;
    FreeCurrent();

    const std::string& name = music.playlist[index];
    PackBytes data;
    int length = LPackFile::Load(name, data);
    if (length < 0) {
        ++music.failures;
        LogFormat("Error(LMusic::Init()):  Unable to load file: %s\n", name.c_str());
        return;
    }
    SDL_RWops* stream = SDL_RWFromMem(data.get(), length);
    Mix_Music* track = stream ? Mix_LoadMUS_RW(stream, 0) : nullptr;
    if (!track) {
        if (stream)
            SDL_RWclose(stream);
        ++music.failures;
        LogFormat("Unknown MIDI file %s: %s\n", name.c_str(), Mix_GetError());
        return;
    }
    music.current = track;
    music.currentName = name;
    if (Mix_GetMusicType(track) == MUS_MID) {
        // The synthesizer has parsed the whole file: the track ends after
        // its last note and tail.
        MidiSpan span;
        music.trackSeconds = MidiSpan::Read(data.get(), length, span) ? span.lastNote : -1.0;
        SDL_RWclose(stream);
        data.reset();
    } else {
        // Decoded as it plays, to its own end.
        music.currentBytes = std::move(data);
        music.currentStream = stream;
    }
    StartCount();
    Mix_PlayMusic(music.current, 0);
}

void LMusic::Update()
{
    if (!music.enabled)
        return;
    // A MIDI track whose notes have all been heard, with their tail, has
    // ended, even while the synthesizer still counts it as playing.
    if (music.current && music.trackSeconds >= 0.0 && Mix_PausedMusic() == 0 &&
        PlayedSeconds() >= music.trackSeconds + kTailSeconds)
        FreeCurrent();
    if (!PlayingOrPaused())
        Play(-1, 1);
}

int LMusic::MsUntilUpdate()
{
    if (!music.enabled || Mix_PausedMusic() != 0)
        return std::numeric_limits<int>::max();
    if (!PlayingOrPaused() || music.current == nullptr)
        return 0;
    double end = music.trackSeconds >= 0.0 ? music.trackSeconds + kTailSeconds
                                           : Mix_MusicDuration(music.current);
    if (end <= 0.0)
        return std::numeric_limits<int>::max();  // a stream of unknown length ends by itself
    const double left = (end - PlayedSeconds()) * 1000.0;
    return left <= 0.0 ? 0 : static_cast<int>(std::min(left + 1.0, 1.0e9));
}

void LMusic::SetEnabled(bool on)
{
    if (on == music.enabled)
        return;
    music.enabled = on;
    if (on)
        Play(-1, 1);
    else
        Mix_HaltMusic();
}

void LMusic::SetVolume(int newVolume)
{
    if (!music.ready)
        return;
    music.volume = newVolume;
    Mix_VolumeMusic(newVolume);
}

void LMusic::Pause()
{
    Mix_PauseMusic();
}

void LMusic::Resume()
{
    Mix_ResumeMusic();
}

void LMusic::Close()
{
    FreeCurrent();
    Mix_UnregisterEffect(MIX_CHANNEL_POST, CountPlayed);
    music.playedFrames = 0;
    Mix_ResumeMusic();  // clear a pause, or the next start would wait for Resume
    music.failures = 0;
    music.enabled = false;
    music.volume = MIX_MAX_VOLUME;
    music.ready = false;
    music.currentName.clear();
    music.playlist.clear();
}

bool LMusic::IsEnabled()
{
    return music.enabled;
}

bool LMusic::IsReady()
{
    return music.ready;
}

int LMusic::Volume()
{
    return music.volume;
}

int LMusic::Failures()
{
    return music.failures;
}

bool LMusic::HasTrack()
{
    return music.current != nullptr;
}

double LMusic::PlayedSeconds()
{
    return music.current ? static_cast<double>(music.playedFrames) / music.mixRate : 0.0;
}

double LMusic::TrackSeconds()
{
    return music.trackSeconds;
}

const std::string& LMusic::CurrentName()
{
    return music.currentName;
}

const std::vector<std::string>& LMusic::Playlist()
{
    return music.playlist;
}
