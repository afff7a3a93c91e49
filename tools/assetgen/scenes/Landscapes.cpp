// The level landscapes b1..b52: 800 x 600 pastel skies over rolling hills.
// b1..b6 are six distinct moods (dawn, spring meadow, lake, autumn, evening,
// night turning to morning); the later pictures blend two neighbouring moods
// with their own hills, so every level looks a little different.

#include "AssetRegistry.h"
#include "AssetWriter.h"
#include "Paint.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Paints each landscape from back to front on a single surface and writes it as a JPEG. A Mood
// carries the colours, sky settings and object counts; WriteLandscape takes one as it is or blends
// two, and DrawLandscape hands it to the painters in turn. What is painted later covers what came
// before, so the order of the calls is the depth of the scene. The painters that scatter things
// share one random generator by reference, so adding, removing or moving a single draw changes all
// random shapes that follow it in that picture.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Sizes the colour and shape tables, while DrawLandscape addresses the layers 0 to 3 directly, so
// a change here needs changes there too.
constexpr int kHills = 4;

// Zero means absent for the counts, stars, dawnGlow and the flags, so a theme sets only the
// features it has.
struct Mood {
    Rgb skyTop, skyMid, skyLow;  // sky gradient, top to horizon
    Rgb sun;                     // sun (or moon) colour
    double sunX, sunY, sunR;     // sun position and radius
    double glow;                 // strength of the sun's halo
    double skyDepth;             // height of the sky gradient, pixels (0 = 460)
    double dawnGlow;             // warm light along the horizon, 0..1
    bool moon;
    double stars;  // 0..1
    Rgb cloud;
    double cloudAlpha;
    int clouds;
    Rgb hill[kHills];  // far to near
    Rgb haze;          // atmosphere mixed into far hills
    bool lake;
    Rgb water;
    Rgb crown[2];  // tree crowns
    int trees;
    Rgb flower[3];
    int flowers;
    int leaves;       // falling leaves (autumn)
    int birds;        // small birds in the sky
    int butterflies;  // butterflies over the meadow
    int fireflies;    // glowing specks (night)
    bool boat;        // a little sailboat on the lake
    Rgb rim;          // light on the hill tops
};

