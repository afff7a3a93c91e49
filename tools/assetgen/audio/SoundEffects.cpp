#include "audio/SoundEffects.h"

#include <algorithm>
#include <cstdio>

#include "audio/OggWriter.h"

namespace audio {

namespace {

// Effects are heard peaking at -3 dBFS (at the top of the effects slider) and
// are written the mixer's headroom under that, near -21 dBFS. The encoder
// moves peaks a little, so the level is measured again on the decoded file
// and corrected (see EncodeEffect).
const double kPeakDb = -3.0 - 20.0 * std::log10(kMixHeadroom);
constexpr double kPeakToleranceDb = 0.25;
constexpr float kQuality = 0.5f;  // about 60 kbit/s at 22 kHz mono: clean, still small

// ---------------------------------------------------------------- pieces

// A water drop: a short sine that bends upwards as the bubble closes.
void AddDroplet(Buffer& b, double at, double hz, double gain)
{
    AddVoice(
        b, at, 0.06, [hz](double t) { return Glide(hz, hz * 1.6, t / 0.025); },
        [gain](double t) { return gain * Perc(t, 0.0015, 0.012); }, {1.0, 0.08});
}

// A soft plucked/mallet note; partials give the colour.
void AddMallet(Buffer& b, double at, double hz, double gain, double tau, const std::vector<double>& partials)
{
    AddVoice(
        b, at, tau * 6.0, [hz](double) { return hz; },
        [gain, tau](double t) { return gain * Perc(t, 0.004, tau); }, partials);
}

// Noise through a band-pass whose centre, width and gain follow functions of time.
template <class CentreFn, class GainFn>
void AddBandNoise(Buffer& b, double at, double dur, Rng& rng, CentreFn centre, double q, GainFn gain)
{
    size_t first = SampleCount(at);
    size_t n = SampleCount(dur);
    if (first + n > b.size())
        b.resize(first + n, 0.0);
    Biquad bp;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        if (i % 16 == 0)
            bp.BandPass(centre(t), q);
        b[first + i] += gain(t) * bp.Process(rng.Signed());
    }
}

// Deep noise (a rumble) through a low-pass of a given cutoff.
template <class CutoffFn, class GainFn>
void AddLowNoise(Buffer& b, double at, double dur, Rng& rng, CutoffFn cutoff, GainFn gain)
{
    size_t first = SampleCount(at);
    size_t n = SampleCount(dur);
    if (first + n > b.size())
        b.resize(first + n, 0.0);
    Biquad lp1, lp2;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        if (i % 16 == 0) {
            lp1.LowPass(cutoff(t), 0.7);
            lp2.LowPass(cutoff(t), 0.7);
        }
        b[first + i] += gain(t) * lp2.Process(lp1.Process(rng.Signed()));
    }
}

// A crackle of thunder: a few quick noise bursts, bright at first, then darker.
void AddCrack(Buffer& b, double at, Rng& rng, int bursts, double spread)
{
    for (int k = 0; k < bursts; ++k) {
        double when = at + (k == 0 ? 0.0 : rng.Range(0.0, spread));
        double tau = rng.Range(0.015, 0.05);
        double g = k == 0 ? 1.0 : rng.Range(0.35, 0.8);
        double centre = rng.Range(1200.0, 2600.0);
        AddBandNoise(
            b, when, tau * 7.0, rng,
            [centre](double t) { return centre * (1.0 - 0.5 * std::min(t / 0.1, 1.0)); }, 0.6,
            [g, tau](double t) { return 3.0 * g * Perc(t, 0.002, tau); });
    }
}

// A smooth random envelope of bumps: the roll of distant thunder.
struct Rolls {
    std::vector<double> at, width, height;
    double operator()(double t) const
    {
        double v = 0.0;
        for (size_t i = 0; i < at.size(); ++i) {
            double x = (t - at[i]) / width[i];
            v += height[i] * std::exp(-x * x);
        }
        return v;
    }
};

Rolls MakeRolls(Rng& rng, int count, double from, double to, double fall)
{
    Rolls r;
    for (int i = 0; i < count; ++i) {
        double when = Lerp(from, to, (i + rng.Range(0.0, 0.8)) / count);
        r.at.push_back(when);
        r.width.push_back(rng.Range(0.12, 0.3));
        r.height.push_back(rng.Range(0.5, 1.0) * std::exp(-(when - from) / fall));
    }
    return r;
}

