#ifndef TOOLS_ASSETGEN_AUDIO_SYNTH_H
#define TOOLS_ASSETGEN_AUDIO_SYNTH_H

// A very small synthesis kit for the game's sound effects: oscillators with
// phase accumulation (so glides never click), smooth envelopes, noise, RBJ
// biquad filters and a light room reverb. Everything is deterministic: noise
// comes from our own seeded generator, never from the C library.

#include <cmath>
#include <cstdint>
#include <vector>

namespace audio {

constexpr int kRate = 22050;  // the mixer opens at 22,050 Hz, so effects are made at it

// The game's mixer sums the music and up to eight effects in 16 bits and then
// makes the sum 8 times (18 dB) louder, limiting its peaks smoothly
// (LMixLimiter). Every sound is written that much under the level it is heard
// at, so that the sum cannot overflow however many effects start together.
constexpr double kMixHeadroom = 8.0;

constexpr double kPi = 3.14159265358979323846;
constexpr double kNyquistGuard = 0.45 * kRate;  // partials above this are left out (no aliasing)

using Buffer = std::vector<double>;

// xorshift32: small, fast and the same on every machine.
class Rng final {
public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double Uniform() { return (Next() >> 8) * (1.0 / 16777216.0); }  // [0, 1)
    double Signed() { return Uniform() * 2.0 - 1.0; }                // [-1, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint32_t state_;
};

inline size_t SampleCount(double seconds)
{
    return static_cast<size_t>(seconds * kRate + 0.5);
}
inline Buffer Silence(double seconds)
{
    return Buffer(SampleCount(seconds), 0.0);
}

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double NoteHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// 0 below 0, 1 above 1, a raised-cosine S between: the smooth edge of every envelope.
inline double Smooth(double x)
{
    if (x <= 0.0)
        return 0.0;
    if (x >= 1.0)
        return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * x);
}

// Gate of length dur with smooth attack and release (seconds); 0 outside.
inline double Gate(double t, double dur, double attack, double release)
{
    if (t < 0.0 || t > dur)
        return 0.0;
    return Smooth(t / attack) * Smooth((dur - t) / release);
}

// Percussive envelope: smooth attack, then exponential decay with time constant tau.
inline double Perc(double t, double attack, double tau)
{
    if (t < 0.0)
        return 0.0;
    if (t < attack)
        return Smooth(t / attack);
    return std::exp(-(t - attack) / tau);
}

inline double Lerp(double a, double b, double x)
{
    return a + (b - a) * x;
}

// Exponential glide from a to b over x in [0, 1] (pitch glides sound even this way).
inline double Glide(double a, double b, double x)
{
    if (x <= 0.0)
        return a;
    if (x >= 1.0)
        return b;
    return a * std::pow(b / a, x);
}

// Adds one voice starting at start (s) for dur (s). freq(t) and amp(t) take the
// voice's local time. partials[k] is the amplitude of harmonic k + 1; harmonics
// that would pass kNyquistGuard are skipped sample by sample.
template <class FreqFn, class AmpFn>
void AddVoice(Buffer& b, double start, double dur, FreqFn freq, AmpFn amp,
              const std::vector<double>& partials = {1.0})
{
    size_t first = SampleCount(start);
    size_t n = SampleCount(dur);
    if (first + n > b.size())
        b.resize(first + n, 0.0);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = freq(t);
        double a = amp(t);
        if (a != 0.0) {
            double v = 0.0;
            for (size_t k = 0; k < partials.size(); ++k) {
                double h = static_cast<double>(k + 1);
                if (f * h >= kNyquistGuard)
                    break;
                v += partials[k] * std::sin(phase * h);
            }
            b[first + i] += a * v;
        }
        phase += 2.0 * kPi * f / kRate;
        if (phase > 2.0 * kPi * 64.0)
            phase -= 2.0 * kPi * 64.0;  // keep precision; 64 turns keeps all harmonics in phase
    }
}

// Two-operator FM tone: carrier freq, modulator at ratio × freq with index(t).
template <class AmpFn, class IndexFn>
void AddFm(Buffer& b, double start, double dur, double freq, double ratio, AmpFn amp, IndexFn index)
{
    size_t first = SampleCount(start);
    size_t n = SampleCount(dur);
    if (first + n > b.size())
        b.resize(first + n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double m = std::sin(2.0 * kPi * freq * ratio * t);
        b[first + i] += amp(t) * std::sin(2.0 * kPi * freq * t + index(t) * m);
    }
}

// RBJ biquad; retune it per sample for sweeps (coefficients only, state kept).
class Biquad final {
public:
    void LowPass(double hz, double q) { Set(hz, q, 0); }
    void HighPass(double hz, double q) { Set(hz, q, 1); }
    void BandPass(double hz, double q) { Set(hz, q, 2); }  // 0 dB peak gain
    double Process(double x)
    {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    void Set(double hz, double q, int kind)
    {
        if (hz > 0.49 * kRate)
            hz = 0.49 * kRate;
        if (hz < 10.0)
            hz = 10.0;
        double w = 2.0 * kPi * hz / kRate;
        double cw = std::cos(w), sw = std::sin(w);
        double alpha = sw / (2.0 * q);
        double a0 = 1.0 + alpha;
        double nb0, nb1, nb2;
        if (kind == 0) {
            nb0 = (1.0 - cw) / 2.0;
            nb1 = 1.0 - cw;
            nb2 = (1.0 - cw) / 2.0;
        } else if (kind == 1) {
            nb0 = (1.0 + cw) / 2.0;
            nb1 = -(1.0 + cw);
            nb2 = (1.0 + cw) / 2.0;
        } else {
            nb0 = alpha;
            nb1 = 0.0;
            nb2 = -alpha;
        }
        b0_ = nb0 / a0;
        b1_ = nb1 / a0;
        b2_ = nb2 / a0;
        a1_ = -2.0 * cw / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Mixes src into dst at time at (s) with a gain; dst grows as needed.
void MixInto(Buffer& dst, const Buffer& src, double at, double gain);

// A light mono room (four damped combs and two all-passes) mixed in at wet;
// the buffer is extended by tail seconds so that the reverb can ring out.
void AddRoom(Buffer& b, double wet, double size, double damp, double tail);

// Final touch for every effect: removes DC, forces a silent first and last
// sample with short raised-cosine fades, and scales the peak to peakDb dBFS.
void Finish(Buffer& b, double peakDb, double fadeIn = 0.003, double fadeOut = 0.02);

std::vector<float> ToFloat(const Buffer& b);

}  // namespace audio

#endif
