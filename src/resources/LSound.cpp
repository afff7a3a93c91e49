#include "resources/LSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "resources/LPackFile.h"

namespace {

struct SoundRow {
    const char* file;  // resource name, as the pack lists it
    Mix_Chunk* chunk;  // owned; nullptr until loaded
    int lastChannel;   // -1 until played
};

SoundRow rows[LSound::kCount] = {
    {"../_800/Wav/Rain.ogg", nullptr, -1},        {"../_800/Wav/MoveSide.ogg", nullptr, -1},
    {"../_800/Wav/Tips.ogg", nullptr, -1},        {"../_800/Wav/ActiveOk.ogg", nullptr, -1},
    {"../_800/Wav/ClickBt.ogg", nullptr, -1},     {"../_800/Wav/Light.ogg", nullptr, -1},
    {"../_800/Wav/LightLong.ogg", nullptr, -1},   {"../_800/Wav/LightGor.ogg", nullptr, -1},
    {"../_800/Wav/ActiveBad.ogg", nullptr, -1},   {"../_800/Wav/BadGameOver.ogg", nullptr, -1},
    {"../_800/Wav/AddRain.ogg", nullptr, -1},     {"../_800/Wav/Targeted.ogg", nullptr, -1},
    {"../_800/Wav/CommonDrops.ogg", nullptr, -1}, {"../_800/Wav/RemoveRain.ogg", nullptr, -1},
    {"../_800/Wav/Cricket.ogg", nullptr, -1},     {"../_800/Wav/Eagle.ogg", nullptr, -1},
    {"../_800/Wav/Hawk.ogg", nullptr, -1},        {"../_800/Wav/Meadowlark.ogg", nullptr, -1},
    {"../_800/Wav/Oriole.ogg", nullptr, -1},      {"../_800/Wav/Skylark.ogg", nullptr, -1},
    {"../_800/Wav/Woodlark.ogg", nullptr, -1},    {"../_800/Wav/DropLife.ogg", nullptr, -1},
};

int volume = MIX_MAX_VOLUME;
bool ready = false;      // mixer open and all 22 loaded
bool mixerOpen = false;  // this player opened the mixer and must close it

bool ValidId(int soundId)
{
    return soundId >= 0 && soundId < LSound::kCount;
}

}  // namespace

bool LSound::enabled = true;

bool LSound::Init()
{
    Close();  // a second Init starts from scratch instead of leaking the first
    if (Mix_OpenAudio(kFrequency, AUDIO_S16LSB, 2, kBufferSamples) < 0) {
        // The text names 11025 Hz as it always has; the mixer is opened at 22050 Hz.
        fprintf(stderr, "Warning: Audio could not be setup for 11025 Hz 16-bit stereo.\nReason: %s\n",
                SDL_GetError());
        return false;
    }
    mixerOpen = true;

    for (SoundRow& row : rows) {
        unsigned char* data = nullptr;
        int length = LPackFile::Load(row.file, &data);
        if (length < 0) {
            fprintf(stderr, "Error(LSound::Init()):  Unable to load file: %s\n", row.file);
            return false;
        }
        SDL_RWops* stream = SDL_RWFromMem(data, length);
        Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 0) : nullptr;
        if (stream)
            SDL_RWclose(stream);
        delete[] data;  // the chunk holds its own decoded copy
        if (!chunk) {
            fprintf(stderr, "Unable to load WAV file %s: %s\n", row.file, SDL_GetError());
            return false;
        }
        row.chunk = chunk;
        row.lastChannel = -1;
    }
    ready = true;
    return true;
}

int LSound::Play(int soundId, int mode)
{
    if (!ready || !enabled || !ValidId(soundId))
        return -1;
    SoundRow& row = rows[soundId];
    int channel = -1;
    if (mode == 0) {
        channel = row.lastChannel;
    } else if (mode == 1) {
        // Mix_Playing(-1) counts every playing channel: before its first play
        // the effect waits for silence.
        if (Mix_Playing(row.lastChannel) != 0)
            return -1;
    }
    int used = Mix_PlayChannelTimed(channel, row.chunk, 0, -1);
    if (used < 0) {
        fprintf(stderr, "Unable to play WAV file: %s\n", Mix_GetError());
        return -1;
    }
    row.lastChannel = used;
    return used;
}

void LSound::SetVolume(int newVolume, int soundId)
{
    if (!ready || !enabled)
        return;
    volume = newVolume;
    if (soundId == -1) {
        for (SoundRow& row : rows)
            Mix_VolumeChunk(row.chunk, newVolume);
    } else if (ValidId(soundId)) {
        Mix_VolumeChunk(rows[soundId].chunk, newVolume);
    }
}

void LSound::Close()
{
    if (mixerOpen)
        Mix_HaltChannel(-1);  // no channel may go on reading a freed chunk
    for (SoundRow& row : rows) {
        if (row.chunk)
            Mix_FreeChunk(row.chunk);
        row.chunk = nullptr;
        row.lastChannel = -1;
    }
    if (mixerOpen)
        Mix_CloseAudio();
    mixerOpen = false;
    ready = false;
}

bool LSound::IsReady()
{
    return ready;
}

int LSound::Volume()
{
    return volume;
}

int LSound::LastChannel(int soundId)
{
    return ValidId(soundId) ? rows[soundId].lastChannel : -1;
}

const char* LSound::FileName(int soundId)
{
    return ValidId(soundId) ? rows[soundId].file : nullptr;
}

Mix_Chunk* LSound::Chunk(int soundId)
{
    return ValidId(soundId) ? rows[soundId].chunk : nullptr;
}