// Gives the unblended mood for a theme. Themes 0 to 4 have their own case and any other number
// gets the night mood. The struct starts zeroed, so a field that a case leaves out switches that
// feature off: dawn, for example, sets no lake, leaves or fireflies.
Mood MoodFor(int theme)
{
    Mood m{};
    switch (theme) {
    case 0:  // dawn
        m.skyTop = Hex(0x8E9BD8);
        m.skyMid = Hex(0xE7B3CF);
        m.skyLow = Hex(0xFFD9B0);
        m.sun = Hex(0xFFE7A8);
        m.sunX = 170;
        m.sunY = 372;
        m.sunR = 34;
        m.glow = 0.9;
        m.cloud = Hex(0xFFC9D6);
        m.cloudAlpha = 0.75;
        m.clouds = 5;
        m.hill[0] = Hex(0xB59BC9);
        m.hill[1] = Hex(0x9FA8CF);
        m.hill[2] = Hex(0x86B3A6);
        m.hill[3] = Hex(0x7FB88D);
        m.haze = Hex(0xF1C6D3);
        m.crown[0] = Hex(0x6FA98A);
        m.crown[1] = Hex(0x8DBF95);
        m.trees = 5;
        m.flower[0] = Hex(0xFFE0F0);
        m.flower[1] = Hex(0xFFF2B8);
        m.flower[2] = Hex(0xE3D2FF);
        m.flowers = 90;
        m.rim = Hex(0xFFE2C0);
        m.birds = 4;
        break;
    case 1:  // spring meadow
        m.skyTop = Hex(0x6FB7F0);
        m.skyMid = Hex(0xA9D8F7);
        m.skyLow = Hex(0xE6F6FF);
        m.sun = Hex(0xFFF6C8);
        m.sunX = 520;
        m.sunY = 90;
        m.sunR = 30;
        m.glow = 0.7;
        m.cloud = Hex(0xFFFFFF);
        m.cloudAlpha = 0.9;
        m.clouds = 7;
        m.hill[0] = Hex(0x9CCFB9);
        m.hill[1] = Hex(0x8FD08A);
        m.hill[2] = Hex(0x76C26B);
        m.hill[3] = Hex(0x64B85E);
        m.haze = Hex(0xD6EEFA);
        m.crown[0] = Hex(0x4FA55A);
        m.crown[1] = Hex(0x7CC76B);
        m.trees = 7;
        m.flower[0] = Hex(0xFF9EC4);
        m.flower[1] = Hex(0xFFE66B);
        m.flower[2] = Hex(0xFFFFFF);
        m.flowers = 260;
        m.rim = Hex(0xE9FFD0);
        m.butterflies = 6;
        break;
    case 2:  // lake
        m.skyTop = Hex(0x5FA8E0);
        m.skyMid = Hex(0x9FD2EE);
        m.skyLow = Hex(0xDDF2F4);
        m.sun = Hex(0xFFF8D8);
        m.sunX = 610;
        m.sunY = 120;
        m.sunR = 26;
        m.glow = 0.6;
        m.cloud = Hex(0xFFFFFF);
        m.cloudAlpha = 0.85;
        m.clouds = 5;
        m.hill[0] = Hex(0x8FA9CF);
        m.hill[1] = Hex(0x7FB3A8);
        m.hill[2] = Hex(0x75B77E);
        m.hill[3] = Hex(0x69AD6A);
        m.haze = Hex(0xCFE8F2);
        m.lake = true;
        m.water = Hex(0x6CB6D9);
        m.crown[0] = Hex(0x3F8F63);
        m.crown[1] = Hex(0x5FAE73);
        m.trees = 6;
        m.flower[0] = Hex(0xFFFFFF);
        m.flower[1] = Hex(0xC9E7FF);
        m.flower[2] = Hex(0xFFF0A8);
        m.flowers = 70;
        m.rim = Hex(0xF0FFF0);
        m.boat = true;
        m.birds = 2;
        break;
    case 3:  // autumn
        m.skyTop = Hex(0x8FB3D9);
        m.skyMid = Hex(0xF3D9A8);
        m.skyLow = Hex(0xFFE9C2);
        m.sun = Hex(0xFFE3A0);
        m.sunX = 430;
        m.sunY = 150;
        m.sunR = 30;
        m.glow = 0.8;
        m.cloud = Hex(0xFFF0DC);
        m.cloudAlpha = 0.8;
        m.clouds = 5;
        m.hill[0] = Hex(0xC9A8A0);
        m.hill[1] = Hex(0xD9A86A);
        m.hill[2] = Hex(0xC98F55);
        m.hill[3] = Hex(0xB9A05A);
        m.haze = Hex(0xF7DDBF);
        m.crown[0] = Hex(0xE8823F);
        m.crown[1] = Hex(0xD95F4A);
        m.trees = 8;
        m.flower[0] = Hex(0xF4B042);
        m.flower[1] = Hex(0xE07A3C);
        m.flower[2] = Hex(0xB5523B);
        m.flowers = 60;
        m.leaves = 28;
        m.rim = Hex(0xFFE0A0);
        break;
    case 4:  // evening
        m.skyTop = Hex(0x4E5BA6);
        m.skyMid = Hex(0xC08AC0);
        m.skyLow = Hex(0xFFB38A);
        m.sun = Hex(0xFFC890);
        m.sunX = 470;
        m.sunY = 385;
        m.sunR = 40;
        m.glow = 1.0;
        m.cloud = Hex(0xF7A9B8);
        m.cloudAlpha = 0.7;
        m.clouds = 6;
        m.hill[0] = Hex(0x9C7FB5);
        m.hill[1] = Hex(0x8A70A8);
        m.hill[2] = Hex(0x6F6A9E);
        m.hill[3] = Hex(0x5E6F8F);
        m.haze = Hex(0xE9A3B5);
        m.crown[0] = Hex(0x4F5E86);
        m.crown[1] = Hex(0x5E6E96);
        m.trees = 5;
        m.flower[0] = Hex(0xFFC8A8);
        m.flower[1] = Hex(0xF9D58F);
        m.flower[2] = Hex(0xE7B8E8);
        m.flowers = 50;
        m.rim = Hex(0xFFBE8C);
        m.birds = 6;
        break;
    default:  // night turning to morning
        m.skyTop = Hex(0x1E2A5C);
        m.skyMid = Hex(0x4B6A9E);
        m.skyLow = Hex(0xF6CFA0);
        m.skyDepth = 350;
        m.dawnGlow = 1.0;
        m.sun = Hex(0xF6F3DA);
        m.sunX = 140;
        m.sunY = 80;
        m.sunR = 24;
        m.glow = 0.5;
        m.moon = true;
        m.stars = 1.0;
        m.cloud = Hex(0xB8C4E8);
        m.cloudAlpha = 0.45;
        m.clouds = 3;
        m.hill[0] = Hex(0x5F6F9E);
        m.hill[1] = Hex(0x4F6E8E);
        m.hill[2] = Hex(0x426F78);
        m.hill[3] = Hex(0x3F6E66);
        m.haze = Hex(0xC9B8A8);
        m.crown[0] = Hex(0x2F5A5A);
        m.crown[1] = Hex(0x3E6A64);
        m.trees = 5;
        m.flower[0] = Hex(0xFFF3A0);
        m.flower[1] = Hex(0xCFE8FF);
        m.flower[2] = Hex(0xFFFFFF);
        m.flowers = 40;
        m.rim = Hex(0xFFE6B8);
        m.fireflies = 30;
        break;
    }
    return m;
}

