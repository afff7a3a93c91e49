// The level map (clips 116-122): a landscape with a winding path through the
// 51 station centres, and the station pictures: suns for finished levels, a
// glowing animated sun for the current one, and rain clouds that grow heavier
// further along the path.

#include "AssetRegistry.h"
#include "AssetWriter.h"
#include "Paint.h"

#include <cmath>

namespace {

const double kStations[51][2] = {
    {297, 494}, {255, 505}, {201, 487}, {228, 440}, {298, 448}, {351, 437}, {407, 412}, {457, 387}, {403, 355},
    {353, 371}, {288, 381}, {233, 390}, {228, 345}, {280, 325}, {350, 315}, {394, 314}, {474, 341}, {514, 371},
    {564, 341}, {600, 350}, {655, 350}, {704, 316}, {659, 318}, {619, 289}, {554, 297}, {484, 302}, {424, 282},
    {383, 270}, {340, 269}, {291, 273}, {253, 263}, {205, 275}, {194, 331}, {142, 309}, {157, 244}, {27, 274},
    {93, 269},  {113, 204}, {167, 194}, {217, 199}, {276, 216}, {324, 215}, {393, 236}, {452, 247}, {397, 203},
    {357, 158}, {302, 153}, {275, 170}, {224, 155}, {244, 124}, {209, 64}};

void PathThroughStations(cairo_t* cr)
{
    // Catmull-Rom through the centres, as Bezier segments.
    cairo_move_to(cr, kStations[0][0], kStations[0][1]);
    for (int i = 0; i < 50; ++i) {
        const int i0 = i > 0 ? i - 1 : i, i3 = i + 2 < 51 ? i + 2 : i + 1;
        const double* p0 = kStations[i0];
        const double* p1 = kStations[i];
        const double* p2 = kStations[i + 1];
        const double* p3 = kStations[i3];
        cairo_curve_to(cr, p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6, p2[0] - (p3[0] - p1[0]) / 6,
                       p2[1] - (p3[1] - p1[1]) / 6, p2[0], p2[1]);
    }
}

bool WriteMapBackground(AssetWriter& out)
{
    SurfacePtr s = NewSurface(800, 600);
    CairoPtr crp = NewContext(s.get());
    cairo_t* cr = crp.get();
    Rng rng(116);
    // Sky fading into meadow; the path climbs from the meadow to the mountain top.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 600);
    AddStop(sky, 0, Hex(0x9CC8F0));
    AddStop(sky, 0.25, Hex(0xCFE6F7));
    AddStop(sky, 0.3, Hex(0xB5DBB0));
    AddStop(sky, 1, Hex(0x8CCB82));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // A big soft mountain behind the upper stations, snow on its top.
    cairo_move_to(cr, -20, 330);
    cairo_curve_to(cr, 80, 200, 160, 40, 215, 30);
    cairo_curve_to(cr, 280, 40, 420, 150, 560, 200);
    cairo_curve_to(cr, 680, 240, 760, 240, 820, 250);
    cairo_line_to(cr, 820, 600);
    cairo_line_to(cr, -20, 600);
    cairo_close_path(cr);
    cairo_pattern_t* hill = cairo_pattern_create_linear(0, 30, 0, 400);
    AddStop(hill, 0, Hex(0xC9D8E8));
    AddStop(hill, 0.3, Hex(0xA9D3A0));
    AddStop(hill, 1, Hex(0x93CC87));
    cairo_set_source(cr, hill);
    cairo_fill(cr);
    cairo_pattern_destroy(hill);
    Glow(cr, 215, 45, 60, Hex(0xFFFFFF), 0.8);
    // Soft meadow patches and little trees.
    for (int i = 0; i < 50; ++i) {
        const double x = rng.Uniform(0, 800), y = rng.Uniform(230, 600);
        SetColour(cr, rng.Uniform(0, 1) < 0.5 ? Hex(0xA8DC96) : Hex(0x7DBE74), 0.35);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rng.Uniform(30, 70), rng.Uniform(8, 16));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    // A lake at the lower right.
    cairo_save(cr);
    cairo_translate(cr, 640, 460);
    cairo_scale(cr, 120, 45);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* lake = cairo_pattern_create_linear(0, 415, 0, 505);
    AddStop(lake, 0, Hex(0xA8DDF5));
    AddStop(lake, 1, Hex(0x5FB0DF));
    cairo_set_source(cr, lake);
    cairo_fill(cr);
    cairo_pattern_destroy(lake);
    for (int i = 0; i < 30; ++i) {
        const double x = rng.Uniform(120, 780), y = rng.Uniform(180, 590);
        bool nearPath = false;
        for (const auto& st : kStations)
            if (std::hypot(st[0] - x, st[1] - y) < 40) nearPath = true;
        if (nearPath || (std::hypot((x - 640) / 130, (y - 460) / 55) < 1)) continue;
        SetColour(cr, Hex(0x9A7A5E));
        cairo_rectangle(cr, x - 2, y - 6, 4, 12);
        cairo_fill(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(x - 4, y - 16, 2, x, y - 12, 13);
        AddStop(g, 0, Hex(0xB8E6A0));
        AddStop(g, 1, Hex(0x4F9A60));
        cairo_set_source(cr, g);
        cairo_arc(cr, x, y - 12, 11, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // The winding path: a soft sandy ribbon with a dotted middle.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    PathThroughStations(cr);
    SetColour(cr, Hex(0x8E7A5E), 0.35);
    cairo_set_line_width(cr, 16);
    cairo_stroke_preserve(cr);
    SetColour(cr, Hex(0xF3E2BE));
    cairo_set_line_width(cr, 11);
    cairo_stroke_preserve(cr);
    const double dash[] = {2, 9};
    cairo_set_dash(cr, dash, 2, 0);
    SetColour(cr, Hex(0xFFFFFF), 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // A soft pad under every station.
    for (const auto& st : kStations) Glow(cr, st[0], st[1], 22, Hex(0xFFFBEA), 0.55);
    // Title and a short line of text.
    SelectFont(cr, 34, true);
    DrawOutlinedText(cr, "Rainbow Trail", 600, 70, TextAlign::Centre, Hex(0x5A64B8), Hex(0xFFFFFF), 4);
    SelectFont(cr, 16, false);
    DrawOutlinedText(cr, "Each sun is a level you have cleared.", 600, 102, TextAlign::Centre, Hex(0x4A5490),
                     Hex(0xFFFFFF), 3);
    DrawOutlinedText(cr, "Chase the rain clouds to the mountain top!", 600, 124, TextAlign::Centre, Hex(0x4A5490),
                     Hex(0xFFFFFF), 3);
    return out.WriteJpeg("Interface/Map/map_bg.jpg", s.get(), 90);
}

void Sun(cairo_t* cr, double cx, double cy, double r, double rays, double glow, double turn)
{
    Glow(cr, cx, cy, r * 2.2, Hex(0xFFE9A0), 0.55 * glow);
    SetColour(cr, Hex(0xFFC94A), 0.9);
    for (int i = 0; i < 10; ++i) {
        const double a = turn + i * 2 * M_PI / 10;
        cairo_move_to(cr, cx + std::cos(a - 0.14) * r * 1.05, cy + std::sin(a - 0.14) * r * 1.05);
        cairo_line_to(cr, cx + std::cos(a) * r * (1.05 + rays), cy + std::sin(a) * r * (1.05 + rays));
        cairo_line_to(cr, cx + std::cos(a + 0.14) * r * 1.05, cy + std::sin(a + 0.14) * r * 1.05);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    AddStop(g, 0, Hex(0xFFFBD8));
    AddStop(g, 1, Hex(0xFFC23A));
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A friendly face.
    SetColour(cr, Hex(0xB0701E), 0.8);
    cairo_arc(cr, cx - r * 0.3, cy - r * 0.1, r * 0.09, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx + r * 0.3, cy - r * 0.1, r * 0.09, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_line_width(cr, r * 0.08);
    cairo_arc(cr, cx, cy + r * 0.05, r * 0.35, M_PI * 0.2, M_PI * 0.8);
    cairo_stroke(cr);
}

// A rain cloud; heaviness 0..3 darkens it and adds rain (and, at 3, a bolt).
void RainCloud(cairo_t* cr, double w, double h, int heaviness, int frame)
{
    const double cx = w / 2, cy = h * 0.38;
    const Rgb light = Mix(Hex(0xFFFFFF), Hex(0xB8BDD8), heaviness / 3.0);
    const Rgb shade = Mix(Hex(0xC8D2EA), Hex(0x6E7598), heaviness / 3.0);
    // Rain streaks, shifted per frame so the rain falls.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const int streaks = 3 + heaviness * 2;
    for (int i = 0; i < streaks; ++i) {
        const double x = cx - w * 0.3 + (i + 0.5) * w * 0.6 / streaks;
        const double y = cy + h * 0.2 + std::fmod(i * 5.0 + frame * 6.0, h * 0.25);
        SetColour(cr, Hex(0x6FA8E8), 0.85);
        cairo_set_line_width(cr, 1.8);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 2, y + h * 0.16);
        cairo_stroke(cr);
    }
    if (heaviness >= 3 && frame % 2 == 1) {
        cairo_move_to(cr, cx + 2, cy + h * 0.15);
        cairo_line_to(cr, cx - 5, cy + h * 0.38);
        cairo_line_to(cr, cx + 1, cy + h * 0.38);
        cairo_line_to(cr, cx - 4, cy + h * 0.6);
        SetColour(cr, Hex(0xFFF3A0));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    CloudPath(cr, cx, cy, w * 0.95, h * 0.62, 12 + heaviness);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - h * 0.3, 0, cy + h * 0.3);
    AddStop(g, 0, light);
    AddStop(g, 1, shade);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Glow(cr, cx - w * 0.1, cy - h * 0.15, w * 0.22, Hex(0xFFFFFF), 0.4);
}

bool WriteStations(AssetWriter& out)
{
    bool ok = true;
    SurfacePtr sun = MakeStrip(40, 40, 2, [](cairo_t* cr, int frame) {
        Sun(cr, 20, 20, 11, 0.45 + 0.12 * frame, 0.8 + 0.4 * frame, frame * 0.15);
    });
    ok = out.WriteTga("Interface/Map/sun.tga", sun.get()) && ok;
    SurfacePtr active = MakeStrip(56, 56, 7, [](cairo_t* cr, int frame) {
        Glow(cr, 28, 28, 27, Hex(0xFFFFFF), 0.35 + 0.08 * frame);
        Sun(cr, 28, 28, 13 + frame * 0.5, 0.5 + 0.05 * frame, 1.0 + 0.1 * frame, frame * 0.09);
    });
    ok = out.WriteJpegWithMask("Interface/Map/sunActive.jpg", "Interface/Map/sunActive.gif", active.get()) && ok;
    SurfacePtr rain1 = MakeStrip(44, 38, 2, [](cairo_t* cr, int frame) { RainCloud(cr, 44, 38, 0, frame); });
    ok = out.WriteTga("Interface/Map/rain1.tga", rain1.get()) && ok;
    SurfacePtr rain2 = MakeStrip(44, 38, 2, [](cairo_t* cr, int frame) { RainCloud(cr, 44, 38, 1, frame); });
    ok = out.WriteJpegWithMask("Interface/Map/rain2.jpg", "Interface/Map/rain2.gif", rain2.get()) && ok;
    SurfacePtr rain3 = MakeStrip(46, 40, 2, [](cairo_t* cr, int frame) { RainCloud(cr, 46, 40, 2, frame); });
    ok = out.WriteJpegWithMask("Interface/Map/rain3.jpg", "Interface/Map/rain3.gif", rain3.get()) && ok;
    SurfacePtr rain4 = MakeStrip(60, 52, 4, [](cairo_t* cr, int frame) { RainCloud(cr, 60, 52, 3, frame); });
    ok = out.WriteJpegWithMask("Interface/Map/rain4.jpg", "Interface/Map/rain4.gif", rain4.get()) && ok;
    return ok;
}

}  // namespace

ASSETGEN_REGISTER(scene_map_background, "116", WriteMapBackground);
ASSETGEN_REGISTER(scene_map_stations, "117-122", WriteStations);
