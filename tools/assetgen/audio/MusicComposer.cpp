#include "audio/MusicComposer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "audio/Synth.h"

namespace audio {

namespace {

// MIDI channels of the parts; 9 is General MIDI's percussion channel.
constexpr int kMelodyChannel = 0;
constexpr int kChordChannel = 1;
constexpr int kPadChannel = 2;
constexpr int kBassChannel = 3;
constexpr int kCounterChannel = 4;
constexpr int kDrumChannel = 9;

// General MIDI percussion keys used by the gentle kits.
constexpr int kKick = 35, kSideStick = 37, kClosedHat = 42, kPedalHat = 44, kRide = 51, kTambourine = 54,
              kShaker = 70, kTriangle = 81;

constexpr int kIntroBars = 4;
constexpr int kOutroBars = 4;
constexpr int kThemeBars = 8;

// Semitones of the seven degrees of each scale.
const int kScaleSteps[4][7] = {
    {0, 2, 4, 5, 7, 9, 11},  // major
    {0, 2, 3, 5, 7, 8, 10},  // natural minor
    {0, 2, 3, 5, 7, 9, 10},  // dorian
    {0, 2, 4, 6, 7, 9, 11},  // lydian
};

int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int Mod7(int d)
{
    return ((d % 7) + 7) % 7;
}

bool IsChordTone(int degree, int chordRoot)
{
    int r = Mod7(degree - chordRoot);
    return r == 0 || r == 2 || r == 4;
}

// One melody note of a theme, beats counted from the theme's start; the
// pitch is a scale degree (0 = the tonic in the melody's octave).
struct MelodyNote {
    double beat;
    double length;
    int degree;
};

// Rhythms of one bar, in beats; a zero ends the list.
const double kRhythms4[][6] = {{1, 1, 1, 1, 0},     {1.5, 0.5, 1, 1, 0}, {2, 1, 1, 0},    {1, 0.5, 0.5, 2, 0},
                               {0.5, 0.5, 1, 2, 0}, {1, 1, 2, 0},        {1.5, 0.5, 2, 0}};
const double kRhythms3[][6] = {{1, 1, 1, 0}, {2, 1, 0}, {1.5, 0.5, 1, 0}, {1, 0.5, 0.5, 1, 0}, {1, 2, 0}};

class Composer final {
public:
    explicit Composer(const SongPlan& plan)
        : plan_(plan), rng_(plan.seed), steps_(kScaleSteps[static_cast<int>(plan.scale)])
    {}

    MidiFile Compose(double* seconds);

private:
    int Pitch(int degree) const
    {
        int octave = FloorDiv(degree, 7);
        return plan_.tonic + 12 * octave + steps_[Mod7(degree)];
    }
    uint32_t Tick(int bar, double beat) const
    {
        return static_cast<uint32_t>(std::lround((bar * plan_.beatsPerBar + beat) * kTicksPerQuarter));
    }
    uint32_t Ticks(double beats) const
    {
        return static_cast<uint32_t>(std::lround(beats * kTicksPerQuarter));
    }
    int Humanise(int velocity) { return velocity + static_cast<int>(std::lround(rng_.Range(-5.0, 5.0))); }

    std::vector<double> PickRhythm();
    int StrongNote(int prev, int chordRoot);
    int WeakNote(int prev);
    std::vector<MelodyNote> MakeTheme(const int* progression, bool endsHome);
    std::vector<int> Voicing(int chordRoot);

    void PlayMelody(MidiTrack& t, int channel, int bar, const std::vector<MelodyNote>& theme, int velocity,
                    int octaveShift);
    void PlayCounter(MidiTrack& t, int bar, const int* progression, int bars);
    void PlayHarmony(MidiTrack& chords, MidiTrack& pad, MidiTrack& bass, int bar, int chordRoot, int nextRoot,
                     bool last);
    void PlayDrums(MidiTrack& t, int bar, int level);

