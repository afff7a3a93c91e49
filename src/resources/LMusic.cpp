#include "resources/LMusic.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "resources/LPackFile.h"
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
    std::string currentName;
    std::vector<std::string> playlist;
    double trackSeconds = -1.0;  // the current track's last note ends; -1: unknown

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

// ---------------------------------------------------------------- MIDI files

uint32_t Big(const unsigned char* p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// A variable-length quantity: at most four bytes.
bool ReadVariable(const unsigned char*& p, const unsigned char* end, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (p >= end)
            return false;
        const unsigned char b = *p++;
        value = (value << 7) | (b & 0x7F);
        if ((b & 0x80) == 0)
            return true;
    }
    return false;
}

struct Tempo {
    uint64_t tick;
    uint32_t microsPerQuarter;
};

struct NoteTicks {
    uint64_t first = UINT64_MAX;  // the first note-on
    uint64_t last = 0;            // the last note event, or the end of a track with a note left on
    uint64_t end = 0;             // the end of the last track
    bool any = false;
};

// One track chunk's events: notes, tempo changes and the track's end.
bool ScanTrack(const unsigned char* p, const unsigned char* end, NoteTicks& notes, std::vector<Tempo>& tempos)
{
    uint64_t tick = 0;
    int status = 0;  // running status
    int sounding = 0;
    while (p < end) {
        uint32_t delta = 0;
        if (!ReadVariable(p, end, delta) || p >= end)
            return false;
        tick += delta;
        const int b = *p;
        if (b == 0xFF || b == 0xF0 || b == 0xF7) {
            ++p;
            int type = 0;
            if (b == 0xFF) {
                if (p >= end)
                    return false;
                type = *p++;
            }
            uint32_t length = 0;
            if (!ReadVariable(p, end, length) || length > static_cast<uint32_t>(end - p))
                return false;
            if (b == 0xFF && type == 0x51 && length >= 3)
                tempos.push_back({tick, Big(p, 3)});
            p += length;
            if (b != 0xFF)
                status = 0;  // a system exclusive message ends the running status
            if (b == 0xFF && type == 0x2F)
                break;  // end of track
            continue;
        }
        if (b >= 0xF0)
            return false;  // no other system message belongs in a file
        if (b & 0x80) {
            status = b;
            ++p;
        } else if (status == 0) {
            return false;  // data without a status
        }
        const int kind = status & 0xF0;
        const int dataBytes = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
        if (end - p < dataBytes)
            return false;
        if (kind == 0x90 && p[1] > 0) {
            notes.first = std::min(notes.first, tick);
            notes.last = std::max(notes.last, tick);
            notes.any = true;
            ++sounding;
        } else if (kind == 0x80 || kind == 0x90) {
            notes.last = std::max(notes.last, tick);
            sounding = std::max(0, sounding - 1);
        }
        p += dataBytes;
    }
    if (sounding > 0)
        notes.last = std::max(notes.last, tick);
    notes.end = std::max(notes.end, tick);
    return true;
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
        index = count > 0 ? TheRandom().Next() % count : 0;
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
    if (stream)
        SDL_RWclose(stream);
    Span span;
    const bool spanKnown = ReadSpan(data.get(), length, span);
    data.reset();  // the track is fully parsed at load time
    if (!track) {
        ++music.failures;
        LogFormat("Unknown MIDI file %s: %s\n", name.c_str(), Mix_GetError());
        return;
    }
    music.current = track;
    music.currentName = name;
    music.trackSeconds = spanKnown ? span.lastNote : -1.0;
    StartCount();
    Mix_PlayMusic(music.current, 0);
}

void LMusic::Update()
{
    if (!music.enabled)
        return;
    // A track whose notes have all been heard, with their tail, has ended,
    // even while the synthesizer still counts it as playing.
    if (music.current && music.trackSeconds >= 0.0 && Mix_PausedMusic() == 0 &&
        PlayedSeconds() >= music.trackSeconds + kTailSeconds)
        FreeCurrent();
    if (!PlayingOrPaused())
        Play(-1, 1);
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

bool LMusic::ReadSpan(const unsigned char* data, int length, Span& span)
{
    if (data == nullptr || length < 14 || memcmp(data, "MThd", 4) != 0)
        return false;
    const uint32_t headerLength = Big(data + 4, 4);
    if (headerLength < 6 || headerLength > static_cast<uint32_t>(length - 8))
        return false;
    const uint32_t trackCount = Big(data + 10, 2);
    const uint32_t division = Big(data + 12, 2);
    // Ticks per second for SMPTE time, or ticks per quarter note.
    double ticksPerSecond = 0.0;
    if (division & 0x8000) {
        const int fps = -static_cast<int8_t>(division >> 8);
        ticksPerSecond = (fps == 29 ? 29.97 : fps) * static_cast<double>(division & 0xFF);
        if (ticksPerSecond <= 0.0)
            return false;
    } else if (division == 0) {
        return false;
    }

    NoteTicks notes;
    std::vector<Tempo> tempos;
    const unsigned char* end = data + length;
    const unsigned char* p = data + 8 + headerLength;
    uint32_t tracks = 0;
    while (tracks < trackCount) {
        if (end - p < 8)
            return false;
        const uint32_t chunkLength = Big(p + 4, 4);
        if (chunkLength > static_cast<uint32_t>(end - p - 8))
            return false;
        if (memcmp(p, "MTrk", 4) == 0) {
            if (!ScanTrack(p + 8, p + 8 + chunkLength, notes, tempos))
                return false;
            ++tracks;
        }
        p += 8 + chunkLength;  // chunks of other kinds are skipped
    }
    if (!notes.any)
        return false;

    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
    auto seconds = [&](uint64_t tick) {
        if (ticksPerSecond > 0.0)
            return static_cast<double>(tick) / ticksPerSecond;
        double s = 0.0;
        uint64_t from = 0;
        uint32_t micros = 500000;  // 120 beats a minute until told otherwise
        for (const Tempo& t : tempos) {
            if (t.tick >= tick)
                break;
            s += static_cast<double>(t.tick - from) * micros / (1.0e6 * division);
            from = t.tick;
            micros = t.microsPerQuarter;
        }
        return s + static_cast<double>(tick - from) * micros / (1.0e6 * division);
    };
    span.firstNote = seconds(notes.first);
    span.lastNote = seconds(notes.last);
    span.end = seconds(notes.end);
    return true;
}