// Mixes the colours and sky values in proportion t (0 gives a, 1 gives b). What cannot be mixed
// sensibly, such as the moon, lake and boat flags, comes whole from the nearer mood.
Mood Blend(const Mood& a, const Mood& b, double t)
{
    // The copy also decides every field not overwritten below: sun position and size, glow, cloud
    // opacity, water and flower colours, and all the counts. WriteLandscape keeps t between 0.1
    // and 0.4, so there they come from a.
    Mood m = t < 0.5 ? a : b;
    m.skyTop = Mix(a.skyTop, b.skyTop, t);
    m.skyMid = Mix(a.skyMid, b.skyMid, t);
    m.skyLow = Mix(a.skyLow, b.skyLow, t);
    m.sun = Mix(a.sun, b.sun, t);
    m.cloud = Mix(a.cloud, b.cloud, t);
    m.haze = Mix(a.haze, b.haze, t);
    m.rim = Mix(a.rim, b.rim, t);
    for (int i = 0; i < kHills; ++i)
        m.hill[i] = Mix(a.hill[i], b.hill[i], t);
    for (int i = 0; i < 2; ++i)
        m.crown[i] = Mix(a.crown[i], b.crown[i], t);
    // Stars fade in by opacity, not by number: evening (0) blended 0.25 towards night (1) gives
    // 0.25, and DrawStars still places its full set, only fainter.
    m.stars = a.stars + (b.stars - a.stars) * t;
    m.dawnGlow = a.dawnGlow + (b.dawnGlow - a.dawnGlow) * t;
    // The 0 that stands for 460 has to be replaced before mixing. Evening towards night at 0.25
    // gives 460 * 0.75 + 350 * 0.25 = 432.5; with the raw 0 it would be 87.5, and the whole
    // gradient would be squeezed into the top of the picture.
    m.skyDepth = (a.skyDepth > 0 ? a.skyDepth : 460) * (1 - t) + (b.skyDepth > 0 ? b.skyDepth : 460) * t;
    return m;
}

// A hill line: a few sines with their own phases, in window pixels.
struct HillLine {
    double base, amp;
    double f[3], p[3], w[3];
    // Height of the crest at x. Window y grows downwards, so subtracting the wave makes a positive
    // sum a hilltop. With MakeHill's weights (1, 0.42, 0.26) the sum stays within about 1.68,
    // which bounds the swing to 1.68 * amp around base.
    double Y(double x) const
    {
        double y = 0;
        for (int i = 0; i < 3; ++i)
            y += w[i] * std::sin(x * f[i] + p[i]);
        return base - amp * y;
    }
};

void DrawSky(cairo_t* cr, const Mood& m)
{
    // Below the end of the gradient cairo goes on with the last stop, so the rest of the picture
    // down to the bottom is skyLow.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, m.skyDepth > 0 ? m.skyDepth : 460);
    AddStop(sky, 0, m.skyTop);
    AddStop(sky, 0.55, m.skyMid);
    AddStop(sky, 1, m.skyLow);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // The context keeps its own reference to the pattern once it is the source, so ours is
    // released here; without this each picture would leak it.
    cairo_pattern_destroy(sky);
    if (m.dawnGlow > 0) {
        // Morning breaking behind the hills.
        cairo_save(cr);
        cairo_translate(cr, 560, 350);
        // Widens the round glow into a flat band of light, 440 to either side and 200 up and down.
        // The glow is centred on the origin because scaling would otherwise move it as well.
        cairo_scale(cr, 2.2, 1.0);
        Glow(cr, 0, 0, 200, Hex(0xFFD9A0), 0.75 * m.dawnGlow);
        cairo_restore(cr);
    }
}