    const SongPlan& plan_;
    Rng rng_;
    const int* steps_;
    int direction_ = 1;              // melody's current stepping direction
    double voicingCentre_ = 62.0;    // keeps the chords close to each other
    int counterDegree_ = -3;         // the counter melody's last note
    static constexpr int kLow = -3;  // melody range in scale degrees
    static constexpr int kHigh = 9;
};

std::vector<double> Composer::PickRhythm()
{
    std::vector<double> r;
    if (plan_.beatsPerBar == 3) {
        const double* row = kRhythms3[rng_.Next() % (sizeof kRhythms3 / sizeof kRhythms3[0])];
        for (int i = 0; row[i] > 0; ++i)
            r.push_back(row[i]);
    } else {
        const double* row = kRhythms4[rng_.Next() % (sizeof kRhythms4 / sizeof kRhythms4[0])];
        for (int i = 0; row[i] > 0; ++i)
            r.push_back(row[i]);
    }
    return r;
}

// On a strong beat: a chord tone near the last note, mostly a step or a third away.
int Composer::StrongNote(int prev, int chordRoot)
{
    static const double kWeightByDistance[] = {2.0, 6.0, 5.0, 2.0, 1.2};
    double total = 0.0;
    double weights[kHigh - kLow + 1];
    for (int d = kLow; d <= kHigh; ++d) {
        int dist = std::abs(d - prev);
        double w = IsChordTone(d, chordRoot) && dist < 5 ? kWeightByDistance[dist] : 0.0;
        weights[d - kLow] = w;
        total += w;
    }
    if (total <= 0.0)
        return prev;
    double pick = rng_.Uniform() * total;
    for (int d = kLow; d <= kHigh; ++d) {
        pick -= weights[d - kLow];
        if (pick < 0.0) {
            if (d != prev)
                direction_ = d > prev ? 1 : -1;
            return d;
        }
    }
    return prev;
}

// On a weak beat: a step on in the current direction (now and then a third),
// turning back at the edges of the range.
int Composer::WeakNote(int prev)
{
    if (rng_.Uniform() < 0.3)
        direction_ = -direction_;
    int step = rng_.Uniform() < 0.12 ? 2 : 1;
    int next = prev + direction_ * step;
    if (next < kLow || next > kHigh) {
        direction_ = -direction_;
        next = prev + direction_ * step;
    }
    return next;
}

// Eight bars: a two-bar motif, its answer, a half close, the motif again
// (fitted to the new chords), a new turn and a close on the tonic (endsHome)
// or on the dominant.
std::vector<MelodyNote> Composer::MakeTheme(const int* progression, bool endsHome)
{
    std::vector<double> motifA = PickRhythm();
    std::vector<double> motifB = PickRhythm();
    std::vector<double> turn = PickRhythm();
    const double bar = plan_.beatsPerBar;
    std::vector<double> halfClose = plan_.beatsPerBar == 3 ? std::vector<double>{2, 1}
                                                           : std::vector<double>{3, 1};
    std::vector<double> close = {bar};
    const std::vector<double>* rhythms[kThemeBars] = {&motifA, &motifB, &motifA, &halfClose,
                                                      &motifA, &motifB, &turn,   &close};

    std::vector<MelodyNote> notes;
    int prev = 2;  // start around the third of the key
    for (int b = 0; b < kThemeBars; ++b) {
        int chord = progression[b];
        if (b == 4 || b == 5) {
            // The motif returns: same rhythm and contour, strong notes moved to the new chord.
            size_t from = 0;
            while (from < notes.size() && notes[from].beat < (b - 4) * bar)
                ++from;
            for (size_t i = from; i < notes.size() && notes[i].beat < (b - 3) * bar; ++i) {
                MelodyNote n = notes[i];
                n.beat += 4 * bar;
                double inBar = std::fmod(n.beat, bar);
                bool strong = inBar == 0.0 || (plan_.beatsPerBar == 4 && inBar == 2.0);
                if (strong && !IsChordTone(n.degree, chord)) {
                    n.degree += IsChordTone(n.degree + 1, chord) && n.degree + 1 <= kHigh ? 1 : -1;
                }
                notes.push_back(n);
                prev = n.degree;
            }
            continue;
        }
        double beat = 0.0;
        const std::vector<double>& rhythm = *rhythms[b];
        for (size_t i = 0; i < rhythm.size(); ++i) {
            bool strong = beat == 0.0 || (plan_.beatsPerBar == 4 && beat == 2.0);
            bool lastOfTheme = b == kThemeBars - 1;
            int d;
            if (lastOfTheme) {
                // Close on the chord's root (tonic) or, for a dominant ending, its fifth or root.
                int best = prev, bestDist = 99;
                for (int c = kLow; c <= kHigh; ++c) {
                    bool fits = endsHome ? Mod7(c) == 0 : (Mod7(c - chord) == 0 || Mod7(c - chord) == 4);
                    if (fits && std::abs(c - prev) < bestDist) {
                        best = c;
                        bestDist = std::abs(c - prev);
                    }
                }
                d = best;
            } else {
                d = strong ? StrongNote(prev, chord) : WeakNote(prev);
            }
            notes.push_back({b * bar + beat, rhythm[i], d});
            prev = d;
            beat += rhythm[i];
        }
    }
    return notes;
}

// A close triad on chordRoot between about E3 and B4, the one nearest the last.
std::vector<int> Composer::Voicing(int chordRoot)
{
    int classes[3];
    for (int i = 0; i < 3; ++i)
        classes[i] = ((Pitch(chordRoot + 2 * i) % 12) + 12) % 12;
    std::vector<int> best;
    double bestDist = 1e9;
    for (int low = 52; low <= 64; ++low) {
        int first = -1;
        for (int i = 0; i < 3; ++i) {
            if (low % 12 == classes[i])
                first = i;
        }
        if (first < 0)
            continue;
        std::vector<int> v = {low};
        for (int k = 1; k < 3; ++k) {
            int pc = classes[(first + k) % 3];
            int p = v.back() + 1;
            while (p % 12 != pc)
                ++p;
            v.push_back(p);
        }
        double centre = (v[0] + v[1] + v[2]) / 3.0;
        double dist = std::fabs(centre - voicingCentre_);
        if (dist < bestDist) {
            bestDist = dist;
            best = v;
        }
    }
    // Follow the chosen chord, drifting back towards the middle so the chords never wander off.
    voicingCentre_ = 0.75 * ((best[0] + best[1] + best[2]) / 3.0) + 0.25 * 62.0;
    return best;
}

void Composer::PlayMelody(MidiTrack& t, int channel, int bar, const std::vector<MelodyNote>& theme,
                          int velocity, int octaveShift)
{
    for (size_t i = 0; i < theme.size(); ++i) {
        const MelodyNote& n = theme[i];
        bool phraseEnd = n.length >= 2.0;
        double held = n.length * (phraseEnd ? 0.85 : 0.93);  // a breath after long notes
        double inBar = std::fmod(n.beat, plan_.beatsPerBar);
        int accent = inBar == 0.0 ? 6 : 0;
        t.Note(Tick(bar, n.beat), Ticks(held), channel, Pitch(n.degree) + 12 * octaveShift,
               Humanise(velocity + accent));
    }
}

// Long chord tones under the melody, moving by the smallest step.
void Composer::PlayCounter(MidiTrack& t, int bar, const int* progression, int bars)
{
    for (int b = 0; b < bars; ++b) {
        int chord = progression[b];
        int best = counterDegree_, bestDist = 99;
        for (int d = -6; d <= 1; ++d) {
            int dist = std::abs(d - counterDegree_);
            if (IsChordTone(d, chord) && (dist < bestDist || (dist == bestDist && rng_.Uniform() < 0.5))) {
                best = d;
                bestDist = dist;
            }
        }
        counterDegree_ = best;
        t.Note(Tick(bar + b, 0), Ticks(plan_.beatsPerBar * 0.96), kCounterChannel, Pitch(best), Humanise(54));
    }
}

void Composer::PlayHarmony(MidiTrack& chords, MidiTrack& pad, MidiTrack& bass, int bar, int chordRoot,
                           int nextRoot, bool last)
{
    const int beats = plan_.beatsPerBar;
    std::vector<int> v = Voicing(chordRoot);
    int root = Pitch(chordRoot);
    while (root >= 48)
        root -= 12;
    while (root < 36)
        root += 12;
    int low = root + 12;  // the accompaniment's own bass note (octave 3)

    if (last) {
        // The final chord: everything rings out together.
        for (int p : v)
            chords.Note(Tick(bar, 0), Ticks(beats * 2), kChordChannel, p, 52);
        chords.Note(Tick(bar, 0), Ticks(beats * 2), kChordChannel, low, 50);
        if (plan_.pad >= 0) {
            for (int p : v)
                pad.Note(Tick(bar, 0), Ticks(beats * 2), kPadChannel, p, 40);
        }
        bass.Note(Tick(bar, 0), Ticks(beats * 2), kBassChannel, root, 70);
        return;
    }

    switch (plan_.accompaniment) {
    case Accompaniment::Arpeggio: {
        std::vector<int> seq = beats == 3
                                   ? std::vector<int>{low, v[0], v[1], v[2], v[1], v[0]}
                                   : std::vector<int>{low, v[0], v[1], v[2], v[0] + 12, v[2], v[1], v[0]};
        for (size_t i = 0; i < seq.size(); ++i) {
            int vel = i == 0 ? 58 : (i % 2 == 0 ? 50 : 44);
            chords.Note(Tick(bar, 0.5 * i), Ticks(1.5), kChordChannel, seq[i], Humanise(vel));
        }
        break;
    }
    case Accompaniment::Block: {
        for (int half = 0; half < (beats == 4 ? 2 : 1); ++half) {
            double len = beats == 4 ? 2.0 : 3.0;
            for (int p : v) {
                chords.Note(Tick(bar, 2.0 * half), Ticks(len * 0.95), kChordChannel, p,
                            Humanise(half == 0 ? 56 : 48));
            }
        }
        break;
    }
    case Accompaniment::Waltz: {
        for (int beat = 1; beat < beats; ++beat) {
            for (int p : v) {
                chords.Note(Tick(bar, beat), Ticks(0.85), kChordChannel, p + 12,
                            Humanise(beat == 1 ? 46 : 40));
            }
        }
        break;
    }
    case Accompaniment::SlowArpeggio: {
        std::vector<int> seq = beats == 3 ? std::vector<int>{low, v[1], v[2]}
                                          : std::vector<int>{low, v[0], v[1], v[2]};
        for (size_t i = 0; i < seq.size(); ++i) {
            chords.Note(Tick(bar, static_cast<double>(i)), Ticks(beats - static_cast<double>(i)),
                        kChordChannel, seq[i], Humanise(i == 0 ? 54 : 46));
        }
        break;
    }
    }

    if (plan_.pad >= 0) {
        for (int p : v)
            pad.Note(Tick(bar, 0), Ticks(beats), kPadChannel, p, Humanise(40));
    }

    // Bass: the root on the downbeat, the fifth in a four-beat bar, and now and
    // then a passing step into the next chord's root.
    int fifth = root + 7;
    if (beats == 4) {
        bass.Note(Tick(bar, 0), Ticks(1.8), kBassChannel, root, Humanise(76));
        bool walk = rng_.Uniform() < 0.35 && nextRoot != chordRoot;
        bass.Note(Tick(bar, 2), Ticks(walk ? 0.9 : 1.8), kBassChannel, fifth > 50 ? fifth - 12 : fifth,
                  Humanise(66));
        if (walk) {
            int target = Pitch(nextRoot);
            while (target >= 48)
                target -= 12;
            while (target < 36)
                target += 12;
            int approach = target + (target > root ? -1 : 1) * (rng_.Uniform() < 0.5 ? 1 : 2);
            bass.Note(Tick(bar, 3), Ticks(0.9), kBassChannel, approach, Humanise(60));
        }
    } else {
        bass.Note(Tick(bar, 0), Ticks(plan_.accompaniment == Accompaniment::Waltz ? 0.95 : 2.8), kBassChannel,
                  (bar % 2) ? (fifth > 50 ? fifth - 12 : fifth) : root, Humanise(74));
    }
}

// level 0: silent, 1: light, 2: the whole (still gentle) kit.
void Composer::PlayDrums(MidiTrack& t, int bar, int level)
{
    if (level == 0)
        return;
    const int beats = plan_.beatsPerBar;
    switch (plan_.percussion) {
    case Percussion::Shaker:
        for (int e = 0; e < beats * 2; ++e) {
            t.Note(Tick(bar, 0.5 * e), Ticks(0.25), kDrumChannel, kShaker, Humanise(e % 2 ? 22 : 32));
        }
        if (level == 2) {
            if (bar % 2 == 0)
                t.Note(Tick(bar, 0), Ticks(1), kDrumChannel, kTriangle, Humanise(34));
            t.Note(Tick(bar, 0), Ticks(0.5), kDrumChannel, kKick, Humanise(40));
        }
        break;
    case Percussion::Brushes:
        for (int q = 0; q < beats; ++q) {
            t.Note(Tick(bar, q), Ticks(0.5), kDrumChannel, kRide, Humanise(q == 0 ? 36 : 28));
        }
        if (level == 2) {
            t.Note(Tick(bar, 0), Ticks(0.5), kDrumChannel, kKick, Humanise(46));
            for (int q = 1; q < beats; q += 2) {
                t.Note(Tick(bar, q), Ticks(0.5), kDrumChannel, kSideStick, Humanise(34));
            }
        }
        break;
    case Percussion::LightPop:
        for (int e = 0; e < beats * 2; ++e) {
            t.Note(Tick(bar, 0.5 * e), Ticks(0.25), kDrumChannel, kClosedHat, Humanise(e % 2 ? 22 : 32));
        }
        if (level == 2) {
            for (int q = 0; q < beats; q += 2)
                t.Note(Tick(bar, q), Ticks(0.5), kDrumChannel, kKick, Humanise(50));
            for (int q = 1; q < beats; q += 2) {
                t.Note(Tick(bar, q), Ticks(0.5), kDrumChannel, kSideStick, Humanise(38));
            }
            t.Note(Tick(bar, beats - 1), Ticks(0.5), kDrumChannel, kTambourine, Humanise(26));
        }
        break;
    case Percussion::WaltzTouch:
        for (int q = 1; q < beats; ++q) {
            t.Note(Tick(bar, q), Ticks(0.5), kDrumChannel, kPedalHat, Humanise(26));
        }
        if (level == 2) {
            t.Note(Tick(bar, 0), Ticks(0.5), kDrumChannel, kKick, Humanise(40));
            if (bar % 4 == 0)
                t.Note(Tick(bar, 0), Ticks(2), kDrumChannel, kTriangle, Humanise(30));
        }
        break;
    }
}

MidiFile Composer::Compose(double* seconds)
{
    const int beats = plan_.beatsPerBar;
    const double barSeconds = beats * 60.0 / plan_.bpm;

    // Form: A A B A, then B A pairs while there is time, always ending on A
    // (a B that would end the song is dropped rather than followed by one more A).
    int themes = static_cast<int>(std::lround((plan_.targetSeconds - (kIntroBars + kOutroBars) * barSeconds) /
                                              (kThemeBars * barSeconds)));
    themes = std::max(themes, 4);
    std::vector<char> form;
    for (int i = 0; i < themes; ++i)
        form.push_back(i < 2 ? 'A' : (i % 2 == 0 ? 'B' : 'A'));
    if (form.back() != 'A') {
        if (form.size() > 4) {
            form.pop_back();
        } else {
            form.push_back('A');
        }
    }

    std::vector<MelodyNote> themeA = MakeTheme(plan_.progressionA, true);
    std::vector<MelodyNote> themeB = MakeTheme(plan_.progressionB, false);

    MidiFile file;
    MidiTrack& conductor = file.AddTrack(plan_.title);
    MidiTrack& melody = file.AddTrack("Melody");
    MidiTrack& counter = file.AddTrack("Counter melody");
    MidiTrack& chords = file.AddTrack("Accompaniment");
    MidiTrack& pad = file.AddTrack("Pad");
    MidiTrack& bass = file.AddTrack("Bass");
    MidiTrack& drums = file.AddTrack("Percussion");

    conductor.TimeSignature(0, beats, 2);
    conductor.KeySignature(0, plan_.keySharps, plan_.scale == Scale::Minor || plan_.scale == Scale::Dorian);
    conductor.Tempo(0, plan_.bpm);

    struct Setup {
        MidiTrack* track;
        int channel, program, volume, pan;
    };
    // The mixer's FluidSynth plays at a low gain (0.4 at the default music
    // volume), so the mix balance is set with the channel volumes near the top.
    const Setup setups[] = {
        {&melody, kMelodyChannel, plan_.melody, 127, 64}, {&counter, kCounterChannel, plan_.counter, 98, 44},
        {&chords, kChordChannel, plan_.chords, 110, 84},  {&pad, kPadChannel, plan_.pad, 84, 64},
        {&bass, kBassChannel, plan_.bass, 118, 60},       {&drums, kDrumChannel, -1, 92, 72}};
    // Expression (controller 11) keeps the whole song the mixer's headroom
    // under its mix level: the synthesizer's gain follows the square of the
    // value, (45 / 127)^2 = 1 / 7.97, about 18 dB.
    const int expression = static_cast<int>(std::lround(127.0 / std::sqrt(kMixHeadroom)));
    for (const Setup& s : setups) {
        if (s.program >= 0)
            s.track->Program(0, s.channel, s.program);
        s.track->Control(0, s.channel, 7, s.volume);  // channel volume
        s.track->Control(0, s.channel, 11, expression);
        s.track->Control(0, s.channel, 10, s.pan);  // pan
        s.track->Control(0, s.channel, 91, 70);     // reverb send: a soft room
        s.track->Control(0, s.channel, 93, 12);     // a touch of chorus
    }

    int bar = 0;
    // Intro: the accompaniment alone over the first half of theme A's chords.
    for (int b = 0; b < kIntroBars; ++b) {
        PlayHarmony(chords, pad, bass, bar + b, plan_.progressionA[b], plan_.progressionA[b + 1], false);
        PlayDrums(drums, bar + b, b >= 2 ? 1 : 0);
    }
    bar += kIntroBars;

    int aCount = 0;
    for (size_t s = 0; s < form.size(); ++s) {
        bool isA = form[s] == 'A';
        const int* progression = isA ? plan_.progressionA : plan_.progressionB;
        const std::vector<MelodyNote>& theme = isA ? themeA : themeB;
        if (isA)
            ++aCount;
        // Variation by orchestration: the counter melody joins on repeats of A,
        // theme B is lighter, and the last A is sung an octave up on some songs.
        bool withCounter = plan_.counter >= 0 && isA && aCount >= 2;
        int drumLevel = isA ? (aCount == 1 ? 1 : 2) : 1;
        PlayMelody(melody, kMelodyChannel, bar, theme, isA ? 84 : 76, 0);
        if (withCounter)
            PlayCounter(counter, bar, progression, kThemeBars);
        if (!isA && plan_.counter >= 0 && s % 4 == 0) {
            // Now and then the counter instrument answers theme B an octave down.
            PlayMelody(counter, kCounterChannel, bar, theme, 50, -1);
        }
        for (int b = 0; b < kThemeBars; ++b) {
            int next = b + 1 < kThemeBars ? progression[b + 1] : plan_.progressionA[0];
            PlayHarmony(chords, pad, bass, bar + b, progression[b], next, false);
            PlayDrums(drums, bar + b, drumLevel);
        }
        bar += kThemeBars;
    }

    // Ending: IV – I – IV – I, the melody recalling its first bar, slowing down.
    const int outro[kOutroBars] = {3, 0, 3, 0};
    std::vector<MelodyNote> recall;
    for (const MelodyNote& n : themeA) {
        if (n.beat < beats)
            recall.push_back(n);
    }
    PlayMelody(melody, kMelodyChannel, bar, recall, 70, 0);
    melody.Note(Tick(bar + 1, 0), Ticks(beats * 0.9), kMelodyChannel, Pitch(3), 64);
    melody.Note(Tick(bar + 2, 0), Ticks(beats * 3.0), kMelodyChannel,
                Pitch(0) + 12 * (recall.empty() || recall[0].degree < 4 ? 0 : 1), 62);
    for (int b = 0; b < kOutroBars; ++b) {
        bool last = b == kOutroBars - 1;
        PlayHarmony(chords, pad, bass, bar + b, outro[b], outro[std::min(b + 1, kOutroBars - 1)], last);
        if (!last)
            PlayDrums(drums, bar + b, b == 0 ? 1 : 0);
    }
    const double slowing[kOutroBars] = {1.0, 0.95, 0.88, 0.8};
    double total = bar * barSeconds;
    for (int b = 0; b < kOutroBars; ++b) {
        if (b > 0)
            conductor.Tempo(Tick(bar + b, 0), plan_.bpm * slowing[b]);
        total += barSeconds / slowing[b];
    }
    total += barSeconds / slowing[kOutroBars - 1];  // the last chord rings one bar longer
    if (seconds)
        *seconds = total;
    return file;
}

}  // namespace

const std::vector<SongPlan>& SongPlans()
{
    // Programs are General MIDI numbers minus one (0 = Acoustic Grand Piano).
    static const std::vector<SongPlan> plans = {
        {"MorningDew",
         "Morning Dew",
         65,
         Scale::Major,
         -1,
         84.0,
         4,
         73 /*flute*/,
         24 /*nylon guitar*/,
         48 /*strings*/,
         32 /*acoustic bass*/,
         68 /*oboe*/,
         Accompaniment::Arpeggio,
         Percussion::Shaker,
         {0, 5, 3, 4, 0, 5, 4, 0},
         {3, 4, 2, 5, 3, 1, 4, 4},
         125.0,
         11},
        {"LakeWaltz",
         "Lake Waltz",
         62,
         Scale::Major,
         2,
         96.0,
         3,
         8 /*celesta*/,
         46 /*harp*/,
         89 /*warm pad*/,
         45 /*pizzicato*/,
         73 /*flute*/,
         Accompaniment::Waltz,
         Percussion::WaltzTouch,
         {0, 3, 4, 0, 5, 1, 4, 0},
         {5, 2, 3, 0, 3, 1, 4, 4},
         140.0,
         22},
        {"AutumnPath",
         "Autumn Path",
         69,
         Scale::Dorian,
         0,
         72.0,
         4,
         71 /*clarinet*/,
         4 /*electric piano*/,
         49 /*slow strings*/,
         35 /*fretless*/,
         42 /*cello*/,
         Accompaniment::SlowArpeggio,
         Percussion::Brushes,
         {0, 5, 2, 6, 3, 5, 6, 0},
         {3, 0, 5, 2, 3, 0, 6, 4},
         130.0,
         33},
        {"EveningGlow",
         "Evening Glow",
         63,
         Scale::Major,
         -3,
         66.0,
         4,
         11 /*vibraphone*/,
         0 /*piano*/,
         49 /*slow strings*/,
         32 /*acoustic bass*/,
         60 /*horn*/,
         Accompaniment::Block,
         Percussion::Brushes,
         {0, 2, 3, 0, 5, 1, 4, 0},
         {3, 4, 2, 5, 1, 4, 3, 4},
         120.0,
         44},
        {"RainbowMeadow",
         "Rainbow Meadow",
         67,
         Scale::Major,
         1,
         104.0,
         4,
         12 /*marimba*/,
         25 /*steel guitar*/,
         52 /*choir*/,
         33 /*finger bass*/,
         74 /*recorder*/,
         Accompaniment::Arpeggio,
         Percussion::LightPop,
         {0, 4, 5, 3, 0, 4, 3, 0},
         {5, 3, 0, 4, 5, 3, 1, 4},
         135.0,
         55},
        {"Starlight",
         "Starlight",
         64,
         Scale::Lydian,
         4,
         60.0,
         3,
         10 /*music box*/,
         46 /*harp*/,
         88 /*new age pad*/,
         32 /*acoustic bass*/,
         73 /*flute*/,
         Accompaniment::SlowArpeggio,
         Percussion::Shaker,
         {0, 1, 0, 5, 3, 1, 4, 0},
         {5, 3, 0, 1, 5, 3, 1, 4},
         135.0,
         66},
    };
    return plans;
}

MidiFile ComposeSong(const SongPlan& plan, double* seconds)
{
    Composer composer(plan);
    return composer.Compose(seconds);
}

}  // namespace audio