// A whistled bird note: a sine (with a little second harmonic) gliding from
// a to b, with vibrato; edges short but smooth.
void AddWhistle(Buffer& b, double at, double dur, double a, double bHz, double gain, double vibratoHz = 0.0,
                double vibratoDepth = 0.0, double second = 0.08)
{
    AddVoice(
        b, at, dur,
        [=](double t) {
            return Glide(a, bHz, t / dur) * (1.0 + vibratoDepth * std::sin(2.0 * kPi * vibratoHz * t));
        },
        [=](double t) { return gain * Gate(t, dur, std::min(0.015, dur * 0.3), std::min(0.03, dur * 0.4)); },
        {1.0, second, second * 0.3});
}

// ---------------------------------------------------------------- the effects

// 0: soft steady rain with a few close drops, swelling in and out.
Buffer MakeRain()
{
    const double dur = 2.2;
    Buffer b = Silence(dur);
    Rng rng(101);
    AddBandNoise(
        b, 0.0, dur, rng, [](double t) { return 2600.0 + 500.0 * std::sin(t * 1.7); }, 0.45,
        [dur](double t) { return 0.55 * Gate(t, dur, 0.45, 0.7) * (1.0 + 0.12 * std::sin(t * 9.0)); });
    AddLowNoise(
        b, 0.0, dur, rng, [](double) { return 700.0; },
        [dur](double t) { return 0.35 * Gate(t, dur, 0.5, 0.7); });
    for (int i = 0; i < 38; ++i) {
        double at = rng.Range(0.15, dur - 0.35);
        AddDroplet(b, at, rng.Range(1800.0, 3600.0), rng.Range(0.06, 0.16) * Gate(at, dur, 0.45, 0.7));
    }
    return b;
}

// 1: a soft side-step, a small "whup" that slides down.
Buffer MakeMoveSide()
{
    Buffer b = Silence(0.16);
    AddVoice(
        b, 0.0, 0.16, [](double t) { return Glide(560.0, 360.0, t / 0.12); },
        [](double t) { return Perc(t, 0.01, 0.04); }, {1.0, 0.25, 0.08});
    Rng rng(102);
    AddBandNoise(
        b, 0.0, 0.1, rng, [](double t) { return Glide(2200.0, 900.0, t / 0.1); }, 1.2,
        [](double t) { return 0.25 * Gate(t, 0.1, 0.02, 0.06); });
    return b;
}

// 2: a tip appears: a two-note glassy chime (a bell-like FM pair whose
// side bands all stay below the Nyquist limit).
Buffer MakeTips()
{
    Buffer b = Silence(0.9);
    const double notes[2] = {84.0, 91.0};  // C6, G6
    for (int i = 0; i < 2; ++i) {
        double hz = NoteHz(notes[i]);
        AddFm(
            b, 0.1 * i, 0.8, hz, 1.4, [i](double t) { return (i ? 0.75 : 1.0) * Perc(t, 0.003, 0.22); },
            [](double t) { return 1.8 * std::exp(-t / 0.1); });
        AddMallet(b, 0.1 * i, hz * 0.5, 0.2, 0.15, {1.0});
    }
    AddRoom(b, 0.22, 0.5, 0.35, 0.25);
    return b;
}

// 3: a drop was taken: a bright quick upward blip.
Buffer MakeActiveOk()
{
    Buffer b = Silence(0.16);
    AddMallet(b, 0.0, NoteHz(84.0), 0.8, 0.025, {1.0, 0.0, 0.12, 0.0, 0.04});
    AddMallet(b, 0.045, NoteHz(91.0), 1.0, 0.03, {1.0, 0.0, 0.12, 0.0, 0.04});
    b.resize(SampleCount(0.16));
    return b;
}

