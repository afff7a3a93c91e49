// Lightning: the vertical bolt that destroys a column (light.jpg, 5 frames of
// 45 x 460, from the cloud down through the field) and the horizontal bolt
// across the sky while the land takes the bottom row (lightGor.jpg, 4 frames).
// Both carry grey masks; the glow fades to transparent.

#include "AssetRegistry.h"
#include "AssetWriter.h"
#include "Paint.h"

#include <cmath>
#include <vector>

namespace {

struct Pt {
    double x, y;
};

// A jagged path from a to b: midpoint displacement, `depth` levels deep.
void Jagged(std::vector<Pt>& pts, Pt a, Pt b, double spread, int depth, Rng& rng)
{
    if (depth == 0) {
        pts.push_back(b);
        return;
    }
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double off = rng.Uniform(-spread, spread);
    const Pt m{(a.x + b.x) / 2 - dy / len * off, (a.y + b.y) / 2 + dx / len * off};
    Jagged(pts, a, m, spread * 0.55, depth - 1, rng);
    Jagged(pts, m, b, spread * 0.55, depth - 1, rng);
}

void StrokeBolt(cairo_t* cr, const std::vector<Pt>& pts, double width, double brightness)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const struct {
        double w, a;
        uint32_t c;
    } passes[] = {{width * 7, 0.2, 0x8F7BFF},
                  {width * 4, 0.4, 0xA99BFF},
                  {width * 2, 0.85, 0xFFF3B8},
                  {width, 1.0, 0xFFFFFF}};
    for (const auto& p : passes) {
        cairo_move_to(cr, pts[0].x, pts[0].y);
        for (size_t i = 1; i < pts.size(); ++i)
            cairo_line_to(cr, pts[i].x, pts[i].y);
        SetColour(cr, Hex(p.c), p.a * brightness);
        cairo_set_line_width(cr, p.w);
        cairo_stroke(cr);
    }
}

// Ends the drawing made since cairo_push_group, faded out along the line from
// (x0, y0) to (x1, y1): over the first `startEdge` and the last `endEdge`
// fraction of it (0 = no fade at that end).
void FadeEnds(cairo_t* cr, double x0, double y0, double x1, double y1, double startEdge, double endEdge)
{
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* fade = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, startEdge > 0 ? 0 : 1);
    cairo_pattern_add_color_stop_rgba(fade, startEdge, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1 - endEdge, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, endEdge > 0 ? 0 : 1);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
}

bool WriteVertical(AssetWriter& out)
{
    const int w = 45, h = 460;
    SurfacePtr s = MakeStrip(w, h, 5, [](cairo_t* cr, int frame) {
        static const double brightness[5] = {0.55, 1.0, 0.85, 1.0, 0.5};
        Rng rng(131 + frame * 17);
        cairo_push_group(cr);
        // A faint glow down the whole column.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        AddStop(g, 0, Hex(0xD8D0FF), 0);
        AddStop(g, 0.5, Hex(0xD8D0FF), 0.25 * brightness[frame]);
        AddStop(g, 1, Hex(0xD8D0FF), 0);
        cairo_set_source(cr, g);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        std::vector<Pt> main{{w / 2.0 + rng.Uniform(-4, 4), 0}};
        Jagged(main, main[0], {w / 2.0 + rng.Uniform(-6, 6), double(h)}, 14, 6, rng);
        StrokeBolt(cr, main, 2.4, brightness[frame]);
        // Small forks.
        for (int f = 0; f < 3; ++f) {
            const Pt& from = main[size_t(rng.Int(8, int(main.size()) - 10))];
            std::vector<Pt> fork{from};
            Jagged(fork, from, {from.x + rng.Uniform(-18, 18), from.y + rng.Uniform(40, 80)}, 8, 3, rng);
            StrokeBolt(cr, fork, 1.2, brightness[frame] * 0.8);
        }
        // The top fades into the cloud; the foot stays bright where it strikes.
        FadeEnds(cr, 0, 0, 0, h, 0.04, 0);
    });
    return out.WriteJpegWithMask("Game/light.jpg", "Game/light.gif", s.get());
}

bool WriteHorizontal(AssetWriter& out)
{
    const int w = 360, h = 64;
    SurfacePtr s = MakeStrip(w, h, 4, [](cairo_t* cr, int frame) {
        static const double brightness[4] = {0.45, 0.75, 1.0, 0.6};
        Rng rng(132 + frame * 29);
        cairo_push_group(cr);
        std::vector<Pt> main{{0, h / 2.0 + rng.Uniform(-6, 6)}};
        Jagged(main, main[0], {double(w), h / 2.0 + rng.Uniform(-6, 6)}, 16, 6, rng);
        StrokeBolt(cr, main, 2.2 + frame * 0.3, brightness[frame]);
        for (int f = 0; f < 2 + frame; ++f) {
            const Pt& from = main[size_t(rng.Int(4, int(main.size()) - 5))];
            std::vector<Pt> fork{from};
            Jagged(fork, from, {from.x + rng.Uniform(20, 50), from.y + rng.Uniform(-22, 22)}, 6, 3, rng);
            StrokeBolt(cr, fork, 1.1, brightness[frame] * 0.8);
        }
        FadeEnds(cr, 0, 0, w, 0, 0.1, 0.1);
    });
    return out.WriteJpegWithMask("Game/lightGor.jpg", "Game/lightGor.gif", s.get());
}

bool WriteLightning(AssetWriter& out)
{
    return WriteVertical(out) && WriteHorizontal(out);
}

}  // namespace

ASSETGEN_REGISTER(scene_lightning, WriteLightning, ClipRange(kClipLightVertical, kClipLightHorizontal));
