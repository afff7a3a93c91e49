// Mixer output benchmark: what the player hears, read back from the mixer's
// own output. SDL's disk audio driver writes every buffer the mixer makes to
// a raw file (signed 16-bit stereo at 22,050 Hz, as the game opens it); the
// figures below are computed from those files alone.
//
// The game's real sound and music players (LSound, LMusic) load the real
// generated effects and tracks from ../_800 (the loose files, through the
// pack reader as the game does). The program runs the mixer faster than real
// time but in step with it: it holds the audio device between two buffers,
// does one "frame" of work (LMusic::Update, the effects due), and lets the
// mixer make the next buffer. An effect started between two buffers starts at
// the next buffer's first sample, as it does in the game.
//
// 1. Fast play at both sliders' top (effects 128, music 128): for a fixed
//    stretch of audio, a held side-step key repeating MoveSide, a loud game
//    effect every buffer and now and then a tip, a bird or a lost level, over
//    the music. Counts samples at full scale (32767 or -32768) and the peak.
// 2. Balance at the default volumes (64 and 64): the music's mean level (RMS
//    over every track played whole) against the effects' loud moments (the
//    RMS of each effect's loudest 400 ms, played alone; power mean over the
//    effects the game plays).
// 3. Track changes at the default music volume, the next track started by
//    LMusic::Update, through several changes: the quiet between two tracks
//    (the RMS of the 100 ms around each 20 ms step below -50 dBFS, some 24 dB
//    under the music's mean, where the music is no longer heard) and, within
//    it, the dead air (every sample below -60 dBFS). Also the old track's
//    level just before the next one starts, and the wall time LMusic::Play
//    took on this thread to load the next one (in the game that time passes
//    with the mixer running; here the mixer waits for it).
//
// 4. Listening check, the pre-rendered tracks (music/*.ogg, the playlist the
//    game plays) against their MIDI files (midi/*.mid) played through the
//    mixer's synthesizer as the game played them before, each track alone at
//    the default music volume from its start until the player ends it (the
//    frames the mixer had made when LMusic::Update would start the next):
//    its length and loudness (RMS over that stretch of the output), which
//    must agree within 1 s and 1 dB; the CPU time of the mixer's threads
//    (every thread but this one, from /proc/self/task/*/schedstat) per
//    minute of music, and this thread's CPU time to load the track.
//
// Steps where the mixer made two buffers before this thread took the device
// again are counted ("double steps"): there the frame's work came a buffer
// late, as after a slow frame in the game.
//
// Usage: bench_audio_mix [--seconds S] [--changes N] [--keep DIR] [--only listen]
//   --seconds  length of the fast-play stretch (default 40)
//   --changes  track changes to play through (default 4)
//   --keep     keep the raw output files in DIR (default: a temporary folder,
//              removed at the end)
//   --only listen  only the listening check
// Run from anywhere; the program moves to the game's run folder itself.
#include <SDL.h>
#include <SDL_mixer.h>

#include <dirent.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "resources/LMusic.h"
#include "content/SoundTable.h"
#include "resources/LSound.h"
#include "platform/Random.h"

