#include "sprites/SpriteArt.h"

#include "sprites/SpriteKit.h"

#include <cmath>

// The drop families, bonus drops, mist, halo balls, tree slot markers and the
// rainbow spark. Drop frames are 45 x 45; the drop runs from its tip near the
// top edge to its bulb (centre (22.5, 25.5), radius 16), so the whole drop is
// centred near (22.5, 22). Placed at a 45 x 35 cell's top-left it fills the
// cell and its round bottom overlaps the row below a little, and the halo
// rings (top-left + 20 + ring offsets + half a 16-pixel ball, i.e. around
// top-left + 22.5) circle it.
namespace sprites {

namespace {

constexpr double kCx = 22.5;  // bulb centre in a drop frame
constexpr double kCy = 25.5;
constexpr double kR = 16.0;    // bulb radius
constexpr double kTip = 23.0;  // tip height above the bulb centre
constexpr double kBottom = kCy + kR;
constexpr double kSymbolSize = 6.4;

// One drop with its symbol, drawn in frame coordinates, optionally squashed
// (sx, sy around the bottom of the bulb) and moved by (dx, dy).
void DropWithSymbol(cairo_t* cr, int c, const DropLook& look, double sx = 1, double sy = 1, double dx = 0,
                    double dy = 0, double symbolAlpha = 1)
{
    cairo_save(cr);
    cairo_translate(cr, kCx + dx, kBottom + dy);
    cairo_scale(cr, sx, sy);
    cairo_translate(cr, -kCx, -kBottom);
    DrawDrop(cr, RainbowColour(c), kCx, kCy, kR, kTip, look);
    DrawSymbol(cr, c, kCx + 0.5, kCy + 1.5, kSymbolSize, symbolAlpha * look.alpha);
    cairo_restore(cr);
}

}  // namespace

cairo_surface_t* DrawDropNone(int c)
{
    return MakeStrip(kDropFrame, kDropFrame, 1, [c](cairo_t* cr, int) { DropWithSymbol(cr, c, DropLook()); });
}

cairo_surface_t* DrawDropUnder(int c)
{
    return MakeStrip(kDropFrame, kDropFrame, 1, [c](cairo_t* cr, int) {
        // Covered drops are a little quieter so that the top layer stands out.
        DropLook look;
        look.glossy = 0.5;
        look.saturation = 0.82;
        look.brightness = -0.10;
        DropWithSymbol(cr, c, look, 1, 1, 0, 0, 0.8);
    });
}

cairo_surface_t* DrawBorn(int c)
{
    // Falling from the cloud: a small pale droplet swells into the full drop,
    // stretched a little by its speed.
    const int n = 10;
    return MakeStrip(kDropFrame, kDropFrame, n, [c](cairo_t* cr, int i) {
        double t = i / double(n - 1);
        double s = 0.38 + 0.62 * t;
        DropLook look;
        look.alpha = 0.55 + 0.45 * t;
        look.brightness = 0.25 * (1 - t);
        double stretch = 1.0 + 0.18 * std::sin(t * M_PI * 0.9);
        cairo_save(cr);
        cairo_translate(cr, kCx, kCy);
        cairo_scale(cr, s / stretch * 1.02, s * stretch);
        cairo_translate(cr, -kCx, -kCy);
        DrawDrop(cr, RainbowColour(c), kCx, kCy, kR, kTip, look);
        DrawSymbol(cr, c, kCx + 0.5, kCy + 1.5, kSymbolSize, look.alpha);
        cairo_restore(cr);
    });
}

cairo_surface_t* DrawDropLanding(int c)
{
    // Squash and stretch on the spot; frame 3 also throws two tiny splashes.
    static const double sx[6] = {1.00, 1.06, 1.12, 1.17, 0.97, 0.94};
    static const double sy[6] = {1.00, 0.92, 0.85, 0.79, 1.04, 1.08};
    return MakeStrip(kDropFrame, kDropFrame, 6, [c](cairo_t* cr, int i) {
        DropWithSymbol(cr, c, DropLook(), sx[i], sy[i]);
        if (i == 2 || i == 3) {
            Rgb col = Lighter(RainbowColour(c), 0.35);
            double k = (i == 3) ? 1.0 : 0.6;
            for (int side = -1; side <= 1; side += 2) {
                double x = kCx + side * (kR + 4 * k), y = kBottom - 5 - 3 * k;
                cairo_arc(cr, x, y, 1.6 * k + 0.6, 0, 2 * M_PI);
                SetRgb(cr, col, 0.85);
                cairo_fill(cr);
                cairo_arc(cr, x - 0.4, y - 0.4, 0.6, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
                cairo_fill(cr);
            }
        }
    });
}

cairo_surface_t* DrawDropGround(int c)
{
    // Soaking into the land: the drop flattens into a puddle and fades away.
    const int n = 7;
    return MakeStrip(kDropFrame, kDropFrame, n, [c](cairo_t* cr, int i) {
        double t = i / double(n - 1);
        DropLook look;
        look.alpha = 1.0 - 0.9 * t;
        look.glossy = 1.0 - 0.6 * t;
        look.brightness = -0.15 * t;
        double sy = 1.0 - 0.75 * t;
        double sx = 1.0 + 0.45 * t;
        DropWithSymbol(cr, c, look, sx, sy, 0, 2 * t, 1.0 - t);
        // A darker wet patch spreading on the ground.
        cairo_save(cr);
        cairo_translate(cr, kCx, kBottom - 1);
        cairo_scale(cr, kR * (0.6 + 0.9 * t), 3.5 + 2 * t);
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        Rgb w = Darker(RainbowColour(c), 0.35);
        cairo_pattern_add_color_stop_rgba(g, 0, w.r, w.g, w.b, 0.45 * std::sin(t * M_PI));
        cairo_pattern_add_color_stop_rgba(g, 1, w.r, w.g, w.b, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    });
}

cairo_surface_t* DrawActivedOk(int c)
{
    // Hover on a drop that may go to the tree: a warm glow grows around it,
    // then the drop bobs up a little (frames 3, 4).
    static const double glow[5] = {0.35, 0.55, 0.75, 0.85, 0.95};
    static const double scale[5] = {1.0, 1.0, 1.02, 1.04, 1.06};
    return MakeStrip(kDropFrame, kDropFrame, 5, [c](cairo_t* cr, int i) {
        Rgb gc = Lighter(RainbowColour(c), 0.6);
        SoftGlow(cr, kCx, kCy - 3, 22, {1.0, 0.97, 0.80}, 0.75 * glow[i]);
        SoftGlow(cr, kCx, kCy - 3, 19, gc, 0.55 * glow[i]);
        // A bright rim traced around the drop.
        cairo_save(cr);
        cairo_translate(cr, kCx, kBottom);
        cairo_scale(cr, scale[i], scale[i]);
        cairo_translate(cr, -kCx, -kBottom);
        DropPath(cr, kCx, kCy, kR + 1.2, kTip + 1.5);
        cairo_set_source_rgba(cr, 1, 0.98, 0.85, 0.85 * glow[i]);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        cairo_restore(cr);
        DropLook look;
        look.brightness = 0.05 + 0.12 * glow[i];
        double lift = (i >= 3) ? -(i - 2) * 0.5 : 0;
        DropWithSymbol(cr, c, look, scale[i], scale[i], 0, lift);
    });
}

cairo_surface_t* DrawActiveBad(int c)
{
    // Hover on a drop that may not move: it turns dull and shakes its head.
    static const double dx[5] = {0, -1.5, 1.5, -1.2, 1.2};
    static const double rot[5] = {0, -0.05, 0.05, -0.04, 0.04};
    return MakeStrip(kDropFrame, kDropFrame, 5, [c](cairo_t* cr, int i) {
        DropLook look;
        look.saturation = 0.45;
        look.brightness = -0.12;
        look.glossy = 0.55;
        cairo_save(cr);
        cairo_translate(cr, kCx, kBottom);
        cairo_rotate(cr, rot[i]);
        cairo_translate(cr, -kCx, -kBottom);
        DropWithSymbol(cr, c, look, 1, 1, dx[i], 0, 0.9);
        cairo_restore(cr);
    });
}

// Bonus drops ----------------------------------------------------------

cairo_surface_t* DrawBonus(BonusKind kind)
{
    // A pearly glass drop with a rainbow rim glow and a bold golden mark:
    // vertical bolt, horizontal bolt or a plus with three small drops.
    // Frames 0..3 grow into the resting look (3); frame 4 is a bright flash.
    static const double grow[5] = {0.55, 0.72, 0.88, 1.0, 1.04};
    static const double shine[5] = {0.3, 0.5, 0.75, 0.85, 1.0};
    return MakeStrip(kBonusFrame, kBonusFrame, 5, [kind](cairo_t* cr, int i) {
        const double cx = 25, cy = 29, r = 17, tip = 25;
        double s = grow[i];
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, s, s);
        cairo_translate(cr, -cx, -cy);
        // Rainbow halo behind the glass.
        for (int k = 0; k < kColours; ++k) {
            double ang = -M_PI / 2 + k * 2 * M_PI / kColours;
            SoftGlow(cr, cx + std::cos(ang) * 8, cy - 3 + std::sin(ang) * 8, 14, RainbowColour(k),
                     0.22 * shine[i]);
        }
        DropLook look;
        look.brightness = 0.1 * shine[i];
        DrawDrop(cr, {0.80, 0.86, 0.96}, cx, cy, r, tip, look);
        // Inner pearl sheen.
        cairo_save(cr);
        DropPath(cr, cx, cy, r, tip);
        cairo_clip(cr);
        cairo_pattern_t* sheen = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
        for (int k = 0; k < kColours; ++k) {
            Rgb rc = RainbowColour(k);
            cairo_pattern_add_color_stop_rgba(sheen, k / 6.0, rc.r, rc.g, rc.b, 0.16);
        }
        cairo_set_source(cr, sheen);
        cairo_paint(cr);
        cairo_pattern_destroy(sheen);
        cairo_restore(cr);

        const Rgb gold = {1.0, 0.80, 0.15}, edge = {0.55, 0.30, 0.05};
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (kind == BonusKind::Plus) {
            // Three small coloured drops around a bold plus.
            static const int cols[3] = {0, 3, 4};
            static const double px[3] = {-8.5, 8.5, 0}, py[3] = {-1.5, -1.5, 9.5};
            for (int k = 0; k < 3; ++k)
                DrawDrop(cr, RainbowColour(cols[k]), cx + px[k], cy + py[k] - 1, 3.2, 5.5, DropLook());
            cairo_new_path(cr);
            RoundedRect(cr, cx - 7, cy - 2.5, 14, 5, 1.5);
            RoundedRect(cr, cx - 2.5, cy - 7, 5, 14, 1.5);
            SetRgb(cr, edge, 0.9);
            cairo_set_line_width(cr, 2.2);
            cairo_stroke_preserve(cr);
            SetRgb(cr, gold);
            cairo_fill(cr);
        } else {
            bool horizontal = (kind == BonusKind::LightningHorizontal);
            SoftGlow(cr, cx, cy, 12, {1, 0.95, 0.6}, 0.6 * shine[i]);
            BoltPath(cr, cx, cy + (horizontal ? 0 : 0.5), horizontal ? 12.0 : 10.5, horizontal);
            SetRgb(cr, edge, 0.9);
            cairo_set_line_width(cr, 1.8);
            cairo_stroke_preserve(cr);
            cairo_pattern_t* bg = cairo_pattern_create_linear(cx - 6, cy - 10, cx + 6, cy + 10);
            cairo_pattern_add_color_stop_rgb(bg, 0, 1.0, 0.97, 0.70);
            cairo_pattern_add_color_stop_rgb(bg, 1, 1.0, 0.72, 0.10);
            cairo_set_source(cr, bg);
            cairo_fill(cr);
            cairo_pattern_destroy(bg);
        }
        cairo_restore(cr);
        if (i == 4) {
            // Twinkles on the flash frame.
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            StarPath(cr, 40, 13, 4.5, 1.2, 4, 0);
            cairo_fill(cr);
            StarPath(cr, 11, 40, 3.5, 1.0, 4, 0);
            cairo_fill(cr);
        }
    });
}

// Mist ------------------------------------------------------------------

namespace {

// A soft white puff around a drop (the mist lies behind the drops, so it
// shows around the outline); `amount` (0..1) scales its size and opacity.
// It stays close to the drop, so neighbouring puffs barely meet.
void MistPuff(cairo_t* cr, double amount)
{
    const double cx = kMistW / 2.0, cy = kMistH / 2.0 + 2;
    cairo_push_group(cr);
    Rand rnd(7);
    const int n = 7;
    for (int k = 0; k < n; ++k) {
        double ang = k * 2 * M_PI / n + rnd.Range(-0.2, 0.2);
        double rr = (13 + rnd.Range(-2, 2)) * (0.8 + 0.2 * amount);
        double px = cx + std::cos(ang) * rr, py = cy + std::sin(ang) * rr * 0.85;
        double pr = (7.5 + rnd.Range(-1.0, 1.5)) * (0.6 + 0.4 * amount);
        SoftGlow(cr, px, py, pr * 1.5, {1, 1, 1}, 0.7);
    }
    SoftGlow(cr, cx, cy, 22 * (0.7 + 0.3 * amount), {0.97, 0.98, 1.0}, 0.3);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.55 * amount);
}

// What a drop keeps after its puff: a thin veil hugging its outline. The
// mist lies behind the drops, so only the rim outside the bulb and around
// the tip shows; it is faint enough that a field whose every drop wears it
// looks as clear as one where few do. `glow` (about 1) sets its strength for
// the shimmer of the loop.
void MistVeil(cairo_t* cr, double glow)
{
    const double cx = kMistW / 2.0, cy = kMistH / 2.0 + 3;  // the bulb's centre
    const double alpha = 0.3 * glow;
    cairo_pattern_t* ring = cairo_pattern_create_radial(cx, cy, 14.5, cx, cy, 23);
    cairo_pattern_add_color_stop_rgba(ring, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(ring, 0.3, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(ring, 1, 1, 1, 1, 0);
    cairo_set_source(cr, ring);
    cairo_arc(cr, cx, cy, 23, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);
    // A wisp rising from the tip.
    SoftGlow(cr, cx, cy - 24, 6, {1, 1, 1}, alpha * 1.4);
}

}  // namespace

cairo_surface_t* DrawMist()
{
    // Played "0,1,2,3,4,3,2" and then kept on step 1: the puff (frame 0, the
    // same as the appearing puff's last look) settles into a veil that
    // shimmers for a moment (frames 1-4) and stays (frame 1, the faintest).
    static const double glow[5] = {0, 1.0, 1.25, 1.5, 1.75};
    return MakeStrip(kMistW, kMistH, 5, [](cairo_t* cr, int i) {
        if (i == 0) {
            MistPuff(cr, 0.92);
        } else {
            MistVeil(cr, glow[i]);
        }
    });
}

cairo_surface_t* DrawMistBorn()
{
    // Frame 0 matches the loop's first frame; frame 2 is almost gone.
    static const double amount[3] = {0.92, 0.55, 0.22};
    return MakeStrip(kMistW, kMistH, 3, [](cairo_t* cr, int i) { MistPuff(cr, amount[i]); });
}

// Halo balls --------------------------------------------------------------

Rgb BallGroupColour(int group)
{
    // Colour c uses groups 2c - 1 and 2c for its own hue, with its neighbours'
    // blends on either side, so group g sits at rainbow position (g + 0.5) / 2.
    return RainbowAt((group + 0.5) / 2.0);
}

cairo_surface_t* DrawSmallBalls()
{
    // 14 groups x 6 frames; frame 0 is the largest and brightest, frame 5 a
    // tiny fading spark (sparks play forward to fade out, backward to swell).
    static const double radius[6] = {5.2, 4.6, 4.0, 3.4, 2.7, 2.0};
    static const double alpha[6] = {1.0, 0.95, 0.9, 0.85, 0.75, 0.6};
    const int frames = kBallGroups * 6;
    return MakeStrip(kBallFrame, kBallFrame, frames, [](cairo_t* cr, int f) {
        int g = f / 6, k = f % 6;
        Rgb c = BallGroupColour(g);
        const double cx = 8, cy = 8;
        double r = radius[k], a = alpha[k];
        SoftGlow(cr, cx, cy, r + 2.2, Lighter(c, 0.4), 0.45 * a);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r);
        Rgb hi = Lighter(c, 0.7), lo = Darker(c, 0.15);
        cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, a);
        cairo_pattern_add_color_stop_rgba(p, 0.6, c.r, c.g, c.b, a);
        cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, a);
        cairo_set_source(cr, p);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_arc(cr, cx - r * 0.35, cy - r * 0.38, std::max(0.6, r * 0.28), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85 * a);
        cairo_fill(cr);
    });
}