// 4: a button press: a tiny wooden tick, well under 0.15 s.
Buffer MakeClickBt()
{
    Buffer b = Silence(0.07);
    AddVoice(
        b, 0.0, 0.07, [](double t) { return Glide(1900.0, 1250.0, t / 0.012); },
        [](double t) { return Perc(t, 0.0015, 0.011); }, {1.0, 0.15});
    Rng rng(104);
    AddBandNoise(
        b, 0.0, 0.03, rng, [](double) { return 3200.0; }, 1.0,
        [](double t) { return 0.5 * Perc(t, 0.001, 0.004); });
    b.resize(SampleCount(0.07));
    return b;
}

// 5: a short lightning strike: a crack and a brief rumble.
Buffer MakeLight()
{
    const double dur = 1.1;
    Buffer b = Silence(dur);
    Rng rng(105);
    AddCrack(b, 0.0, rng, 5, 0.12);
    AddLowNoise(
        b, 0.0, dur, rng, [](double t) { return Glide(400.0, 120.0, t / 0.6); },
        [](double t) { return 5.0 * Perc(t, 0.02, 0.28); });
    return b;
}

// 6: a long lightning strike: a crackling bolt and a rolling thunder.
Buffer MakeLightLong()
{
    const double dur = 2.4;
    Buffer b = Silence(dur);
    Rng rng(106);
    AddCrack(b, 0.0, rng, 9, 0.35);
    Rolls rolls = MakeRolls(rng, 6, 0.1, 1.8, 0.9);
    AddLowNoise(
        b, 0.0, dur, rng, [](double t) { return Glide(450.0, 110.0, t / 1.6); },
        [rolls, dur](double t) { return 5.0 * rolls(t) * Gate(t, dur, 0.02, 0.6); });
    return b;
}

// 7: the horizontal lightning: a low rumble that travels across the land.
Buffer MakeLightGor()
{
    const double dur = 1.9;
    Buffer b = Silence(dur);
    Rng rng(107);
    AddCrack(b, 0.0, rng, 3, 0.08);
    AddLowNoise(
        b, 0.0, dur, rng, [](double t) { return 160.0 + 140.0 * std::sin(kPi * t / 1.9); },
        [dur](double t) {
            return 5.0 * Gate(t, dur, 0.06, 0.9) * (0.8 + 0.2 * std::sin(2.0 * kPi * 7.0 * t));
        });
    AddVoice(
        b, 0.0, dur, [](double t) { return Glide(70.0, 48.0, t / 1.9); },
        [dur](double t) { return 0.35 * Gate(t, dur, 0.1, 0.9); }, {1.0, 0.3});
    return b;
}

// 8: a move that is not allowed: two soft, hollow low notes stepping down.
Buffer MakeActiveBad()
{
    Buffer b = Silence(0.45);
    const double notes[2] = {57.0, 56.0};  // A3, G#3
    for (int i = 0; i < 2; ++i) {
        double hz = NoteHz(notes[i]);
        double len = i ? 0.3 : 0.15;
        AddVoice(
            b, 0.14 * i, len, [hz](double t) { return hz * (1.0 - 0.01 * t); },
            [len](double t) { return Gate(t, len, 0.01, 0.06) * Perc(t, 0.0, 0.12); },
            {1.0, 0.0, 0.2, 0.0, 0.06});
    }
    return b;
}

// 9: the level is lost: a gentle falling phrase, the last note fading with vibrato.
Buffer MakeBadGameOver()
{
    Buffer b = Silence(2.2);
    const double notes[5] = {79.0, 76.0, 72.0, 71.0, 67.0};  // G5 E5 C5 B4 G4
    for (int i = 0; i < 5; ++i) {
        double hz = NoteHz(notes[i]);
        bool last = i == 4;
        double len = last ? 1.2 : 0.34;
        AddVoice(
            b, 0.28 * i, len,
            [hz, last](double t) {
                double v = last ? 1.0 + 0.006 * std::sin(2.0 * kPi * 5.0 * t) * Smooth(t / 0.4) : 1.0;
                return hz * v * (last ? Glide(1.0, 0.97, (t - 0.6) / 0.6) : 1.0);
            },
            [len](double t) { return Gate(t, len, 0.02, len * 0.6); }, {1.0, 0.3, 0.1, 0.04});
    }
    AddRoom(b, 0.2, 0.55, 0.4, 0.2);
    return b;
}