namespace {

const int kRate = LSound::kFrequency;
const int kBlock = LSound::kBufferSamples;  // frames per mixer buffer
const int kDefaultVolume = 64;              // the settings' default for both sliders
const int kTopVolume = 128;
const int kSilenceLimit = 33;        // |sample| below this (-60 dBFS) is dead air
const double kQuietDb = -50.0;       // music this quiet (RMS) is not heard as music
const long long kStep = kRate / 50;  // 20 ms
const double kMomentSeconds = 0.4;
const char* const kPlaylist = "../_800/music/*";  // the game's playlist (app/Startup.cpp)
const char* const kMidiFolder = "../_800/midi/";

// Effects the game plays (ActiveBad and DropLife are loaded, never played).
const int kPlayed[] = {kSoundRain,        kSoundMoveSide, kSoundTips,      kSoundActiveOk,
                       kSoundButtonClick, kSoundLight,    kSoundLightLong, kSoundLightGor,
                       kSoundBadGameOver, kSoundAddRain,  kSoundTargeted,  kSoundCommonDrops,
                       kSoundRemoveRain,  kSoundCricket,  kSoundEagle,     kSoundHawk,
                       kSoundMeadowlark,  kSoundOriole,   kSoundSkylark,   kSoundWoodlark};
// The loud ones of fast play: lightning, arriving and leaving drops.
const int kLoud[] = {kSoundLight,    kSoundLightLong,   kSoundLightGor,   kSoundAddRain,
                     kSoundTargeted, kSoundCommonDrops, kSoundRemoveRain, kSoundActiveOk};

std::atomic<long long> mixedFrames{0};

// A post effect of the mixer: counts the frames of every buffer it mixes.
void CountFrames(int, void*, int len, void*)
{
    mixedFrames += len / 4;
}

std::atomic<int> stoppedTracks{0};
std::atomic<long long> stoppedAt{0};

// The mixer's music-finished hook: a track stopped (at its end, or halted).
void TrackStopped()
{
    stoppedAt = mixedFrames.load();
    ++stoppedTracks;
}

double WallMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

double Db(double ratio)
{
    return ratio > 0.0 ? 20.0 * std::log10(ratio) : -200.0;
}

// One opening of the mixer writing to one raw file; the device is held
// (locked) between buffers while the program does its frame of work.
class Capture final {
public:
    explicit Capture(const std::string& file) : path(file) {}

    bool Open()
    {
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        if (!LSound::Init(kSoundFiles, kSoundCount)) {
            return false;
        }
        int freq = 0;
        int channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        if (freq != kRate || format != AUDIO_S16LSB || channels != 2) {
            std::fprintf(stderr, "mixer opened as %d Hz, format 0x%x, %d channels\n", freq, format, channels);
            return false;
        }
        // Mix_OpenAudio opened the only device; SDL numbers such devices from 2.
        for (SDL_AudioDeviceID id = 2; id < 16 && device == 0; ++id) {
            if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) {
                device = id;
            }
        }
        if (device == 0) {
            std::fprintf(stderr, "no playing audio device found\n");
            return false;
        }
        SDL_LockAudioDevice(device);
        mixedFrames = 0;
        Mix_RegisterEffect(MIX_CHANNEL_POST, CountFrames, nullptr, nullptr);
        return true;
    }

    // Lets the mixer make the next buffer and holds it again. Returns the
    // frames mixed meanwhile (one buffer; two when the mixer was quicker than
    // this thread, which is counted).
    long long Step()
    {
        const long long seen = mixedFrames;
        SDL_UnlockAudioDevice(device);
        while (mixedFrames == seen) {
            sched_yield();
        }
        SDL_LockAudioDevice(device);
        const long long made = mixedFrames - seen;
        if (made > kBlock) {
            ++doubleSteps;
        }
        return made;
    }

    long long Now() const { return mixedFrames; }

    // Silences everything, lets two quiet buffers through and closes the
    // mixer; the file is then complete.
    void Close()
    {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Step();
        Step();
        SDL_UnlockAudioDevice(device);
        LMusic::Close();
        LSound::Close();
    }

    // Reads the file back: interleaved left/right samples.
    bool Read(std::vector<int16_t>& samples)
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr) {
            return false;
        }
        std::fseek(f, 0, SEEK_END);
        const long bytes = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        samples.resize(static_cast<size_t>(bytes) / 2);
        const size_t got = std::fread(samples.data(), 2, samples.size(), f);
        std::fclose(f);
        // The mixer made a few buffers of pure zeros before the counter was
        // installed. Runs that start the music before their first step hear
        // it in the first counted buffer, and the synthesizer's dither makes
        // its very first samples non-zero: that buffer is the counter's zero.
        size_t first = 0;
        while (first < samples.size() && samples[first] == 0) {
            ++first;
        }
        offset = static_cast<long long>(first / 2) / kBlock * kBlock;
        return got == samples.size();
    }

    // The file frame of a counter position, for runs that start the music
    // before their first step.
    long long FileFrame(long long frame) const { return frame + offset; }

    int doubleSteps = 0;

private:
    std::string path;
    SDL_AudioDeviceID device = 0;
    long long offset = 0;
};

int Abs(int16_t s)
{
    return s < 0 ? -static_cast<int>(s) : s;
}

