#include "resources/LSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "resources/LPackFile.h"
#include "platform/Log.h"

namespace {

struct SoundRow {
    std::string file;            // resource name, as the pack lists it
    Mix_Chunk* chunk = nullptr;  // owned; nullptr until loaded
    int lastChannel = -1;        // -1 until played
};

// The sound player's whole state, one record for the process: one mixer.
struct SoundPlayerState {
    std::vector<SoundRow> rows;  // the table of the last Init
    int volume = MIX_MAX_VOLUME;
    bool ready = false;      // mixer open and every row loaded
    bool mixerOpen = false;  // this player opened the mixer and must close it
    bool enabled = true;     // the player's choice; nothing plays while false
    LMixLimiter limiter;     // works on the audio thread once installed
    int limiterChannels = 2;
    // The mixer's reasons for refusing a play that are in the log already:
    // a held key asks for a sound 33 times a second, and with every channel
    // busy each would add the same line.
    std::set<std::string> playFailuresLogged;
};

SoundPlayerState player;

bool ValidId(int soundId)
{
    return soundId >= 0 && soundId < static_cast<int>(player.rows.size());
}

// SDL_mixer's post-mix hook: the summed buffer, on the audio thread.
void LimitMix(void*, Uint8* stream, int len)
{
    player.limiter.Process(reinterpret_cast<int16_t*>(stream), len / (2 * player.limiterChannels));
}

// Installs the limiter when the mixer runs in the 16-bit format the game asks
// for (SDL_mixer converts to the device, so it always does).
void InstallLimiter()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1 ||
        channels > 8) {
        LogFormat("Warning: no limiter for the mixer's format 0x%x, %d channels\n", format, channels);
        return;
    }
    player.limiterChannels = channels;
    player.limiter.Reset(channels, frequency);
    Mix_SetPostMix(LimitMix, nullptr);
}

}  // namespace

bool LSound::Init(const char* const* files, int count)
{
    Close();  // a second Init starts from scratch instead of leaking the first
    player.rows.clear();
    for (int id = 0; files != nullptr && id < count; ++id) {
        SoundRow row;
        row.file = files[id];
        player.rows.push_back(row);
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16LSB, 2, kBufferSamples) < 0) {
        // The text names 11025 Hz as it always has; the mixer is opened at 22050 Hz.
        LogFormat("Warning: Audio could not be setup for 11025 Hz 16-bit stereo.\nReason: %s\n",
                  SDL_GetError());
        return false;
    }
    player.mixerOpen = true;
    player.playFailuresLogged.clear();
    InstallLimiter();  // before the effects: the music needs it whether they load or not

    for (SoundRow& row : player.rows) {
        PackBytes data;
        int length = LPackFile::Load(row.file, data);
        if (length < 0) {
            LogFormat("Error(LSound::Init()):  Unable to load file: %s\n", row.file.c_str());
            return false;
        }
        SDL_RWops* stream = SDL_RWFromMem(data.get(), length);
        Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 0) : nullptr;
        if (stream)
            SDL_RWclose(stream);
        data.reset();  // the chunk holds its own decoded copy
        if (!chunk) {
            LogFormat("Unable to load WAV file %s: %s\n", row.file.c_str(), SDL_GetError());
            return false;
        }
        row.chunk = chunk;
        row.lastChannel = -1;
    }
    player.ready = true;
    return true;
}

int LSound::Play(int soundId, int mode)
{
    if (!player.ready || !player.enabled || !ValidId(soundId))
        return -1;
    SoundRow& row = player.rows[soundId];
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
        const std::string reason = Mix_GetError();
        if (player.playFailuresLogged.insert(reason).second) {
            LogFormat("Unable to play WAV file: %s (logged once while the mixer is open)\n", reason.c_str());
        }
        return -1;
    }
    row.lastChannel = used;
    return used;
}

void LSound::SetVolume(int newVolume, int soundId)
{
    if (!player.ready || !player.enabled)
        return;
    player.volume = newVolume;
    if (soundId == -1) {
        for (SoundRow& row : player.rows)
            Mix_VolumeChunk(row.chunk, newVolume);
    } else if (ValidId(soundId)) {
        Mix_VolumeChunk(player.rows[soundId].chunk, newVolume);
    }
}

void LSound::Close()
{
    if (player.mixerOpen)
        Mix_HaltChannel(-1);  // no channel may go on reading a freed chunk
    for (SoundRow& row : player.rows) {
        if (row.chunk)
            Mix_FreeChunk(row.chunk);
        row.chunk = nullptr;
        row.lastChannel = -1;
    }
    if (player.mixerOpen) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
    }
    player.mixerOpen = false;
    player.ready = false;
}