// 10: more drops arrive: a patter of drops, thinning out.
Buffer MakeAddRain()
{
    const double dur = 1.0;
    Buffer b = Silence(dur);
    Rng rng(110);
    for (int i = 0; i < 26; ++i) {
        double x = rng.Uniform();
        double at = 0.8 * x * x;  // denser at the start
        AddDroplet(b, at, rng.Range(1300.0, 3000.0), rng.Range(0.45, 1.0));
    }
    AddBandNoise(
        b, 0.0, dur, rng, [](double) { return 3000.0; }, 0.5,
        [dur](double t) { return 0.12 * Gate(t, dur, 0.02, 0.6); });
    return b;
}

// 11: a drop flies to the tree: an airy whoosh that rises and settles.
Buffer MakeTargeted()
{
    const double dur = 0.55;
    Buffer b = Silence(dur);
    Rng rng(111);
    AddBandNoise(
        b, 0.0, dur, rng, [dur](double t) { return 500.0 + 2200.0 * std::sin(kPi * std::pow(t / dur, 0.8)); },
        1.4, [dur](double t) { return 1.4 * std::pow(std::sin(kPi * t / dur), 1.5); });
    AddVoice(
        b, 0.05, 0.45, [](double t) { return Glide(900.0, 1700.0, t / 0.45); },
        [](double t) { return 0.05 * std::sin(kPi * t / 0.45); }, {1.0});
    return b;
}

// 12: seven drops leave for the rainbow: a rising seven-note arpeggio.
Buffer MakeCommonDrops()
{
    Buffer b = Silence(1.5);
    const double notes[7] = {72.0, 76.0, 79.0, 84.0, 88.0, 91.0, 96.0};  // C5 … C7
    for (int i = 0; i < 7; ++i) {
        double hz = NoteHz(notes[i]);
        AddMallet(b, 0.085 * i, hz, 1.0 - 0.05 * i, 0.22, {1.0, 0.2, 0.06});
        AddFm(
            b, 0.085 * i, 0.6, hz, 1.41, [](double t) { return 0.12 * Perc(t, 0.003, 0.12); },
            [](double) { return 1.0; });
    }
    AddRoom(b, 0.28, 0.6, 0.3, 0.3);
    return b;
}

// 13: the rainbow shrinks a step: a tone that slides down and fades.
Buffer MakeRemoveRain()
{
    const double dur = 0.6;
    Buffer b = Silence(dur);
    AddVoice(
        b, 0.0, dur,
        [dur](double t) {
            return Glide(880.0, 330.0, t / dur) *
                   (1.0 + 0.012 * (1.0 - t / dur) * std::sin(2.0 * kPi * 9.0 * t));
        },
        [dur](double t) { return Gate(t, dur, 0.015, 0.25) * (1.0 - 0.5 * t / dur); }, {1.0, 0.22, 0.05});
    AddRoom(b, 0.15, 0.4, 0.4, 0.15);
    return b;
}

// 14: a cricket: trains of three quick pulses, six chirps.
Buffer MakeCricket()
{
    const double dur = 2.0;
    Buffer b = Silence(dur);
    Rng rng(114);
    for (int c = 0; c < 6; ++c) {
        double chirp = 0.12 + 0.31 * c + rng.Range(-0.02, 0.02);
        double g = 0.75 + 0.25 * rng.Uniform();
        for (int p = 0; p < 3; ++p) {
            double at = chirp + 0.032 * p;
            double len = 0.02;
            AddVoice(
                b, at, len, [](double t) { return 4300.0 + 120.0 * std::sin(2.0 * kPi * 180.0 * t); },
                [g, len](double t) { return g * std::pow(std::sin(kPi * std::min(t / len, 1.0)), 2.0); },
                {1.0, 0.05});
        }
    }
    AddRoom(b, 0.12, 0.4, 0.5, 0.0);
    return b;
}

// 15: an eagle far away: one long piping "kleee", then a falling row of "kik"s.
Buffer MakeEagle()
{
    const double dur = 1.7;
    Buffer b = Silence(dur);
    AddWhistle(b, 0.05, 0.32, 2900.0, 2450.0, 0.9, 22.0, 0.01, 0.25);
    for (int i = 0; i < 7; ++i) {
        double top = 2850.0 - 80.0 * i;
        AddWhistle(b, 0.5 + 0.13 * i, 0.075, top, top * 0.82, 0.8 - 0.06 * i, 0.0, 0.0, 0.25);
    }
    AddRoom(b, 0.25, 0.7, 0.45, 0.0);
    return b;
}

