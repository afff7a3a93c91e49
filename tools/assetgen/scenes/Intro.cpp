// The loading screen: its background (a dawn meadow with a leaf from which
// the first drop forms), the falling drop with its splash (24 frames), the
// line of text over the meadow and the small title text, plus the maker's
// full-screen picture.

#include "ArtLanguage.h"
#include "AssetRegistry.h"
#include "AssetWriter.h"
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace {

// The drop clip stands at (195, 207); its frames are 80 x 70 and the drop
// hangs from the frame's top middle, under the leaf tip at (235, 207).
constexpr int kDropW = 80;
constexpr int kDropH = 70;
constexpr double kLeafTipX = 235;
constexpr double kLeafTipY = 207;
constexpr double kGroundY = 56;  // splash line inside a frame (window y 556 at the end of the fall)
constexpr double kEdge = 16;     // what floats in the sky keeps this far from the edges

const Rgb kWater = Hex(0x7EC3F2);

void Teardrop(cairo_t* cr, double x, double top, double bottom, double r)
{
    // Pointed top at (x, top), round body of radius r resting at `bottom`.
    const double cy = bottom - r;
    cairo_move_to(cr, x, top);
    cairo_curve_to(cr, x + r * 0.25, cy - r * 0.9, x + r, cy - r * 0.6, x + r, cy);
    cairo_arc(cr, x, cy, r, 0, M_PI);
    cairo_curve_to(cr, x - r, cy - r * 0.6, x - r * 0.25, cy - r * 0.9, x, top);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.35, cy - r * 0.3, r * 0.1, x, cy, r * 1.5);
    AddStop(g, 0, Hex(0xE6F6FF));
    AddStop(g, 0.6, kWater);
    AddStop(g, 1, Hex(0x4D95D6));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Hex(0xFFFFFF), 0.9);
    cairo_save(cr);
    cairo_translate(cr, x - r * 0.38, cy - r * 0.25);
    cairo_scale(cr, std::max(0.5, r * 0.18), std::max(0.8, r * 0.32));
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
}

