/*
 * Mixes, reverberates and levels buffers of double samples in place, then narrows them to float.
 * The reverb sends each sample through parallel combs whose sum passes two all-passes in series;
 * their delay lines last for one AddRoom call, so no echo carries over to the next. Finish belongs
 * after mixing and reverb, which would alter the peak and the silent ends it sets.
 */
#include "audio/Synth.h"

#include <algorithm>

namespace audio {

void MixInto(Buffer& dst, const Buffer& src, double at, double gain)
{
    size_t first = SampleCount(at);
    if (first + src.size() > dst.size())
        dst.resize(first + src.size(), 0.0);
    for (size_t i = 0; i < src.size(); ++i)
        dst[first + i] += gain * src[i];
}

namespace {

// Feedback comb: returns the sample stored length calls ago, while a one-pole low-pass in the loop
// (store_) dulls each repeat more as damp nears 1. length must be above 0.
class Comb final {
public:
    Comb(size_t length, double feedback, double damp) : line_(length, 0.0), feedback_(feedback), damp_(damp)
    {}
    double Process(double x)
    {
        double y = line_[pos_];
        store_ = y * (1.0 - damp_) + store_ * damp_;
        line_[pos_] = x + store_ * feedback_;
        pos_ = (pos_ + 1) % line_.size();
        return y;
    }

private:
    std::vector<double> line_;
    size_t pos_ = 0;
    double feedback_, damp_, store_ = 0.0;
};

class AllPass final {
public:
    explicit AllPass(size_t length) : line_(length, 0.0) {}
    double Process(double x)
    {
        double delayed = line_[pos_];
        double y = -x + delayed;
        line_[pos_] = x + delayed * 0.5;
        pos_ = (pos_ + 1) % line_.size();
        return y;
    }

private:
    std::vector<double> line_;
    size_t pos_ = 0;
};

}  // namespace

void AddRoom(Buffer& b, double wet, double size, double damp, double tail)
{
    b.resize(b.size() + SampleCount(tail), 0.0);
    // Freeverb's delay lengths, scaled from 44.1 kHz to our rate.
    const size_t combLengths[4] = {1116 / 2, 1277 / 2, 1422 / 2, 1617 / 2};
    const size_t allPassLengths[2] = {556 / 2, 341 / 2};
    std::vector<Comb> combs;
    // size 0 gives feedback 0.70 and size 1 gives 0.98; at 1 or more the echoes would not die
    // away.
    for (size_t len : combLengths)
        combs.emplace_back(len, 0.70 + 0.28 * size, damp);
    std::vector<AllPass> allPasses;
    for (size_t len : allPassLengths)
        allPasses.emplace_back(len);
    for (double& s : b) {
        double in = s * 0.25;
        double r = 0.0;
        for (Comb& c : combs)
            r += c.Process(in);
        for (AllPass& a : allPasses)
            r = a.Process(r);
        s += wet * r;
    }
}

void Finish(Buffer& b, double peakDb, double fadeIn, double fadeOut)
{
    if (b.empty())
        return;
    // DC blocker (a 10 Hz high-pass): a constant offset would click at the ends.
    double prevX = 0.0, prevY = 0.0;
    const double r = 1.0 - 2.0 * kPi * 10.0 / kRate;
    for (double& s : b) {
        double y = s - prevX + r * prevY;
        prevX = s;
        prevY = y;
        s = y;
    }
    // Smooth(0) is 0, so a fade silences its end sample exactly; a zero-length fade skips its loop
    // and never divides by 0.
    size_t in = std::min(b.size(), SampleCount(fadeIn));
    size_t out = std::min(b.size(), SampleCount(fadeOut));
    for (size_t i = 0; i < in; ++i)
        b[i] *= Smooth(static_cast<double>(i) / in);
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= Smooth(static_cast<double>(i) / out);
    double peak = 0.0;
    for (double s : b)
        peak = std::max(peak, std::fabs(s));
    if (peak <= 0.0)
        return;
    // The peak is taken after the fades, so they cannot lower the level again: peakDb -20 and peak
    // 0.5 give 0.1 / 0.5 = 0.2.
    double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (double& s : b)
        s *= gain;
}

std::vector<float> ToFloat(const Buffer& b)
{
    std::vector<float> out(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        out[i] = static_cast<float>(b[i]);
    return out;
}

}  // namespace audio
