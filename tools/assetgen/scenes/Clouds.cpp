// The rain cloud over the field (clips 147-152): Cloud1 is big and heavy with
// rain; each following picture is smaller and lighter, Cloud6 a small white
// puff. Each picture is centred over the field (x 37..532), so its centre,
// where new drops are born, stays at about the same height.

#include "AssetRegistry.h"
#include "AssetWriter.h"
#include "Paint.h"
#include "content/ClipTable.h"

#include <cmath>
#include <string>

namespace {

constexpr double kFieldCentreX = 285;  // middle of the field columns

struct CloudSize {
    int w, h;      // picture size
    double scale;  // size of the cloud inside the picture, 0..1
    double heavy;  // 1 = dark rain cloud, 0 = white puff
};

const CloudSize kClouds[6] = {
    {258, 200, 1.00, 1.0}, {244, 172, 0.92, 0.8}, {242, 132, 0.80, 0.6},
    {242, 92, 0.66, 0.4},  {242, 84, 0.54, 0.2},  {242, 68, 0.42, 0.0},
};

SurfacePtr DrawCloud(const CloudSize& c, int index)
{
    SurfacePtr s = NewSurface(c.w, c.h);
    CairoPtr crp = NewContext(s.get());
    cairo_t* cr = crp.get();
    Rng rng(4242 + index);
    const Rgb light = Mix(Hex(0xFFFFFF), Hex(0xDCE2F4), c.heavy * 0.6);
    const Rgb shade = Mix(Hex(0xD9E1F2), Hex(0x8E96C0), c.heavy);
    const double cw = (c.w - 16) * c.scale, ch = (c.h - 12) * std::min(1.0, c.scale + 0.15);
    const double cx = c.w / 2.0, cy = c.h / 2.0 + ch * 0.06;

    // Rain streaks under the heavier clouds, behind the body.
    if (c.heavy > 0.3) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        const int streaks = int(14 * c.heavy);
        for (int i = 0; i < streaks; ++i) {
            const double x = cx + rng.Uniform(-cw * 0.35, cw * 0.35);
            const double y0 = cy + ch * 0.3, len = rng.Uniform(0.15, 0.3) * c.h;
            cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y0 + len);
            AddStop(g, 0, Hex(0x9DB4E8), 0.55 * c.heavy);
            AddStop(g, 1, Hex(0x9DB4E8), 0);
            cairo_set_source(cr, g);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, x, y0);
            cairo_line_to(cr, x - len * 0.12, std::min(double(c.h) - 1, y0 + len));
            cairo_stroke(cr);
            cairo_pattern_destroy(g);
        }
    }
    // The body: one outline of puffs along an arch (biggest in the middle) on a
    // flat base, lit from above and shaded underneath.
    struct P {
        double x, y, r;
    };
    P puffs[10];
    int n = 0;
    for (int i = 0; i < 3; ++i)
        puffs[n++] = {cx + (i - 1) * cw * 0.2 + rng.Uniform(-4, 4), cy - ch * 0.12 - (i == 1 ? ch * 0.06 : 0),
                      ch * (i == 1 ? 0.3 : 0.22)};
    for (int i = 0; i < 7; ++i) {
        const double t = (i + 0.5) / 7;
        const double arch = std::sin(t * M_PI);
        puffs[n++] = {cx + (t - 0.5) * cw * 0.8, cy + ch * 0.12 - arch * ch * 0.22,
                      ch * (0.2 + 0.2 * arch) * rng.Uniform(0.9, 1.1)};
    }
    for (int i = 0; i < n; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, puffs[i].x, puffs[i].y, puffs[i].r, 0, 2 * M_PI);
    }
    RoundedRect(cr, cx - cw * 0.44, cy - ch * 0.05, cw * 0.88, ch * 0.38, ch * 0.19);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, cy - ch * 0.5, 0, cy + ch * 0.45);
    AddStop(body, 0, light);
    AddStop(body, 0.55, Mix(light, shade, 0.35));
    AddStop(body, 1, shade);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // Puffs in front of the body, each with its own top light and a shaded
    // underside, so the lumps read.
    for (int i = 0; i < n; ++i) {
        const P& p = puffs[i];
        cairo_pattern_t* g = cairo_pattern_create_linear(0, p.y - p.r, 0, p.y + p.r);
        AddStop(g, 0, light);
        AddStop(g, 0.6, Mix(light, shade, 0.3));
        AddStop(g, 1, Mix(light, shade, 0.75));
        cairo_set_source(cr, g);
        cairo_arc(cr, p.x, p.y, p.r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // Each puff is lit on its upper left.
    for (int i = 0; i < n; ++i)
        Glow(cr, puffs[i].x - puffs[i].r * 0.25, puffs[i].y - puffs[i].r * 0.35, puffs[i].r * 0.8, light,
             0.55);
    cairo_surface_flush(s.get());
    Blur(s.get(), 2);
    // Crisp highlights on the upper puffs after the blur.
    CairoPtr hl = NewContext(s.get());
    Glow(hl.get(), cx - cw * 0.08, cy - ch * 0.28, ch * 0.28, Hex(0xFFFFFF), 0.45);
    return s;
}

bool WriteClouds(AssetWriter& out)
{
    bool ok = true;
    for (int i = 0; i < 6; ++i) {
        SurfacePtr s = DrawCloud(kClouds[i], i);
        ok = out.WriteTga("Game/Cloud" + std::to_string(i + 1) + ".tga", s.get()) && ok;
    }
    return ok;
}

}  // namespace

ASSETGEN_REGISTER(scene_clouds, WriteClouds, ClipRange(kClipCloudFirst, kClipCloudLast));