void DrawStars(cairo_t* cr, const Mood& m, Rng& rng)
{
    // Leaves without drawing from rng. Giving a starless mood even a faint value therefore also
    // changes its clouds, hills and everything else random after them.
    if (m.stars <= 0)
        return;
    for (int i = 0; i < 140; ++i) {
        const double x = rng.Uniform(0, kWidth), y = rng.Uniform(0, 260);
        // Stars thin out towards the horizon: the factor is 1 at the top, 0.5 at y = 140 and still
        // 0.07 at y = 260. The divisor must stay above the largest y, or the opacity would turn
        // negative.
        const double a = m.stars * (1 - y / 280) * rng.Uniform(0.3, 1.0);
        const double r = rng.Uniform(0.6, 1.6);
        Glow(cr, x, y, r * 3, Hex(0xFFFBE8), a * 0.35);
        cairo_set_source_rgba(cr, 1, 1, 0.95, a);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void DrawSun(cairo_t* cr, const Mood& m)
{
    Glow(cr, m.sunX, m.sunY, m.sunR * 6, m.sun, 0.45 * m.glow);
    Glow(cr, m.sunX, m.sunY, m.sunR * 2.4, Lighten(m.sun, 0.4), 0.6 * m.glow);
    // The disk is drawn on its own small surface so the moon's crescent can
    // be cut out without touching the sky behind it.
    const int size = int(m.sunR * 2 + 4);
    // The surface is the disk's diameter plus about 2 pixels on each side, so the smoothed rim is
    // not cut off: a radius of 34 gives 72.
    SurfacePtr body = NewSurface(size, size);
    {
        CairoPtr bc = NewContext(body.get());
        const double c = size / 2.0;
        cairo_pattern_t* disk = cairo_pattern_create_radial(c - m.sunR * 0.3, c - m.sunR * 0.3, 0, c, c,
                                                            m.sunR);
        AddStop(disk, 0, Lighten(m.sun, 0.7));
        AddStop(disk, 1, m.sun);
        cairo_set_source(bc.get(), disk);
        cairo_arc(bc.get(), c, c, m.sunR, 0, 2 * M_PI);
        cairo_fill(bc.get());
        cairo_pattern_destroy(disk);
        if (m.moon) {
            // This operator erases what is already on the surface wherever the next shape falls.
            // For radius 24 the erasing circle has radius 21.6 and sits 10.8 right and 4.8 up of
            // the centre, which leaves a crescent open to the upper right. The operator stays set,
            // so nothing more can be painted with this context afterwards.
            cairo_set_operator(bc.get(), CAIRO_OPERATOR_DEST_OUT);
            cairo_set_source_rgba(bc.get(), 0, 0, 0, 1);
            cairo_arc(bc.get(), c + m.sunR * 0.45, c - m.sunR * 0.2, m.sunR * 0.9, 0, 2 * M_PI);
            cairo_fill(bc.get());
        }
    }
    cairo_set_source_surface(cr, body.get(), m.sunX - size / 2.0, m.sunY - size / 2.0);
    cairo_paint(cr);
}

void DrawClouds(cairo_t* cr, const Mood& m, Rng& rng)
{
    // Clouds get a transparent layer of their own so that the blur softens only them and leaves
    // the stars and the sun sharp.
    SurfacePtr layer = NewSurface(kWidth, 320);
    {
        CairoPtr lc = NewContext(layer.get());
        for (int i = 0; i < m.clouds; ++i) {
            // The height follows from the width, so clouds keep their flat proportions: a width of
            // 200 gives a height of 64 to 90.
            const double w = rng.Uniform(110, 220), h = w * rng.Uniform(0.32, 0.45);
            const double x = rng.Uniform(-40, kWidth + 40), y = rng.Uniform(40, 250);
            // Shadowed underside, lit body, bright top.
            CloudPath(lc.get(), x, y + h * 0.08, w, h, uint32_t(rng.Next()));
            SetColour(lc.get(), Mix(m.cloud, m.skyMid, 0.45), m.cloudAlpha * 0.8);
            cairo_fill(lc.get());
            CloudPath(lc.get(), x, y, w * 0.96, h * 0.92, uint32_t(rng.Next()));
            SetColour(lc.get(), m.cloud, m.cloudAlpha);
            cairo_fill(lc.get());
            Glow(lc.get(), x - w * 0.1, y - h * 0.15, w * 0.3, Lighten(m.cloud, 0.6), 0.5 * m.cloudAlpha);
        }
    }
    Blur(layer.get(), 5);
    cairo_set_source_surface(cr, layer.get(), 0, 0);
    cairo_paint(cr);
}

// Makes the random crest of one layer, 0 (farthest) to 3 (nearest). The base moves by at most 10
// while neighbouring bases lie at least 40 apart, so the bases keep their order from far to near,
// though single crests may still cross.
HillLine MakeHill(int layer, Rng& rng)
{
    static const double bases[kHills] = {352, 392, 448, 520};
    static const double amps[kHills] = {34, 28, 24, 18};
    HillLine h{};
    h.base = bases[layer] + rng.Uniform(-10, 10);
    h.amp = amps[layer] * rng.Uniform(0.8, 1.2);
    for (int i = 0; i < 3; ++i) {
        // Each further sine has shorter waves, and so does each nearer layer. Before the random
        // factor the longest wave of layer 0 is about 1570 pixels (0.004) and the shortest of
        // layer 3 about 270 (0.016 * 1.45).
        h.f[i] = (0.004 + 0.006 * i) * rng.Uniform(0.7, 1.3) * (1 + layer * 0.15);
        h.p[i] = rng.Uniform(0, 2 * M_PI);
        h.w[i] = 1.0 / (1 + i * 1.4);
    }
    return h;
}

// Leaves the closed outline as the current path without painting it, so the caller must begin with
// an empty path. It reaches 5 pixels past the window so that no side edge shows.
void HillPath(cairo_t* cr, const HillLine& h)
{
    cairo_move_to(cr, -5, kHeight + 5);
    for (int x = -5; x <= kWidth + 5; x += 5)
        cairo_line_to(cr, x, h.Y(x));
    cairo_line_to(cr, kWidth + 5, kHeight + 5);
    cairo_close_path(cr);
}

void DrawHill(cairo_t* cr, const Mood& m, const HillLine& h, int layer, Rng& rng)
{
    // Far hills fade into the haze.
    const double hazeMix = (kHills - 1 - layer) * 0.14;
    // The share of haze is 0.42, 0.28, 0.14 and 0 from the farthest layer to the nearest, so the
    // front hill keeps its pure colour.
    const Rgb body = Mix(m.hill[layer], m.haze, hazeMix);
    const double top = h.base - h.amp * 1.6;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, top + 160);
    AddStop(g, 0, Lighten(body, 0.12));
    AddStop(g, 1, Darken(body, 0.12));
    HillPath(cr, h);
    cairo_set_source(cr, g);
    // The path has to survive the fill because the clip below uses the same outline.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);

    // Brush strokes in neighbouring shades, clipped to the hill.
    cairo_save(cr);
    cairo_clip(cr);
    const int strokes = 90 + layer * 60;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < strokes; ++i) {
        const double x = rng.Uniform(-10, kWidth + 10);
        const double y = h.Y(x) + rng.Uniform(4, 140);
        const double len = rng.Uniform(8, 26 + layer * 6);
        const Rgb c = rng.Uniform(0, 1) < 0.5 ? Lighten(body, rng.Uniform(0.05, 0.2))
                                              : Darken(body, rng.Uniform(0.04, 0.12));
        SetColour(cr, c, rng.Uniform(0.18, 0.4));
        cairo_set_line_width(cr, rng.Uniform(2, 4 + layer));
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len, y + rng.Uniform(-2, 2));
        cairo_stroke(cr);
    }
    // Lifts the clip before the crest is stroked; otherwise the upper half of that line, which
    // lies outside the hill, would be cut away.
    cairo_restore(cr);

    // Light along the crest.
    cairo_move_to(cr, -5, h.Y(-5));
    for (int x = 0; x <= kWidth + 5; x += 5)
        cairo_line_to(cr, x, h.Y(x));
    SetColour(cr, m.rim, 0.22);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// Stands a tree at groundY, with everything scaled by size. At size 40 the trunk runs from 36
