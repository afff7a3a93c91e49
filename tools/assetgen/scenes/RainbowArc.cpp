// The rainbow arc (clip 146): seven stripes, red along the top edge of the
// band to violet along its bottom edge, following the band curves the
// rainbow code uses, transparent everywhere outside the band.

#include "AssetRegistry.h"
#include "AssetWriter.h"
#include "Paint.h"
#include "game/objects/RainCurves.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kArcWidth = 712;
constexpr int kArcHeight = 400;
constexpr int kSmooth = 14;  // half-width of the edge smoothing, pixels
// The arc fades out over this length of its middle line at each end, so it
// never stops in a straight cut: at the tree, where the band is steep, and
// at the picture's left edge, where it leaves the screen.
constexpr double kEndFade = 44;  // pixels along the band

// Edge curve per column, in doubles, with its corners rounded by a moving
// average so the band reads as an arc rather than a polyline.
std::vector<double> SmoothEdge(int (*curve)(int))
{
    std::vector<double> raw(kArcWidth), out(kArcWidth);
    for (int x = 0; x < kArcWidth; ++x)
        raw[x] = curve(x);
    for (int x = 0; x < kArcWidth; ++x) {
        double sum = 0;
        int n = 0;
        for (int d = -kSmooth; d <= kSmooth; ++d) {
            const int xx = std::clamp(x + d, 0, kArcWidth - 1);
            sum += raw[xx];
            ++n;
        }
        out[x] = sum / n;
    }
    return out;
}

double Smoothstep(double e0, double e1, double v)
{
    const double t = std::clamp((v - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

bool WriteRainbowArc(AssetWriter& out)
{
    const std::vector<double> top = SmoothEdge(RainCurveB);
    const std::vector<double> bottom = SmoothEdge(RainCurveA);
    // The length of the band's middle line from the left edge to each column.
    std::vector<double> along(kArcWidth, 0.0);
    for (int x = 1; x < kArcWidth; ++x) {
        const double dy = (top[x] + bottom[x] - top[x - 1] - bottom[x - 1]) / 2;
        along[x] = along[x - 1] + std::hypot(1.0, dy);
    }
    const double length = along[kArcWidth - 1];
    Rgb stripes[7];
    for (int i = 0; i < 7; ++i)
        stripes[i] = Lighten(RainbowColour(i), 0.12);

    SurfacePtr s = NewSurface(kArcWidth, kArcHeight);
    cairo_surface_flush(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    uint8_t* data = cairo_image_surface_get_data(s.get());
    for (int y = 0; y < kArcHeight; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < kArcWidth; ++x) {
            const double b = top[x], a = bottom[x];
            const double thick = std::max(4.0, a - b);
            const double yc = y + 0.5;
            if (yc < b - 2 || yc > a + 2)
                continue;
            const double t = std::clamp((yc - b) / thick, 0.0, 1.0);
            // Blend between neighbouring stripe centres, so stripes meet softly.
            const double pos = t * 7 - 0.5;
            const int i0 = std::clamp(int(std::floor(pos)), 0, 6);
            const int i1 = std::min(6, i0 + 1);
            const double f = Smoothstep(0.25, 0.75, std::clamp(pos - i0, 0.0, 1.0));
            Rgb c = Mix(stripes[i0], stripes[i1], pos < 0 ? 0 : f);
            // A soft sheen along the middle of each stripe.
            const double sheen = 0.12 * std::pow(std::sin((pos - std::floor(pos)) * M_PI), 4);
            c = Lighten(c, sheen);
            // Opacity: feathered edges (the top edge only where it is on the
            // picture) and both ends faded along the band.
            double alpha = 0.80;
            alpha *= Smoothstep(a + 2, a - 3, yc);
            if (b > 1)
                alpha *= Smoothstep(b - 2, b + 3, yc);
            alpha *= Smoothstep(length, length - kEndFade, along[x]);
            alpha *= Smoothstep(0, kEndFade, along[x]);
            const int ai = int(std::lround(alpha * 255));
            if (ai <= 0)
                continue;
            auto ch = [ai](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * ai)); };
            row[x] = (uint32_t(ai) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
    }
    cairo_surface_mark_dirty(s.get());
    return out.WriteJpegWithMask("Game/Rain.jpg", "Game/Rain.gif", s.get(), 92);
}

}  // namespace

ASSETGEN_REGISTER(scene_rainbow_arc, WriteRainbowArc, ClipRange(kClipRain));
