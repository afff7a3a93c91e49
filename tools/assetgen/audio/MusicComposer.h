#ifndef TOOLS_ASSETGEN_AUDIO_MUSICCOMPOSER_H
#define TOOLS_ASSETGEN_AUDIO_MUSICCOMPOSER_H

// The game's background music, composed from a short description per song:
// key, scale, tempo, metre, General MIDI instruments, accompaniment and
// percussion styles and the chord progressions of its two themes. The
// composer lays out intro, themes A and B in an AABA-like form long enough
// for the target length, and an ending that slows down onto the tonic.

#include <cstdint>
#include <vector>

#include "audio/MidiWriter.h"

namespace audio {

enum class Scale { Major, Minor, Dorian, Lydian };
enum class Accompaniment { Arpeggio, Block, Waltz, SlowArpeggio };
enum class Percussion { Shaker, Brushes, LightPop, WaltzTouch };

struct SongPlan {
    const char* name;  // the tracks' file name without folder and extension, e.g. "MorningDew"
    const char* title;
    int tonic;  // MIDI note of the tonic in the melody's octave (60 … 71)
    Scale scale;
    int keySharps;                           // key signature for the file (flats negative)
    double bpm;                              // quarter notes per minute
    int beatsPerBar;                         // 3 or 4
    int melody, chords, pad, bass, counter;  // GM programs (0-based); -1: part left out
    Accompaniment accompaniment;
    Percussion percussion;
    int progressionA[8];   // scale degree (0 = tonic) of each bar's chord in theme A
    int progressionB[8];   // the same for theme B (ends on the dominant to lead home)
    double targetSeconds;  // the form is sized to come close to this
    uint32_t seed;         // melody and humanising draws
};

// The songs of the game, all distinct in key, tempo and instruments.
const std::vector<SongPlan>& SongPlans();

// Composes one song; seconds receives its playing time (tempo changes included).
MidiFile ComposeSong(const SongPlan& plan, double* seconds);

}  // namespace audio

#endif