void Ellipse(cairo_t* cr, double x, double y, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void DropFrame(cairo_t* cr, int f)
{
    const double x = kDropW / 2.0;
    if (f <= 10) {
        // Forming: a bead that swells and stretches its neck under the leaf.
        const double t = f / 10.0;
        const double r = 3 + 7 * t;
        const double bottom = 8 + r * 2 + t * t * 14;
        Teardrop(cr, x, 0, bottom, r);
        return;
    }
    if (f <= 16) {
        // Falling shapes: 11 normal, 12 stretched, 13 round, 14 squashed,
        // 15 long, 16 slightly wobbled.
        static const double sx[6] = {1.0, 0.9, 1.05, 1.2, 0.85, 1.1};
        static const double sy[6] = {1.0, 1.15, 0.95, 0.8, 1.25, 0.92};
        const int k = f - 11;
        cairo_save(cr);
        cairo_translate(cr, x, kGroundY - 2);
        cairo_scale(cr, sx[k], sy[k]);
        Teardrop(cr, 0, -34, 0, 10);
        cairo_restore(cr);
        return;
    }
    // Splash: 17 flattened drop, 18-20 a crown with flying droplets, 21-23 ripples fading.
    const int k = f - 17;
    const double fade = k < 4 ? 1.0 : 1.0 - (k - 3) * 0.28;
    SetColour(cr, kWater, 0.55 * fade);
    Ellipse(cr, x, kGroundY + 2, 10 + k * 4.5, 2.5 + k * 0.6);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    if (k == 0) {
        SetColour(cr, kWater);
        Ellipse(cr, x, kGroundY - 3, 13, 5);
        cairo_fill(cr);
        return;
    }
    if (k <= 4) {
        // Crown.
        const double h = k <= 2 ? 8 + k * 7 : 22 - (k - 2) * 7;
        for (int i = 0; i < 6; ++i) {
            const double a = M_PI * (0.1 + 0.8 * i / 5.0);
            const double px = x - std::cos(a) * (8 + k * 3);
            SetColour(cr, Hex(0x5FA8E6), 0.9 * fade);
            cairo_set_line_width(cr, 3.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_move_to(cr, px * 0.6 + x * 0.4, kGroundY);
            cairo_line_to(cr, px, kGroundY - h * (0.7 + 0.3 * std::sin(a)));
            cairo_stroke(cr);
            // Droplets thrown up and out.
            const double dx = -std::cos(a) * (12 + k * 6), dy = -(8 + k * 9) + k * k * 2.2;
            SetColour(cr, Hex(0x9FD3FA), fade);
            cairo_arc(cr, x + dx, kGroundY - h + dy * 0.6, 2.6, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
}

bool WriteIntroDrop(AssetWriter& out)
{
    SurfacePtr s = MakeStrip(kDropW, kDropH, 24, DropFrame);
    return out.WriteJpegWithMask("Interface/Intro/IntroDrop.jpg", "Interface/Intro/IntroDrop.gif", s.get());
}

bool WriteIntroBackground(AssetWriter& out)
{
    SurfacePtr s = NewSurface(800, 600);
    CairoPtr crp = NewContext(s.get());
    cairo_t* cr = crp.get();
    Rng rng(1);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 600);
    AddStop(sky, 0, Hex(0x9FB8EC));
    AddStop(sky, 0.45, Hex(0xF1C6DC));
    AddStop(sky, 0.75, Hex(0xFFE3C2));
    AddStop(sky, 1, Hex(0xFFEFD6));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    Glow(cr, 560, 430, 260, Hex(0xFFF1B8), 0.6);
    // Soft clouds, each whole inside the picture (a cloud of width w and
    // height h reaches w / 2 to either side, 0.6 h above its centre).
    for (int i = 0; i < 6; ++i) {
        const double w = rng.Uniform(120, 220), h = rng.Uniform(40, 70);
        const double x = rng.Uniform(std::max(300.0, w / 2 + kEdge), 800 - w / 2 - kEdge);
        const double y = rng.Uniform(std::max(60.0, 0.6 * h + kEdge), 330);
        CloudPath(cr, x, y, w, h, uint32_t(rng.Next()));
        SetColour(cr, Hex(0xFFFFFF), 0.55);
        cairo_fill(cr);
    }
    // A rainbow far away, whole between the leaf and the right edge and above
    // the line of text; its feet fade into the haze.
    cairo_push_group(cr);
    cairo_set_line_width(cr, 7);
    for (int i = 0; i < 7; ++i) {
        SetColour(cr, RainbowColour(i), 0.35);
        cairo_arc(cr, 560, 430, 200 - i * 7, M_PI * 1.05, M_PI * 1.95);
        cairo_stroke(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 300, 0, 410);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
    // Meadow.
    cairo_move_to(cr, 0, 600);
    for (int x = 0; x <= 800; x += 10)
        cairo_line_to(cr, x, 552 + 8 * std::sin(x * 0.012) + 3 * std::sin(x * 0.05));
    cairo_line_to(cr, 800, 600);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 540, 0, 600);
    AddStop(g, 0, Hex(0xA8DC96));
    AddStop(g, 1, Hex(0x79BD72));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A branch from the left edge with a big leaf whose tip holds the drop.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -10, 150);
    cairo_curve_to(cr, 60, 150, 120, 170, 180, 178);
    SetColour(cr, Hex(0x9A7257));
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_move_to(cr, 160, 176);
    cairo_curve_to(cr, 185, 160, 225, 170, kLeafTipX, kLeafTipY);
    cairo_curve_to(cr, 215, 205, 175, 200, 160, 176);
    cairo_close_path(cr);
    cairo_pattern_t* leaf = cairo_pattern_create_linear(160, 170, kLeafTipX, kLeafTipY);
    AddStop(leaf, 0, Hex(0x5FAE6A));
    AddStop(leaf, 1, Hex(0xA6DC92));
    cairo_set_source(cr, leaf);
    cairo_fill(cr);
    cairo_pattern_destroy(leaf);
    for (int i = 0; i < 5; ++i) {
        const double x = 20 + i * 32, y = 150 + i * 5;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 8, y - 22, x + 22, y - 26, x + 30, y - 24);
        cairo_curve_to(cr, x + 24, y - 8, x + 12, y - 2, x, y);
        SetColour(cr, i % 2 ? Hex(0x7CC77E) : Hex(0x5FAE6A));
        cairo_fill(cr);
    }
    return out.WriteJpeg("Interface/Intro/introBG.jpg", s.get(), 90);
}

bool WriteIntroTexts(AssetWriter& out)
{
    SurfacePtr line = NewSurface(800, 90);
    {
        CairoPtr crp = NewContext(line.get());
        cairo_t* cr = crp.get();
        // A soft white haze behind the words, kept inside the picture.
        cairo_save(cr);
        cairo_translate(cr, 400, 45);
        cairo_scale(cr, 1, 0.13);
        Glow(cr, 0, 0, 330, Hex(0xFFFFFF), 0.5);
        cairo_restore(cr);
        // Within the haze, clear of the outline's reach at both ends.
        DrawOutlinedText(cr, FitWords(cr, N_("A gentle game of rain and rainbows"), 26, 760, true), 400, 52,
                         TextAlign::Centre, Hex(0x5A64B8), Hex(0xFFFFFF), 4);
    }
    bool ok = out.WriteJpegWithMask("Interface/Intro/TextOrvane.jpg", "Interface/Intro/TextOrvane.gif",
                                    line.get());

    SurfacePtr title = NewSurface(156, 60);
    {
        CairoPtr crp = NewContext(title.get());
        cairo_t* cr = crp.get();
        // The picture's width less the outline on both sides.
        DrawOutlinedText(cr, FitWords(cr, N_("Welcome to"), 14, 148, true), 78, 24, TextAlign::Centre,
                         Hex(0x6A5AB0), Hex(0xFFFFFF), 3);
        DrawOutlinedText(cr, FitWords(cr, N_("the rainy meadow"), 14, 148, true), 78, 46, TextAlign::Centre,
                         Hex(0x6A5AB0), Hex(0xFFFFFF), 3);
    }
    ok = out.WriteJpegWithMask("Interface/Intro/IntroTextFull.jpg", "Interface/Intro/IntroTextFull.gif",
                               title.get()) &&
         ok;

    // The maker's full-screen picture: a calm sky with a large drop.
    SurfacePtr maker = NewSurface(800, 600);
    {
        CairoPtr crp = NewContext(maker.get());
        cairo_t* cr = crp.get();
        cairo_pattern_t* g = cairo_pattern_create_radial(400, 300, 20, 400, 300, 520);
        AddStop(g, 0, Hex(0xFFFFFF));
        AddStop(g, 1, Hex(0xC6DDF5));
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_save(cr);
        cairo_translate(cr, 400, 260);
        cairo_scale(cr, 6, 6);
        Teardrop(cr, 0, -22, 12, 10);
        cairo_restore(cr);
        SelectFont(cr, 30, true);
        DrawOutlinedText(cr, "Raintree Arcus", 400, 430, TextAlign::Centre, Hex(0x5A64B8), Hex(0xFFFFFF), 4);
    }
    ok = out.WriteJpeg("Interface/Intro/vantorlogo_intro.jpg", maker.get(), 90) && ok;
    return ok;
}

}  // namespace

ASSETGEN_REGISTER(scene_intro_background, WriteIntroBackground, ClipRange(kClipIntroBackground));
ASSETGEN_REGISTER(scene_intro_drop, WriteIntroDrop, ClipRange(kClipIntroDrop));
ASSETGEN_REGISTER_WORDS(scene_intro_texts, WriteIntroTexts, ClipRange(kClipIntroTitle),
                        ClipRange(kClipIntroText), ClipRange(kClipIntroTextFull));