// above the ground to 2 below it, so its foot sinks in, and four shaded balls are scattered around
// a point 42 above the ground, over the trunk.
void DrawTree(cairo_t* cr, const Mood& m, double x, double groundY, double size, Rng& rng)
{
    const Rgb trunk = Mix(Hex(0x8A6A55), m.haze, 0.25);
    SetColour(cr, trunk);
    RoundedRect(cr, x - size * 0.07, groundY - size * 0.9, size * 0.14, size * 0.95, size * 0.05);
    cairo_fill(cr);
    const Rgb crown = Mix(m.crown[0], m.crown[1], rng.Uniform(0, 1));
    const double cy = groundY - size * 1.05;
    for (int i = 0; i < 4; ++i) {
        const double ox = rng.Uniform(-0.28, 0.28) * size, oy = rng.Uniform(-0.3, 0.15) * size;
        const double r = size * rng.Uniform(0.3, 0.42);
        cairo_pattern_t* g = cairo_pattern_create_radial(x + ox - r * 0.35, cy + oy - r * 0.4, r * 0.1,
                                                         x + ox, cy + oy, r);
        AddStop(g, 0, Lighten(crown, 0.3));
        AddStop(g, 1, Darken(crown, 0.08));
        cairo_set_source(cr, g);
        cairo_arc(cr, x + ox, cy + oy, r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

void DrawLake(cairo_t* cr, const Mood& m, const HillLine& farHill, double top, Rng& rng)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, kHeight);
    AddStop(g, 0, Mix(m.skyLow, m.water, 0.35));
    AddStop(g, 0.5, m.water);
    AddStop(g, 1, Darken(m.water, 0.15));
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, top, kWidth, kHeight - top);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The far shore mirrored, faintly.
    cairo_save(cr);
    // The clip holds the reflection, shimmer and glitter inside the water. The mirrored line needs
    // it: where the far hill dips 10 below the shore, the formula below gives a point 6 above it.
    cairo_rectangle(cr, 0, top, kWidth, kHeight - top);
    cairo_clip(cr);
    cairo_move_to(cr, -5, top);
    for (int x = -5; x <= kWidth + 5; x += 5)
        cairo_line_to(cr, x, top + (top - farHill.Y(x)) * 0.6);
    cairo_line_to(cr, kWidth + 5, top);
    cairo_close_path(cr);
    SetColour(cr, Mix(m.hill[1], m.water, 0.5), 0.45);
    cairo_fill(cr);
    // Shimmer lines.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 110; ++i) {
        // The power crowds the lines towards the far shore, as distance would: a draw of 0.25
        // becomes 0.125 and 0.5 becomes 0.35 of the way down.
        const double y = top + 4 + std::pow(rng.Uniform(0, 1), 1.5) * (kHeight - top);
        const double x = rng.Uniform(0, kWidth), len = rng.Uniform(10, 50);
        SetColour(cr, Lighten(m.skyLow, 0.5), rng.Uniform(0.25, 0.6));
        cairo_set_line_width(cr, rng.Uniform(1, 2.2));
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len, y);
        cairo_stroke(cr);
    }
    // The sun's glitter path.
    for (int i = 0; i < 26; ++i) {
        const double y = top + 6 + i * (kHeight - top) / 26.0;
        const double w = 12 + i * 2.5;
        // The path gets wider and fainter towards the viewer, from width 12 at 0.35 to 74.5 at
        // 0.10. From 36 rows on, the opacity would no longer be positive.
        SetColour(cr, Lighten(m.sun, 0.5), 0.35 - i * 0.01);
        cairo_set_line_width(cr, 1.6);
        cairo_move_to(cr, m.sunX - w / 2 + rng.Uniform(-6, 6), y);
        cairo_line_to(cr, m.sunX + w / 2 + rng.Uniform(-6, 6), y);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void DrawFlowers(cairo_t* cr, const Mood& m, const HillLine& h, int count, Rng& rng)
{
    for (int i = 0; i < count; ++i) {
        const double x = rng.Uniform(0, kWidth);
        const double depth = rng.Uniform(0, 1);
        // One depth value sets both place and size, so nearer flowers are larger. With the crest
        // at 450, a depth of 0.5 puts the flower at 458 + 71 = 529 with r = 2.4.
        const double y = h.Y(x) + 8 + depth * (kHeight - h.Y(x) - 8);
        const double r = 1.2 + depth * 2.4;
        const Rgb c = m.flower[rng.Int(0, 2)];
        SetColour(cr, c, 0.85);
        for (int p = 0; p < 5; ++p) {
            const double a = p * 2 * M_PI / 5;
            cairo_arc(cr, x + std::cos(a) * r, y + std::sin(a) * r * 0.7, r * 0.7, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        SetColour(cr, Hex(0xFFF3B0), 0.9);
        cairo_arc(cr, x, y, r * 0.45, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void DrawBirds(cairo_t* cr, const Mood& m, Rng& rng)
{
    const Rgb ink = Mix(m.skyTop, Hex(0x2E2A4A), 0.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Sets the flock's starting point. These two draws happen even when the mood has no birds.
    const double fx = rng.Uniform(120, 560), fy = rng.Uniform(80, 200);
    for (int i = 0; i < m.birds; ++i) {
        // The spacing is drawn anew for each bird and multiplied by its index, so bird 3 stands 42
        // to 78 pixels from the start rather than at the sum of earlier gaps. The flock also
        // slopes down by 4 per bird.
        const double x = fx + i * rng.Uniform(14, 26), y = fy + rng.Uniform(-14, 14) + i * 4;
        const double s = rng.Uniform(4, 7);
        cairo_move_to(cr, x - s, y - s * 0.3);
        cairo_curve_to(cr, x - s * 0.6, y - s * 0.8, x - s * 0.2, y - s * 0.6, x, y);
        cairo_curve_to(cr, x + s * 0.2, y - s * 0.6, x + s * 0.6, y - s * 0.8, x + s, y - s * 0.3);
        SetColour(cr, ink, 0.75);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
}

void DrawButterflies(cairo_t* cr, const Mood& m, Rng& rng)
{
    for (int i = 0; i < m.butterflies; ++i) {
        const double x = rng.Uniform(30, 560), y = rng.Uniform(400, 520), s = rng.Uniform(4, 6);
        const Rgb c = m.flower[rng.Int(0, 1)];
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.Uniform(-0.4, 0.4));
        // Runs for -1 and +1 only, mirroring an upper and a lower wing about the body.
        for (int side = -1; side <= 1; side += 2) {
            cairo_save(cr);
            cairo_translate(cr, side * s * 0.6, -s * 0.2);
            cairo_scale(cr, s * 0.7, s);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            // Restoring before the fill undoes the scaling but keeps the path. The colour has to
            // be set after it, since the restore would bring back the old one.
            cairo_restore(cr);
            SetColour(cr, c, 0.9);
            cairo_fill(cr);
            cairo_save(cr);
            cairo_translate(cr, side * s * 0.5, s * 0.6);
            cairo_scale(cr, s * 0.45, s * 0.55);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            SetColour(cr, Lighten(c, 0.3), 0.9);
            cairo_fill(cr);
        }
        SetColour(cr, Hex(0x5A4A5A), 0.8);
        cairo_rectangle(cr, -0.6, -s * 0.7, 1.2, s * 1.6);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void DrawFireflies(cairo_t* cr, const Mood& m, Rng& rng)
{
    for (int i = 0; i < m.fireflies; ++i) {
        const double x = rng.Uniform(10, 790), y = rng.Uniform(380, 590);
        Glow(cr, x, y, rng.Uniform(4, 8), Hex(0xFFF3A0), 0.7);
        SetColour(cr, Hex(0xFFFBD0), 0.95);
        cairo_arc(cr, x, y, 1.2, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void DrawBoat(cairo_t* cr, double x, double waterY)
{
    // Hull, mast and two soft sails, with a faint reflection.
    cairo_move_to(cr, x - 22, waterY - 6);
    cairo_line_to(cr, x + 22, waterY - 6);
    cairo_line_to(cr, x + 15, waterY + 2);
    cairo_line_to(cr, x - 15, waterY + 2);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xC98C6A));
    cairo_fill(cr);
    SetColour(cr, Hex(0x8A6248));
    // The mast ends exactly on the hull's upper edge: -44 + 38 = -6.
    cairo_rectangle(cr, x - 1, waterY - 44, 2, 38);
    cairo_fill(cr);
    cairo_move_to(cr, x + 2, waterY - 42);
    cairo_line_to(cr, x + 20, waterY - 9);
    cairo_line_to(cr, x + 2, waterY - 9);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xFFF8F0));
    cairo_fill(cr);
    cairo_move_to(cr, x - 2, waterY - 36);
    cairo_line_to(cr, x - 16, waterY - 9);
    cairo_line_to(cr, x - 2, waterY - 9);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xF7B6C8));
    cairo_fill(cr);
    SetColour(cr, Hex(0xFFFFFF), 0.25);
    cairo_rectangle(cr, x - 16, waterY + 4, 32, 3);
    cairo_fill(cr);
}

void DrawLeaves(cairo_t* cr, const Mood& m, int count, Rng& rng)
{
    for (int i = 0; i < count; ++i) {
        const double x = rng.Uniform(0, kWidth), y = rng.Uniform(60, 560);
        const double a = rng.Uniform(0, 2 * M_PI), s = rng.Uniform(3, 6);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        // Scaling after the rotation flattens the leaf along its own axis; the other way round it
        // would be skewed.
        cairo_scale(cr, s, s * 0.5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        // Odd leaves take the first crown colour and use no random draw; even ones pick a flower
        // colour.
        SetColour(cr, i % 2 ? m.crown[0] : m.flower[rng.Int(0, 2)], 0.8);
        cairo_fill(cr);
    }
}

SurfacePtr DrawLandscape(const Mood& m, uint64_t seed)
{
    SurfacePtr s = NewSurface(kWidth, kHeight);
    CairoPtr crp = NewContext(s.get());
    cairo_t* cr = crp.get();
    Rng rng(seed);

    DrawSky(cr, m);
    DrawStars(cr, m, rng);
    DrawSun(cr, m);
    DrawClouds(cr, m, rng);

    HillLine hills[kHills];
    // All crests are fixed before any hill is painted, so the number of brush strokes or trees has
    // no influence on their shapes.
    for (int i = 0; i < kHills; ++i)
        hills[i] = MakeHill(i, rng);
    DrawHill(cr, m, hills[0], 0, rng);
    // With a lake the third crest is not painted at all; only its colour serves, for the strip of
    // far shore.
    if (m.lake) {
        DrawHill(cr, m, hills[1], 1, rng);
        // The water from the shore line down, a strip of far shore, its trees.
        const double shore = hills[1].base + 8;
        // Has to follow the far hill, since the water covers the hill's lower part from the shore
        // line down.
        DrawLake(cr, m, hills[1], shore, rng);
        // The strip reaches from 2 below the shore line to between 2 and 8 above it, hiding the
        // straight edge of the water.
        cairo_move_to(cr, -5, shore + 2);
        for (int x = -5; x <= kWidth + 5; x += 10)
            cairo_line_to(cr, x, shore - 5 - 3 * std::sin(x * 0.013 + 1));
        cairo_line_to(cr, kWidth + 5, shore + 2);
        cairo_close_path(cr);
        SetColour(cr, Mix(m.hill[2], m.haze, 0.25));
        cairo_fill(cr);
        for (int i = 0; i < m.trees; ++i) {
            const double x = rng.Uniform(20, 780);
            DrawTree(cr, m, x, shore - 2, rng.Uniform(22, 34), rng);
        }
        if (m.boat)
            DrawBoat(cr, rng.Uniform(120, 480), shore + 22);
        HillLine nearShore = hills[3];
        // Lowers the front hill on a copy, leaving more of the water in view.
        nearShore.base += 25;
        DrawHill(cr, m, nearShore, 3, rng);
        DrawFlowers(cr, m, nearShore, m.flowers, rng);
    } else {
        DrawHill(cr, m, hills[1], 1, rng);
        // The trees are shared between two hills, the odd one going to the nearer: 7 gives 3 small
        // ones here and 4 larger ones below. Each group is drawn before the next hill, which can
        // then hide their feet.
        for (int i = 0; i < m.trees / 2; ++i) {
            const double x = rng.Uniform(20, 780);
            DrawTree(cr, m, x, hills[1].Y(x) + 10, rng.Uniform(20, 30), rng);
        }
        DrawHill(cr, m, hills[2], 2, rng);
        for (int i = 0; i < m.trees - m.trees / 2; ++i) {
            const double x = rng.Uniform(20, 780);
            DrawTree(cr, m, x, hills[2].Y(x) + 14, rng.Uniform(32, 48), rng);
        }
        // A third of the flowers goes on the middle hill before the front hill covers its lower
        // part, the rest on the front hill: 260 splits into 86 and 174.
        DrawFlowers(cr, m, hills[2], m.flowers / 3, rng);
        DrawHill(cr, m, hills[3], 3, rng);
        DrawFlowers(cr, m, hills[3], m.flowers - m.flowers / 3, rng);
    }
    DrawLeaves(cr, m, m.leaves, rng);
    DrawBirds(cr, m, rng);
    DrawButterflies(cr, m, rng);
    DrawFireflies(cr, m, rng);

    // A soft light from the sun over everything, for a painted, airy look.
    Glow(cr, m.sunX, m.sunY, 420, m.sun, 0.12 * m.glow);
    // Completes any pending drawing before the surface is handed on for its pixels to be read.
    cairo_surface_flush(s.get());
    return s;
}

// Makes one picture from a part number that counts from 0, so part 0 becomes b1 and part 51
// becomes b52. The result is that of the JPEG writer.
bool WriteLandscape(AssetWriter& out, int part)
{
    Mood mood;
    if (part < 6) {
        mood = MoodFor(part);
    } else {
        // Later levels: a mood blended part of the way towards the next one,
        // with the sun moved along the sky.
        Rng pick(1000 + part);
        const int theme = part % 6;
        // The remainder makes the moods a ring, so night blends into dawn. Part 51, for example,
        // has theme 3 and is autumn moving towards evening.
        mood = Blend(MoodFor(theme), MoodFor((theme + 1) % 6), pick.Uniform(0.1, 0.4));
        mood.sunX = pick.Uniform(80, 560);
        // The moon keeps its height, and so do the low suns of dawn and evening, which stand at
        // the horizon where the hills can cover part of them.
        if (!mood.moon && theme != 0 && theme != 4)
            mood.sunY = pick.Uniform(70, 170);
        // The moods' own counts leave room for the deduction: at least 5 - 2 = 3 trees and 3 - 1 =
        // 2 clouds remain.
        mood.trees += pick.Int(-2, 3);
        mood.clouds += pick.Int(-1, 2);
    }
    // Each part gets its own fixed seed, apart from the generator that varied the mood, so
    // changing the variation above does not by itself reseed the drawing.
    SurfacePtr s = DrawLandscape(mood, 0x5EED0000ull + uint64_t(part) * 7919);
    return out.WriteJpeg("Interface/MainWindow/b" + std::to_string(part + 1) + ".jpg", s.get(), 90);
}

}  // namespace

// The count sets how many pictures there are. A larger one needs no new moods, since the themes
// repeat every six parts, but the clip range has to be kept in step.
ASSETGEN_REGISTER_PARTS(scene_landscapes, 52, WriteLandscape,
                        ClipRange(kClipLandscapeFirst, kClipLandscapeLast));