// Tree slot markers ---------------------------------------------------------

cairo_surface_t* DrawTargetMarker(int c)
{
    // A puff that grows into a small cloud carrying the colour's symbol, so
    // the slot says which drop it wants. Frames 0-3 are the puff growing;
    // frames 4-6 the cloudlet lit in the slot's colour, brightest and largest
    // at 4; frame 7 the calm cloudlet: smaller, grey-white, without glow, its
    // symbol grey. A free slot pulses "7,6,5,4,5,6" and so breathes from calm
    // to lit; a slot that takes no drop stays on frame 7.
    // Drawn 5 pixels left of the slot position (the row's anchor), so the
    // cloudlet's centre sits where the drop's bulb will sit.
    const double cx = kMarkerW / 2.0, cy = kCy;
    return MakeStrip(kMarkerW, kMarkerH, 8, [c, cx, cy](cairo_t* cr, int i) {
        static const double kSize[8] = {0.25, 0.45, 0.65, 0.82, 1.0, 0.95, 0.9, 0.78};
        static const double kLit[8] = {0.35, 0.45, 0.55, 0.6, 1.0, 0.88, 0.75, 0.0};
        const Rgb colour = RainbowColour(c);
        const Rgb calm = {0.80, 0.82, 0.86};
        const double size = kSize[i], lit = kLit[i];
        const double w = 14 + 30 * size, h = 9 + 19 * size;
        if (lit > 0) {
            SoftGlow(cr, cx, cy, 10 + 15 * size * lit, Lighter(colour, 0.25), 0.3 + 0.4 * lit);
        }
        CloudPuffs(cr, cx, cy, w, h, Mix(calm, Lighter(colour, 0.5), lit), lit > 0 ? 0.65 + 0.35 * lit : 0.7,
                   11 + c);
        if (i >= 3) {
            cairo_save(cr);
            SymbolPath(cr, c, cx, cy + 2, 3.2 + 1.8 * size);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            SetRgb(cr, Mix({0.45, 0.47, 0.53}, Darker(colour, 0.15), lit), 0.85);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    });
}

// Rainbow spark ---------------------------------------------------------------

cairo_surface_t* DrawMoveToRain()
{
    // A twinkling white star in a rainbow glow, turning as it pulses.
    return MakeStrip(kDropFrame, kDropFrame, 8, [](cairo_t* cr, int i) {
        const double cx = kCx, cy = kCx;
        double t = i / 7.0;
        for (int k = 0; k < kColours; ++k) {
            double ang = t * 0.8 + k * 2 * M_PI / kColours;
            SoftGlow(cr, cx + std::cos(ang) * 6, cy + std::sin(ang) * 6, 11 + 3 * t, RainbowColour(k), 0.35);
        }
        SoftGlow(cr, cx, cy, 12 + 4 * t, {1, 1, 0.95}, 0.8);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        StarPath(cr, cx, cy, 10 + 6 * t, 2.2, 4, t * 0.4);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 1, 1, 0.9, 0.7);
        StarPath(cr, cx, cy, 6 + 3 * t, 1.5, 4, M_PI / 4 + t * 0.4);
        cairo_fill(cr);
    });
}

}  // namespace sprites