// 16: a hawk circling: a single rasping "keee-arrr" that falls away.
Buffer MakeHawk()
{
    const double dur = 1.8;
    Buffer b = Silence(dur);
    const double len = 1.3;
    auto pitch = [len](double t) {
        double x = t / len;
        return x < 0.15 ? Glide(2100.0, 2700.0, x / 0.15) : Glide(2700.0, 1500.0, (x - 0.15) / 0.85);
    };
    AddVoice(b, 0.05, len, pitch,
             [len](double t) {
                 return 0.8 * Gate(t, len, 0.08, 0.5) *
                        (1.0 - 0.3 * (0.5 + 0.5 * std::sin(2.0 * kPi * 55.0 * t)));
             },
             {1.0, 0.35, 0.15});
    Rng rng(116);
    AddBandNoise(b, 0.05, len, rng, pitch, 4.0, [len](double t) { return 0.8 * Gate(t, len, 0.1, 0.5); });
    AddRoom(b, 0.25, 0.7, 0.45, 0.0);
    return b;
}

// 17: a meadowlark: clear flute-like whistles sliding down, a short trill, a last slur.
Buffer MakeMeadowlark()
{
    const double dur = 2.2;
    Buffer b = Silence(dur);
    AddWhistle(b, 0.10, 0.24, 3300.0, 3000.0, 1.0, 6.0, 0.004);
    AddWhistle(b, 0.40, 0.16, 2650.0, 2600.0, 0.8);
    for (int i = 0; i < 5; ++i) {
        double hz = i % 2 ? 2250.0 : 2500.0;
        AddWhistle(b, 0.62 + 0.055 * i, 0.045, hz, hz * 0.97, 0.6);
    }
    AddWhistle(b, 0.98, 0.42, 2900.0, 1900.0, 0.9, 7.0, 0.006);
    AddRoom(b, 0.2, 0.6, 0.45, 0.0);
    return b;
}

// 18: an oriole: rich, low whistles in up-and-down pairs.
Buffer MakeOriole()
{
    const double dur = 2.0;
    Buffer b = Silence(dur);
    struct Slur {
        double at, len, from, to;
    };
    const Slur slurs[7] = {{0.10, 0.16, 1600.0, 2100.0}, {0.28, 0.18, 2200.0, 1750.0},
                           {0.58, 0.14, 1500.0, 1900.0}, {0.74, 0.20, 2000.0, 1600.0},
                           {1.05, 0.12, 1800.0, 2300.0}, {1.20, 0.16, 2300.0, 2000.0},
                           {1.40, 0.30, 1900.0, 1450.0}};
    for (const Slur& s : slurs)
        AddWhistle(b, s.at, s.len, s.from, s.to, 0.9, 5.0, 0.005, 0.35);
    AddRoom(b, 0.2, 0.6, 0.45, 0.0);
    return b;
}

// 19: a skylark high up: a fast, bubbling warble of short notes and trills.
Buffer MakeSkylark()
{
    const double dur = 2.6;
    Buffer b = Silence(dur);
    Rng rng(119);
    double t = 0.08;
    while (t < dur - 0.3) {
        double len = rng.Range(0.04, 0.075);
        double a = rng.Range(2700.0, 4600.0);
        double z = a * rng.Range(0.85, 1.18);
        if (rng.Uniform() < 0.2) {
            // a little trill: the pitch flutters quickly
            double tl = len * 2.5;
            AddVoice(
                b, t, tl, [a](double u) { return a * (1.0 + 0.06 * std::sin(2.0 * kPi * 28.0 * u)); },
                [tl](double u) { return 0.6 * Gate(u, tl, 0.01, 0.02); }, {1.0, 0.05});
            len = tl;
        } else {
            AddWhistle(b, t, len, a, z, rng.Range(0.5, 0.9), 0.0, 0.0, 0.05);
        }
        t += len + rng.Range(0.008, 0.03);
    }
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= Gate(static_cast<double>(i) / kRate, dur, 0.2, 0.35);
    AddRoom(b, 0.18, 0.6, 0.45, 0.0);
    return b;
}

