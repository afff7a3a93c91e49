#ifndef RESOURCES_LSOUND_H
#define RESOURCES_LSOUND_H

#include <cstdint>
#include <string>
#include <vector>

struct Mix_Chunk;

// Plays the short effects of a sound table through SDL_mixer; an effect is
// named by its row in the table. They are loaded once at start-up (Init)
// through the pack, so they may live in data.dat or as loose Ogg Vorbis
// files. One process-wide player: every operation is static. Main thread
// only; the mixer mixes on its own thread.
class LSound final {
public:
    static constexpr int kFrequency = 22050;     // mixer rate, Hz
    static constexpr int kBufferSamples = 4096;  // mixer buffer, sample frames

    // Sound on or off (on at start); while off nothing plays and volume
    // changes are ignored.
    static void SetEnabled(bool on);
    static bool IsEnabled();

    // Opens the mixer and loads the effects of the table (count files, in id
    // order; the player copies the names). On the first failure (mixer,
    // missing file, undecodable file) it writes the reason to the log and
    // stops: the game then runs silent. Returns whether all loaded.
    static bool Init(const char* const* files, int count);

    // Plays an effect once and returns the channel it plays on, or -1.
    // mode 0: restart on the effect's own last channel (cutting off what plays
    //         there; the first free channel before its first play);
    // mode 1: nothing (-1) while its last channel still plays (before its first
    //         play: while any channel plays), else the first free channel;
    // other:  the first free channel, so plays overlap.
    // An id outside the table plays nothing and returns -1. A play the mixer
    // refuses (every channel busy) is logged once for each reason while the
    // mixer stays open, however often it comes.
    static int Play(int soundId, int mode);

    // Volume on the mixer's scale 0 ... 128, for one effect or for all (-1);
    // another id only stores the value. Ignored unless loaded and enabled.
    static void SetVolume(int volume, int soundId = -1);

    // Frees every loaded effect and closes the mixer it opened. Safe to call
    // when Init failed part way, and more than once.
    static void Close();

    static bool IsReady();
    static int Volume();                       // the last volume set
    static int LastChannel(int soundId);       // -1 before its first play
    static int Count();                        // rows of the table of the last Init
    static const char* FileName(int soundId);  // the table's file name, or nullptr
    // The effect's loaded chunk, or nullptr; the player keeps it.
    static Mix_Chunk* Chunk(int soundId);

    LSound() = delete;
};

// The last stage of the game's mixer, run on every buffer after the music and
// the effects have been summed (SDL_mixer's post-mix hook, installed by
// LSound::Init). The game's sounds are written 18 dB under the level they are
// heard at (effects peak near -21 dBFS, the music plays at MIDI expression
// 45), so the mixer's 16-bit sum of the music and all eight channels cannot
// overflow, however many effects start together. This stage gives the 18 dB
// back (kMakeup) and keeps every sample at or under kCeiling with a smooth
// gain: it looks kLookAhead frames ahead, so the gain is already down when a
// peak arrives, and recovers with kReleaseSeconds. Whatever stays under the
// ceiling comes out exactly kMakeup times louder, kLookAhead frames late.
// Most of the time nothing is near the ceiling and the gain is at rest; then
// a frame only passes through the delay line, and the gain is worked out
// again only from the first frame that needs it until it has come to rest
// again (the output is the same sample for sample as working it out on every
// frame). Used by the audio thread only (Reset before the hook is installed).
class LMixLimiter final {
public:
    static constexpr double kMakeup = 8.0;               // the sounds' 18 dB of headroom, given back
    static constexpr double kCeiling = 0.891 * 32767.0;  // -1 dBFS: the highest sample out
    static constexpr int kLookAhead = 64;                // frames (2.9 ms at 22,050 Hz)
    static constexpr double kReleaseSeconds = 0.15;      // the gain's recovery time constant

    LMixLimiter();

    // Starts a stream of interleaved 16-bit frames of channels samples at rate
    // (1 to 8 channels): the delay line is silent and the gain 1.
    void Reset(int channels, int rate);

    // Limits frames interleaved frames in place.
    void Process(int16_t* samples, int frames);

    double Gain() const { return gain; }  // the gain of the last frame out (1: not limiting)
    // The gain is at rest: a frame under the ceiling changes nothing but the
    // delay line.
    bool IsResting() const { return settled >= kLookAhead; }

private:
    // One frame in and one out, the gain worked out anew.
    void Step(int16_t* frame);

    int channels = 2;
    double releaseStep = 0.0;      // share of the way back to 1 per frame
    std::vector<int16_t> delayed;  // the last kLookAhead frames in
    double need[kLookAhead] = {};  // the gain each of them needs to stay under the ceiling
    double held[kLookAhead] = {};  // the smoothed gain of the last kLookAhead frames
    int pos = 0;                   // where the next frame in goes
    double envelope = 1.0;         // the gain before smoothing, of the last frame in
    double gain = 1.0;
    // Frames in a row, up to kLookAhead, that needed no limiting and left the
    // envelope as it was. After kLookAhead of them every need is 1, every held
    // gain is the envelope and the envelope is where its own recovery leaves
    // it: the state no quiet frame changes.
    int settled = kLookAhead;
};

#endif