void LSound::SetEnabled(bool on)
{
    player.enabled = on;
}

bool LSound::IsEnabled()
{
    return player.enabled;
}

bool LSound::IsReady()
{
    return player.ready;
}

int LSound::Volume()
{
    return player.volume;
}

int LSound::LastChannel(int soundId)
{
    return ValidId(soundId) ? player.rows[soundId].lastChannel : -1;
}

int LSound::Count()
{
    return static_cast<int>(player.rows.size());
}

const char* LSound::FileName(int soundId)
{
    return ValidId(soundId) ? player.rows[soundId].file.c_str() : nullptr;
}

Mix_Chunk* LSound::Chunk(int soundId)
{
    return ValidId(soundId) ? player.rows[soundId].chunk : nullptr;
}

LMixLimiter::LMixLimiter()
{
    Reset(2, LSound::kFrequency);
}

void LMixLimiter::Reset(int channelCount, int rate)
{
    channels = std::clamp(channelCount, 1, 8);
    releaseStep = 1.0 - std::exp(-1.0 / (kReleaseSeconds * std::max(rate, 1)));
    delayed.assign(static_cast<size_t>(kLookAhead) * channels, 0);
    std::fill(need, need + kLookAhead, 1.0);
    std::fill(held, held + kLookAhead, 1.0);
    pos = 0;
    envelope = 1.0;
    gain = 1.0;
    settled = kLookAhead;
}

// Frame n goes into the delay line and frame n - kLookAhead + 1 comes out.
// need[] holds the gains the frames in the line need, so their minimum is at
// or under the need of every frame that comes out in the next kLookAhead
// steps; held[] keeps that minimum (rising back slowly) for the same span, so
// its mean, the gain applied, is at or under the need of the frame going out.
void LMixLimiter::Step(int16_t* frame)
{
    int16_t* slot = delayed.data() + static_cast<ptrdiff_t>(pos) * channels;
    int peak = 0;
    for (int c = 0; c < channels; ++c) {
        slot[c] = frame[c];
        peak = std::max(peak, std::abs(static_cast<int>(frame[c])));
    }
    const double loud = peak * kMakeup;
    need[pos] = loud > kCeiling ? kCeiling / loud : 1.0;

    double lowest = need[0];
    for (int i = 1; i < kLookAhead; ++i)
        lowest = std::min(lowest, need[i]);
    const double before = envelope;
    envelope = std::min(lowest, envelope + (1.0 - envelope) * releaseStep);
    held[pos] = envelope;
    double sum = 0.0;
    for (double h : held)
        sum += h;
    gain = sum / kLookAhead;
    settled = need[pos] == 1.0 && envelope == before ? std::min(settled + 1, kLookAhead) : 0;

    pos = (pos + 1) % kLookAhead;
    const int16_t* out = delayed.data() + static_cast<ptrdiff_t>(pos) * channels;
    for (int c = 0; c < channels; ++c) {
        const long v = std::lround(out[c] * kMakeup * gain);
        frame[c] = static_cast<int16_t>(std::clamp(v, -32767L, 32767L));
    }
}

// At rest a frame under the ceiling would leave need[], held[], the envelope
// and the gain as they are (Step would work out the same values again), so it
// only goes through the delay line; the first frame over the ceiling goes
// through Step, and so does every frame until the gain is at rest again.
void LMixLimiter::Process(int16_t* samples, int frames)
{
    for (int f = 0; f < frames; ++f) {
        int16_t* frame = samples + static_cast<ptrdiff_t>(f) * channels;
        if (settled < kLookAhead) {
            Step(frame);
            continue;
        }
        int peak = 0;
        for (int c = 0; c < channels; ++c)
            peak = std::max(peak, std::abs(static_cast<int>(frame[c])));
        if (peak * kMakeup > kCeiling) {
            Step(frame);
            continue;
        }
        int16_t* slot = delayed.data() + static_cast<ptrdiff_t>(pos) * channels;
        pos = (pos + 1) % kLookAhead;
        const int16_t* out = delayed.data() + static_cast<ptrdiff_t>(pos) * channels;
        // At rest every frame in the line is under the ceiling, so |out| x
        // kMakeup is at most kCeiling; a gain this close to 1 (at rest it is
        // within some 1e-13 of it) moves such a product by less than half a
        // step, and it rounds back to the whole number out x kMakeup.
        const bool whole = std::fabs(1.0 - gain) * kCeiling < 0.25;
        for (int c = 0; c < channels; ++c) {
            slot[c] = frame[c];
            const long v = whole ? out[c] * static_cast<long>(kMakeup) : std::lround(out[c] * kMakeup * gain);
            frame[c] = static_cast<int16_t>(std::clamp(v, -32767L, 32767L));
        }
    }
}