// 20: a woodlark: liquid "lu-lu-lu" notes, falling and quickening.
Buffer MakeWoodlark()
{
    const double dur = 2.4;
    Buffer b = Silence(dur);
    double t = 0.1;
    const int count = 13;
    for (int i = 0; i < count; ++i) {
        double x = static_cast<double>(i) / (count - 1);
        double hz = Lerp(3400.0, 2300.0, x);
        double len = 0.07;
        AddVoice(
            b, t, len,
            [hz, len](double u) { return hz * (1.0 + 0.12 * std::sin(kPi * u / len)); },  // up and back: "lu"
            [len, x](double u) { return (0.95 - 0.3 * x) * Gate(u, len, 0.015, 0.03); }, {1.0, 0.06});
        t += Lerp(0.19, 0.1, x);
    }
    AddRoom(b, 0.2, 0.6, 0.45, 0.0);
    return b;
}

// 21: a drop comes to life: a small rising bubble.
Buffer MakeDropLife()
{
    Buffer b = Silence(0.35);
    AddVoice(
        b, 0.0, 0.3, [](double t) { return Glide(480.0, 1150.0, t / 0.12); },
        [](double t) { return Perc(t, 0.006, 0.07); }, {1.0, 0.15});
    AddMallet(b, 0.07, NoteHz(96.0), 0.18, 0.06, {1.0});
    return b;
}

// ---------------------------------------------------------------- levelling

double PeakDb(const std::vector<float>& s)
{
    float peak = 0.0f;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    return peak > 0.0f ? 20.0 * std::log10(peak) : -200.0;
}

}  // namespace

const std::vector<EffectRecipe>& EffectRecipes()
{
    static const std::vector<EffectRecipe> recipes = {
        {kSoundRain, MakeRain},
        {kSoundMoveSide, MakeMoveSide},
        {kSoundTips, MakeTips},
        {kSoundActiveOk, MakeActiveOk},
        {kSoundButtonClick, MakeClickBt},
        {kSoundLight, MakeLight},
        {kSoundLightLong, MakeLightLong},
        {kSoundLightGor, MakeLightGor},
        {kSoundActiveBad, MakeActiveBad},
        {kSoundBadGameOver, MakeBadGameOver},
        {kSoundAddRain, MakeAddRain},
        {kSoundTargeted, MakeTargeted},
        {kSoundCommonDrops, MakeCommonDrops},
        {kSoundRemoveRain, MakeRemoveRain},
        {kSoundCricket, MakeCricket},
        {kSoundEagle, MakeEagle},
        {kSoundHawk, MakeHawk},
        {kSoundMeadowlark, MakeMeadowlark},
        {kSoundOriole, MakeOriole},
        {kSoundSkylark, MakeSkylark},
        {kSoundWoodlark, MakeWoodlark},
        {kSoundDropLife, MakeDropLife},
    };
    return recipes;
}

// Levels, encodes and checks one effect: the decoded peak should land within
// kPeakToleranceDb of kPeakDb. The encoder moves peaks by a fraction of a
// decibel, not always the same way, so the level is corrected by part of the
// error a few times and the closest encoding is kept.
bool EncodeEffect(const EffectRecipe& recipe, std::vector<uint8_t>& ogg)
{
    const Buffer samples = recipe.make();
    double target = kPeakDb;
    double bestError = 1e9;
    std::vector<uint8_t> attempt;
    for (int i = 0; i < 6 && bestError > kPeakToleranceDb; ++i) {
        Buffer levelled = samples;
        Finish(levelled, target, 0.002, 0.015);
        if (!EncodeOggVorbis(ToFloat(levelled), 1, kRate, kQuality, attempt))
            return false;
        std::vector<float> decoded;
        int rate = 0;
        if (!DecodeOggVorbis(attempt, decoded, rate)) {
            fprintf(stderr, "assetgen: %s does not decode\n", recipe.File());
            return false;
        }
        double error = PeakDb(decoded) - kPeakDb;
        if (std::fabs(error) < bestError) {
            bestError = std::fabs(error);
            ogg.swap(attempt);
        }
        target -= 0.7 * error;
    }
    return true;
}

}  // namespace audio