bool Loud(const std::vector<int16_t>& s, long long frame)
{
    return Abs(s[2 * frame]) >= kSilenceLimit || Abs(s[2 * frame + 1]) >= kSilenceLimit;
}

// Mean square of the frames [from, to), both channels.
double MeanSquare(const std::vector<int16_t>& s, long long from, long long to)
{
    double sum = 0.0;
    for (long long i = 2 * from; i < 2 * to; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return to > from ? sum / (2.0 * static_cast<double>(to - from)) : 0.0;
}

// ---------------------------------------------------------------- fast play

bool FastPlay(const std::string& dir, double seconds)
{
    Capture capture(dir + "/fast-play.raw");
    if (!capture.Open()) {
        return false;
    }
    LSound::SetVolume(kTopVolume, -1);
    LMusic::LoadPlaylist(kPlaylist);
    LMusic::SetVolume(kTopVolume);
    LMusic::SetEnabled(true);

    SeedRandom(20261215);
    const int channels = Mix_AllocateChannels(-1);
    int plays = 0;
    int refused = 0;
    auto play = [&](int id) {
        if (Mix_Playing(-1) >= channels) {
            ++refused;  // the game's Play would find no free channel
            return;
        }
        if (LSound::Play(id, 2) >= 0) {
            ++plays;
        }
    };
    const long long end = static_cast<long long>(seconds * kRate);
    for (int block = 0; capture.Now() < end; ++block) {
        LMusic::Update();
        // A held side-step key: three repeats land in every buffer.
        for (int k = 0; k < 3; ++k) {
            play(kSoundMoveSide);
        }
        play(kLoud[EffectsRandom().Next() % (sizeof kLoud / sizeof kLoud[0])]);
        if (block % 8 == 3) {
            play(kSoundCricket + EffectsRandom().Next() % 7);
        }
        if (block % 16 == 7) {
            play(EffectsRandom().Next() % 2 ? kSoundTips : kSoundBadGameOver);
        }
        if (block % 12 == 0) {
            play(kSoundRain);
        }
        capture.Step();
    }
    capture.Close();

    std::vector<int16_t> s;
    if (!capture.Read(s)) {
        return false;
    }
    long long full = 0;
    int peak = 0;
    for (int16_t v : s) {
        if (v >= 32767 || v == -32768) {
            ++full;
        }
        peak = std::max(peak, Abs(v));
    }
    std::printf("Fast play, %.1f s of audio at effects %d and music %d (%d plays, %d refused with all %d "
                "channels busy; %d double steps)\n",
                static_cast<double>(capture.Now()) / kRate, kTopVolume, kTopVolume, plays, refused, channels,
                capture.doubleSteps);
    std::printf("  samples at full scale: %lld of %zu\n", full, s.size());
    std::printf("  peak: %d (%.2f dBFS)\n", peak, Db(peak / 32768.0));
    return true;
}

// ---------------------------------------------------------------- balance

// The RMS of the effect's loudest 400 ms, played alone at the default volume.
bool EffectMoment(const std::string& dir, int id, double& meanSquare)
{
    Capture capture(dir + "/effect.raw");
    if (!capture.Open()) {
        return false;
    }
    LSound::SetVolume(kDefaultVolume, -1);
    capture.Step();
    LSound::Play(id, 2);
    while (Mix_Playing(-1) > 0) {
        capture.Step();
    }
    capture.Close();
    std::vector<int16_t> s;
    if (!capture.Read(s)) {
        return false;
    }
    const long long frames = static_cast<long long>(s.size() / 2);
    const long long window = static_cast<long long>(kMomentSeconds * kRate);
    meanSquare = 0.0;
    // Windows in steps of 10 ms; an effect shorter than a window counts whole.
    for (long long at = 0; at < frames; at += kRate / 100) {
        meanSquare = std::max(meanSquare, MeanSquare(s, at, std::min(frames, at + window)) *
                                              static_cast<double>(std::min(window, frames - at)) / window);
    }
    return true;
}

bool Balance(const std::string& dir)
{
    // Music: every track whole, one after the other.
    Capture capture(dir + "/music.raw");
    if (!capture.Open()) {
        return false;
    }
    LMusic::LoadPlaylist(kPlaylist);
    LMusic::SetVolume(kDefaultVolume);
    LMusic::SetEnabled(true);  // starts a random track: replaced at once below
    const std::vector<std::string> names = LMusic::Playlist();
    std::vector<long long> starts;
    std::vector<long long> ends;
    for (size_t i = 0; i < names.size(); ++i) {
        LMusic::Play(static_cast<int>(i), 0);
        starts.push_back(capture.Now());
        while (Mix_PlayingMusic() != 0) {
            capture.Step();
        }
        ends.push_back(capture.Now());
    }
    capture.Close();
    std::vector<int16_t> s;
    if (!capture.Read(s)) {
        return false;
    }
    double sum = 0.0;
    long long frames = 0;
    std::printf("Balance at the default volumes (effects %d, music %d)\n", kDefaultVolume, kDefaultVolume);
    for (size_t i = 0; i < names.size(); ++i) {
        const long long from = capture.FileFrame(starts[i]);
        const long long to = std::min(capture.FileFrame(ends[i]), static_cast<long long>(s.size() / 2));
        const double ms = MeanSquare(s, from, to);
        sum += ms * static_cast<double>(to - from);
        frames += to - from;
        std::printf("  music %-28s %6.1f s  RMS %6.1f dBFS\n", names[i].c_str(),
                    static_cast<double>(to - from) / kRate, Db(std::sqrt(ms) / 32768.0));
    }
    const double musicDb = Db(std::sqrt(sum / static_cast<double>(frames)) / 32768.0);

    double effectsSum = 0.0;
    double loudest = -200.0;
    double quietest = 0.0;
    for (int id : kPlayed) {
        double ms = 0.0;
        if (!EffectMoment(dir, id, ms)) {
            return false;
        }
        const double db = Db(std::sqrt(ms) / 32768.0);
        loudest = std::max(loudest, db);
        quietest = std::min(quietest, db);
        effectsSum += ms;
    }
    const int count = static_cast<int>(sizeof kPlayed / sizeof kPlayed[0]);
    const double effectsDb = Db(std::sqrt(effectsSum / count) / 32768.0);
    std::printf("  music mean level (RMS over %.0f s of %zu tracks): %.1f dBFS\n",
                static_cast<double>(frames) / kRate, names.size(), musicDb);
    std::printf("  effects' loud moments (RMS of each one's loudest %.0f ms, power mean over %d effects): "
                "%.1f dBFS (from %.1f to %.1f)\n",
                kMomentSeconds * 1000.0, count, effectsDb, quietest, loudest);
    std::printf("  music minus effects: %+.1f dB\n", musicDb - effectsDb);
    return true;
}

// ---------------------------------------------------------------- track changes

bool TrackChanges(const std::string& dir, int changes)
{
    Capture capture(dir + "/changes.raw");
    if (!capture.Open()) {
        return false;
    }
    SeedRandom(7);
    LMusic::LoadPlaylist(kPlaylist);
    LMusic::SetVolume(kDefaultVolume);
    LMusic::SetEnabled(true);
    std::vector<std::string> order = {LMusic::CurrentName()};
    std::vector<long long> stops;   // the counter when the last track stopped
    std::vector<long long> starts;  // the counter when the next one started
    std::vector<double> loadMs;
    Mix_HookMusicFinished(TrackStopped);
    int seen = 0;
    while (static_cast<int>(starts.size()) < changes) {
        capture.Step();
        const double before = WallMs();
        LMusic::Update();
        if (stoppedTracks != seen) {
            // The mixer ended the track by itself, or the player cut it.
            seen = stoppedTracks;
            stops.push_back(stoppedAt);
            if (Mix_PlayingMusic() != 0) {
                loadMs.push_back(WallMs() - before);
                starts.push_back(capture.Now());
                order.push_back(LMusic::CurrentName());
            }
        }
    }
    // A little of the last track, so that its start is heard.
    for (int i = 0; i < 40; ++i) {
        capture.Step();
    }
    capture.Close();
    Mix_HookMusicFinished(nullptr);
    std::vector<int16_t> s;
    if (!capture.Read(s)) {
        return false;
    }
    // Mean squares of 20 ms steps; a step is quiet when the 100 ms around
    // it are (RMS below kQuietDb).
    const long long frames = static_cast<long long>(s.size() / 2);
    const long long steps = frames / kStep;
    std::vector<double> level(static_cast<size_t>(steps));
    for (long long k = 0; k < steps; ++k) {
        level[k] = MeanSquare(s, k * kStep, (k + 1) * kStep);
    }
    const double quietLimit = std::pow(10.0, kQuietDb / 10.0) * 32768.0 * 32768.0;
    std::vector<char> quiet(static_cast<size_t>(steps), 0);
    for (long long k = 2; k + 2 < steps; ++k) {
        quiet[k] = (level[k - 2] + level[k - 1] + level[k] + level[k + 1] + level[k + 2]) / 5.0 < quietLimit;
    }
    std::printf("Track changes at music %d, the next track started by LMusic::Update (quiet: the RMS of the "
                "100 ms around below %.0f dBFS; dead air: every sample below %.0f dBFS; %d double steps)\n",
                kDefaultVolume, kQuietDb, Db(kSilenceLimit / 32768.0), capture.doubleSteps);
    double longest = 0.0;
    double longestDead = 0.0;
    for (size_t i = 0; i < starts.size(); ++i) {
        // The quiet run at the change (or the nearest within a second).
        const long long at = capture.FileFrame(starts[i]) / kStep;
        long long k = -1;
        for (long long d = 0; d <= kRate / kStep && k < 0; ++d) {
            if (at - d >= 0 && at - d < steps && quiet[at - d]) {
                k = at - d;
            } else if (at + d < steps && quiet[at + d]) {
                k = at + d;
            }
        }
        long long from = k;
        long long to = k;
        while (k >= 0 && from > 0 && quiet[from - 1]) {
            --from;
        }
        while (k >= 0 && to + 1 < steps && quiet[to + 1]) {
            ++to;
        }
        const double gap = k >= 0 ? static_cast<double>((to - from + 1) * kStep) / kRate : 0.0;
        // Dead air: the longest run of samples below the silence limit there.
        long long dead = 0;
        long long run = 0;
        for (long long f = k >= 0 ? from * kStep : 0; k >= 0 && f < (to + 1) * kStep; ++f) {
            run = Loud(s, f) ? 0 : run + 1;
            dead = std::max(dead, run);
        }
        const double deadSeconds = static_cast<double>(dead) / kRate;
        longest = std::max(longest, gap);
        longestDead = std::max(longestDead, deadSeconds);
        std::printf("  %s -> %s: quiet %.2f s, dead air %.2f s", order[i].c_str(), order[i + 1].c_str(), gap,
                    deadSeconds);
        if (k >= 0) {
            std::printf(" (from %.2f s before the old track stopped to %.2f s after the next one started)",
                        static_cast<double>(capture.FileFrame(stops[i]) - from * kStep) / kRate,
                        static_cast<double>((to + 1) * kStep - capture.FileFrame(starts[i])) / kRate);
        }
        const long long startFrame = std::clamp(capture.FileFrame(starts[i]),
                                                static_cast<long long>(kRate / 10), frames);
        std::printf("; the old track's last 100 ms: RMS %.0f dBFS; load %.0f ms on this thread\n",
                    Db(std::sqrt(MeanSquare(s, startFrame - kRate / 10, startFrame)) / 32768.0), loadMs[i]);
    }
    std::printf("  longest quiet between two tracks: %.2f s; longest dead air: %.2f s\n", longest,
                longestDead);
    return true;
}

// ---------------------------------------------------------------- listening check

// CPU time, in seconds, of every thread of the process but this one: the
// mixer's audio thread and whatever threads the decoders start.
double OtherThreadsCpuSeconds()
{
    const long self = static_cast<long>(syscall(SYS_gettid));
    double total = 0.0;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return 0.0;
    }
    while (const dirent* e = readdir(tasks)) {
        if (e->d_name[0] == '.' || std::atol(e->d_name) == self) {
            continue;
        }
        std::ifstream in(std::string("/proc/self/task/") + e->d_name + "/schedstat");
        double ns = 0.0;  // the first figure: time on a CPU
        if (in >> ns) {
            total += ns / 1.0e9;
        }
    }
    closedir(tasks);
    return total;
}

double ThreadCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1.0e9;
}

struct Listened {
    double seconds = 0.0;     // from its start until the player would start the next track
    double rmsDb = -200.0;    // of the mixer's output over those seconds
    double cpuSeconds = 0.0;  // of the mixer's threads meanwhile
    double loadMs = 0.0;      // this thread's CPU time in LMusic::Play
    int doubleSteps = 0;
};

// Plays the playlist's track file alone at the default music volume, the
// game's frame work (LMusic::Update) after every buffer, until the player
// ends it: the MIDI file when the player cuts it after its last note and
// tail, the stream when the mixer reaches its end.
bool PlayAlone(const std::string& raw, const std::string& pattern, const std::string& file, Listened& out)
{
    Capture capture(raw);
    if (!capture.Open()) {
        return false;
    }
    LMusic::LoadPlaylist(pattern.c_str());
    const std::vector<std::string> names = LMusic::Playlist();
    const auto found = std::find(names.begin(), names.end(), file);
    if (found == names.end()) {
        std::fprintf(stderr, "%s is not in the playlist %s\n", file.c_str(), pattern.c_str());
        capture.Close();
        return false;
    }
    LMusic::SetVolume(kDefaultVolume);
    LMusic::SetEnabled(true);  // starts a random track: replaced at once below
    const double loadFrom = ThreadCpuSeconds();
    LMusic::Play(static_cast<int>(found - names.begin()), 0);
    out.loadMs = (ThreadCpuSeconds() - loadFrom) * 1000.0;
    Mix_HookMusicFinished(TrackStopped);
    const int seen = stoppedTracks;
    const long long start = capture.Now();
    long long end = start;
    const double cpuFrom = OtherThreadsCpuSeconds();
    while (stoppedTracks == seen && end - start < 600LL * kRate) {
        capture.Step();
        end = capture.Now();
        if (stoppedTracks == seen) {
            LMusic::Update();  // ends a MIDI track after its tail
        }
    }
    out.cpuSeconds = OtherThreadsCpuSeconds() - cpuFrom;
    out.doubleSteps = capture.doubleSteps;
    Mix_HookMusicFinished(nullptr);
    capture.Close();
    std::vector<int16_t> s;
    if (!capture.Read(s) || stoppedTracks == seen) {
        return false;
    }
    const long long from = capture.FileFrame(start);
    const long long to = std::min(capture.FileFrame(end), static_cast<long long>(s.size() / 2));
    out.seconds = static_cast<double>(end - start) / kRate;
    out.rmsDb = Db(std::sqrt(MeanSquare(s, from, to)) / 32768.0);
    return true;
}

