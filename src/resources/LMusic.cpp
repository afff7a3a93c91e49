#include "resources/LMusic.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "resources/LPackFile.h"

namespace {

int failures = 0;
bool enabled = false;
int volume = MIX_MAX_VOLUME;
bool ready = false;            // a playlist has been loaded
Mix_Music* current = nullptr;  // owned: the track loaded last
std::string currentName;
std::vector<std::string> playlist;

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
    if (!current)
        return;
    Mix_HaltMusic();
    Mix_FreeMusic(current);
    current = nullptr;
}

bool PlayingOrPaused()
{
    return Mix_PlayingMusic() != 0 || Mix_PausedMusic() != 0;
}

}  // namespace

void LMusic::LoadPlaylist(const char* pattern)
{
    playlist.clear();
    playlist = LPackFile::List(pattern ? pattern : "./*.mid");
    ready = true;
    MakeSureOfASoundFont();
}

void LMusic::Play(int index, int mode)
{
    if (!ready || failures > kMaxFailures)
        return;
    const int count = static_cast<int>(playlist.size());
    if (index == -1)
        index = count > 0 ? rand() % count : 0;
    if (!enabled || index < 0 || index >= count)
        return;
    if (mode == 1 && PlayingOrPaused())
        return;
    FreeCurrent();

    const std::string& name = playlist[index];
    unsigned char* data = nullptr;
    int length = LPackFile::Load(name, &data);
    if (length < 0) {
        ++failures;
        fprintf(stderr, "Error(LMusic::Init()):  Unable to load file: %s\n", name.c_str());
        return;
    }
    SDL_RWops* stream = SDL_RWFromMem(data, length);
    Mix_Music* track = stream ? Mix_LoadMUS_RW(stream, 0) : nullptr;
    if (stream)
        SDL_RWclose(stream);
    delete[] data;  // the track is fully parsed at load time
    if (!track) {
        ++failures;
        fprintf(stderr, "Unknown MIDI file %s: %s\n", name.c_str(), Mix_GetError());
        return;
    }
    current = track;
    currentName = name;
    Mix_PlayMusic(current, 0);
}

void LMusic::Update()
{
    if (enabled && !PlayingOrPaused())
        Play(-1, 1);
}

void LMusic::SetEnabled(bool on)
{
    if (on == enabled)
        return;
    enabled = on;
    if (on)
        Play(-1, 1);
    else
        Mix_HaltMusic();
}

void LMusic::SetVolume(int newVolume)
{
    if (!ready)
        return;
    volume = newVolume;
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
    Mix_ResumeMusic();  // clear a pause, or the next start would wait for Resume
    failures = 0;
    enabled = false;
    volume = MIX_MAX_VOLUME;
    ready = false;
    currentName.clear();
    playlist.clear();
}

bool LMusic::IsEnabled()
{
    return enabled;
}

bool LMusic::IsReady()
{
    return ready;
}

int LMusic::Volume()
{
    return volume;
}

int LMusic::Failures()
{
    return failures;
}

bool LMusic::HasTrack()
{
    return current != nullptr;
}

const std::string& LMusic::CurrentName()
{
    return currentName;
}

const std::vector<std::string>& LMusic::Playlist()
{
    return playlist;
}