bool ListeningCheck(const std::string& dir, std::vector<std::string>& files)
{
    // A shorter wait after each buffer (5 ms): every track is played twice
    // here, some 1,400 buffers, and this thread still takes the device
    // between two of them nearly always.
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    LMusic::LoadPlaylist(kPlaylist);
    const std::vector<std::string> streams = LMusic::Playlist();
    LMusic::Close();
    std::printf("Listening check at music %d: each pre-rendered track (music/*.ogg) against its MIDI file "
                "(midi/*.mid) through the mixer's FluidSynth, played alone until the player ends it; CPU: "
                "the mixer's threads per minute of music, load: this thread in LMusic::Play\n",
                kDefaultVolume);
    bool same = !streams.empty();
    double cpu[2] = {0.0, 0.0};
    double minutes[2] = {0.0, 0.0};
    int doubleSteps = 0;
    for (const std::string& stream : streams) {
        const size_t slash = stream.find_last_of('/');
        const size_t dot = stream.find_last_of('.');
        const std::string name = stream.substr(slash + 1, dot - slash - 1);
        const std::string midi = std::string(kMidiFolder) + name + ".mid";
        Listened heard[2];  // the stream, the MIDI file
        const std::string raw[2] = {dir + "/listen-" + name + "-ogg.raw",
                                    dir + "/listen-" + name + "-midi.raw"};
        files.push_back(raw[0]);
        files.push_back(raw[1]);
        if (!PlayAlone(raw[0], kPlaylist, stream, heard[0]) ||
            !PlayAlone(raw[1], std::string(kMidiFolder) + "*", midi, heard[1])) {
            return false;
        }
        const double longer = heard[0].seconds - heard[1].seconds;
        const double louder = heard[0].rmsDb - heard[1].rmsDb;
        const bool ok = std::fabs(longer) <= 1.0 && std::fabs(louder) <= 1.0;
        same = same && ok;
        for (int k = 0; k < 2; ++k) {
            cpu[k] += heard[k].cpuSeconds;
            minutes[k] += heard[k].seconds / 60.0;
            doubleSteps += heard[k].doubleSteps;
        }
        std::printf("  %-14s length %6.2f s (MIDI %6.2f s, %+.2f)  RMS %6.2f dBFS (MIDI %6.2f, %+.2f dB)  "
                    "CPU %.3f s/min (MIDI %.3f)  load %.0f ms (MIDI %.0f)  %s\n",
                    name.c_str(), heard[0].seconds, heard[1].seconds, longer, heard[0].rmsDb, heard[1].rmsDb,
                    louder, heard[0].cpuSeconds / (heard[0].seconds / 60.0),
                    heard[1].cpuSeconds / (heard[1].seconds / 60.0), heard[0].loadMs, heard[1].loadMs,
                    ok ? "same" : "DIFFERENT");
    }
    std::printf("  mixer's CPU per minute of music, all tracks: %.3f s pre-rendered, %.3f s MIDI (%.0f %%); "
                "%d double steps\n",
                cpu[0] / minutes[0], cpu[1] / minutes[1],
                100.0 * (cpu[0] / minutes[0]) / (cpu[1] / minutes[1]), doubleSteps);
    std::printf("  every track within 1 s and 1 dB of its MIDI file: %s\n", same ? "yes" : "NO");
    setenv("SDL_DISKAUDIODELAY", "15", 1);
    return same;
}
}  // namespace

int main(int argc, char** argv)
{
    double seconds = 40.0;
    int changes = 4;
    std::string keep;
    bool listenOnly = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) {
            seconds = std::atof(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--changes") == 0) {
            changes = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--keep") == 0) {
            keep = argv[i + 1];
        } else if (std::strcmp(argv[i], "--only") == 0) {
            listenOnly = std::strcmp(argv[i + 1], "listen") == 0;
        }
    }
    if (access("../_800/Wav", R_OK) != 0 && chdir(RAINTREE_RUN_DIR) != 0) {
        std::fprintf(stderr, "cannot reach the run folder %s\n", RAINTREE_RUN_DIR);
        return 1;
    }
    if (access("../_800/Wav", R_OK) != 0 || access("../_800/music", R_OK) != 0 ||
        access("../_800/midi", R_OK) != 0) {
        std::fprintf(stderr, "../_800/Wav, music or midi missing: build the generated data first\n");
        return 1;
    }
    std::string dir = keep;
    if (dir.empty()) {
        char scratch[] = "/tmp/bench-audio-XXXXXX";
        if (mkdtemp(scratch) == nullptr) {
            std::fprintf(stderr, "no scratch folder\n");
            return 1;
        }
        dir = scratch;
    }
    // The disk driver writes each buffer to the file and then waits; 15 ms
    // (instead of a buffer's real 186 ms) leaves this thread time to take the
    // device between two buffers even on a busy machine.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIODELAY", "15", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "SDL audio: %s\n", SDL_GetError());
        return 1;
    }
    const double start = WallMs();
    std::vector<std::string> files;
    for (const char* name : {"fast-play.raw", "music.raw", "effect.raw", "changes.raw"}) {
        files.push_back(dir + "/" + name);
    }
    const bool ok = (listenOnly || (FastPlay(dir, seconds) && Balance(dir) && TrackChanges(dir, changes))) &&
                    ListeningCheck(dir, files);
    std::printf("(%.0f s wall)\n", (WallMs() - start) / 1000.0);
    SDL_Quit();
    if (keep.empty()) {
        for (const std::string& file : files) {
            std::remove(file.c_str());
        }
        rmdir(dir.c_str());
    }
    if (!ok) {
        std::fprintf(stderr, "the benchmark failed: %s\n", SDL_GetError());
        return 1;
    }
    return 0;
}
