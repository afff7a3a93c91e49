/*
 * Paints the building blocks of the sprites with cairo: colour arithmetic, closed outlines, and
 * finished pieces such as the shaded drop, the glow, the cloud and outlined text. The path
 * functions just append contours to the context's current path, leaving the caller to choose
 * source and fill rule and then fill, stroke or clip; the painting functions do those steps
 * themselves. UseFont has to run before text is measured or drawn, because both use whatever font
 * the context holds. The font faces are the one thing remembered between calls: each is loaded at
 * first use and kept, and a missing font ends the program.
 */
#include "sprites/SpriteKit.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sprites {

namespace {

double Clamp01(double v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace

Rgb RainbowAt(double p)
{
    if (p <= 0)
        return RainbowColour(0);
    if (p >= kColours - 1)
        return RainbowColour(kColours - 1);
    // Here 0 < p < 6, so i + 1 is at most 6, the last colour. p = 2.25 gives i = 2 and a quarter
    // of the way from colour 2 to colour 3.
    int i = static_cast<int>(p);
    return Mix(RainbowColour(i), RainbowColour(i + 1), p - i);
}

Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Lighter(const Rgb& c, double t)
{
    return Mix(c, {1, 1, 1}, t);
}
Rgb Darker(const Rgb& c, double t)
{
    return Mix(c, {0, 0, 0}, t);
}

void SetRgb(cairo_t* cr, const Rgb& c, double alpha)
{
    cairo_set_source_rgba(cr, Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), alpha);
}

cairo_surface_t* NewSurface(int w, int h)
{
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Caps the radius at half the shorter side, so the arcs cannot overlap: 100 x 20 with r = 30
    // uses 10 and becomes a pill.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void DropPath(cairo_t* cr, double cx, double cy, double r, double tip)
{
    // The tip meets the bulb tangentially about 40 degrees above its equator.
    const double a = 40.0 * M_PI / 180.0;
    const double tx = cx, ty = cy - tip;
    // y grows downwards, so subtracting moves up. For r = 10 the right joint lies 7.66 right of
    // and 6.43 above the centre.
    const double rx = cx + r * std::cos(a), ry = cy - r * std::sin(a);
    const double lx = cx - r * std::cos(a);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, tx, ty);
    // Flanks: leave the tip steeply, then meet the bulb along its tangent.
    const double k = r * 0.55;
    // Both flanks put a control point on this line, k away from the joint, so curve and circle
    // share a direction there and no kink shows.
    const double ux = std::sin(a), uy = std::cos(a);  // arc direction at -a
    cairo_curve_to(cr, tx + r * 0.08, ty + tip * 0.30, rx - ux * k, ry - uy * k, rx, ry);
    // Angles grow clockwise on screen, so this runs from the right joint round the bottom to the
    // left one, 260 degrees.
    cairo_arc(cr, cx, cy, r, -a, M_PI + a);
    cairo_curve_to(cr, lx + ux * k, ry - uy * k, tx - r * 0.08, ty + tip * 0.30, tx, ty);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double rad = (i % 2 == 0) ? outer : inner;
        // Outer and inner corners alternate half a point apart, 36 degrees for five points; -M_PI
        // / 2 puts the first tip straight up when rotation is 0.
        double ang = rotation - M_PI / 2 + i * M_PI / points;
        double x = cx + rad * std::cos(ang), y = cy + rad * std::sin(ang);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void HeartPath(cairo_t* cr, double cx, double cy, double s)
{
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 1.35, cy + s * 0.05, cx - s * 0.85, cy - s * 1.15, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.85, cy - s * 1.15, cx + s * 1.35, cy + s * 0.05, cx, cy + s * 0.95);
    cairo_close_path(cr);
}

void BoltPath(cairo_t* cr, double cx, double cy, double s, bool horizontal)
{
    // A zig-zag bolt in a unit box (-1..1), pointing down; rotated for horizontal.
    static const double pts[][2] = {{0.15, -1.0},  {-0.55, 0.10}, {-0.05, 0.10}, {-0.30, 1.00},
                                    {0.55, -0.18}, {0.05, -0.18}, {0.40, -1.0}};
    cairo_new_sub_path(cr);
    for (int i = 0; i < 7; ++i) {
        double x = pts[i][0], y = pts[i][1];
        // A quarter turn takes (x, y) to (y, -x): the lower tip (-0.30, 1.00) becomes (1.00,
        // 0.30), so the bolt points right.
        if (horizontal) {
            double t = x;
            x = y;
            y = -t;
        }
        if (i == 0)
            cairo_move_to(cr, cx + x * s, cy + y * s);
        else
            cairo_line_to(cr, cx + x * s, cy + y * s);
    }
    cairo_close_path(cr);
}

void SymbolPath(cairo_t* cr, int c, double cx, double cy, double s)
{
    switch (c) {
    case 0:  // dot
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, s * 0.50, 0, 2 * M_PI);
        break;
    case 1:  // ring
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, s * 0.85, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        // Traced backwards so that the hole stays open under the winding rule too, not just under
        // the even-odd rule DrawSymbol sets.
        cairo_arc_negative(cr, cx, cy, s * 0.45, 2 * M_PI, 0);
        break;
    case 2:  // triangle
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy - s * 0.95);
        cairo_line_to(cr, cx + s * 0.95, cy + s * 0.70);
        cairo_line_to(cr, cx - s * 0.95, cy + s * 0.70);
        cairo_close_path(cr);
        break;
    case 3:  // square
        RoundedRect(cr, cx - s * 0.68, cy - s * 0.68, s * 1.36, s * 1.36, s * 0.12);
        break;
    case 4:  // diamond
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy - s * 1.0);
        cairo_line_to(cr, cx + s * 0.72, cy);
        cairo_line_to(cr, cx, cy + s * 1.0);
        cairo_line_to(cr, cx - s * 0.72, cy);
        cairo_close_path(cr);
        break;
    case 5:  // star
        // A five-pointed star reaches less far down than up; the shift evens this to about 0.97 s
        // above and 0.93 s below the centre.
        StarPath(cr, cx, cy + s * 0.08, s * 1.05, s * 0.45, 5, 0);
        break;
    // Also taken by a c outside 0..6.
    default:  // heart
        HeartPath(cr, cx, cy, s * 0.9);
        break;
    }
}

void DrawSymbol(cairo_t* cr, int c, double cx, double cy, double s, double alpha)
{
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // A faint shadow edge so the light symbol also reads on yellow.
    SymbolPath(cr, c, cx + 0.4, cy + 0.6, s);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.25, 0.30 * alpha);
    cairo_fill(cr);
    SymbolPath(cr, c, cx, cy, s);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.88 * alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawDrop(cairo_t* cr, const Rgb& base0, double cx, double cy, double r, double tip, const DropLook& look)
{
    // The weights sum to 1, so white stays white; pure red becomes 0.3 grey. Saturation is applied
    // before brightness.
    Rgb grey = {0.3 * base0.r + 0.59 * base0.g + 0.11 * base0.b,
                0.3 * base0.r + 0.59 * base0.g + 0.11 * base0.b,
                0.3 * base0.r + 0.59 * base0.g + 0.11 * base0.b};
    Rgb base = Mix(grey, base0, look.saturation);
    if (look.brightness > 0)
        base = Lighter(base, look.brightness);
    else if (look.brightness < 0)
        base = Darker(base, -look.brightness);
    const double a = look.alpha;

    cairo_save(cr);
    // Soft contact shadow under the bulb.
    cairo_save(cr);
    cairo_translate(cr, cx + r * 0.08, cy + r * 0.80);
    cairo_scale(cr, r * 0.9, r * 0.28);
    cairo_pattern_t* sh = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(sh, 0, 0.1, 0.1, 0.25, 0.22 * a * look.glossy);
    cairo_pattern_add_color_stop_rgba(sh, 1, 0.1, 0.1, 0.25, 0);
    cairo_set_source(cr, sh);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(sh);
    cairo_restore(cr);

    // Body: light upper left, rich middle, deeper lower right.
    DropPath(cr, cx, cy, r, tip);
    // The outer circle is wider than the bulb, so the bulb's edge stops short of the darkest stop.
    // A tip more than 1.25 r up gets that darkest colour, since cairo extends the last stop
    // outwards.
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.38, cy - r * 0.45, r * 0.1, cx, cy,
                                                        r * 1.25);
    Rgb hi = Lighter(base, 0.45), mid = base, lo = Darker(base, 0.28);
    cairo_pattern_add_color_stop_rgba(body, 0.0, hi.r, hi.g, hi.b, a);
    cairo_pattern_add_color_stop_rgba(body, 0.55, mid.r, mid.g, mid.b, a);
    cairo_pattern_add_color_stop_rgba(body, 1.0, lo.r, lo.g, lo.b, a);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    // Rim.
    SetRgb(cr, Darker(base, 0.45), 0.55 * a * look.outline);
    // Below r = 10 the floor of 0.8 holds, so small drops keep a visible rim; r = 20 gives 1.6.
    cairo_set_line_width(cr, std::max(0.8, r * 0.08));
    cairo_stroke(cr);

    // Light caught in the bottom of the bulb (refraction).
    cairo_save(cr);
    // The stroke used up the path, so it is built again as a clip. The glow reaches 1.7 r below
    // the centre and would otherwise spill out of the bulb.
    DropPath(cr, cx, cy, r, tip);
    cairo_clip(cr);
    cairo_pattern_t* refr = cairo_pattern_create_radial(cx + r * 0.15, cy + r * 0.95, 0, cx + r * 0.15,
                                                        cy + r * 0.95, r * 0.75);
    Rgb rl = Lighter(base, 0.7);
    cairo_pattern_add_color_stop_rgba(refr, 0, rl.r, rl.g, rl.b, 0.55 * a * look.glossy);
    cairo_pattern_add_color_stop_rgba(refr, 1, rl.r, rl.g, rl.b, 0);
    cairo_set_source(cr, refr);
    cairo_paint(cr);
    cairo_pattern_destroy(refr);
    cairo_restore(cr);

    // Main highlight: a tilted soft ellipse at the upper left.
    if (look.glossy > 0) {
        cairo_save(cr);
        // The last transform applies to the shape first: the unit circle is stretched, then
        // tilted, then moved. Calling scale before rotate would lose the tilt, since a turned
        // circle is still a circle.
        cairo_translate(cr, cx - r * 0.42, cy - r * 0.38);
        cairo_rotate(cr, -0.6);
        cairo_scale(cr, r * 0.20, r * 0.40);
        cairo_pattern_t* hl = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(hl, 0, 1, 1, 1, 0.95 * a * look.glossy);
        cairo_pattern_add_color_stop_rgba(hl, 0.6, 1, 1, 1, 0.55 * a * look.glossy);
        cairo_pattern_add_color_stop_rgba(hl, 1, 1, 1, 1, 0);
        cairo_set_source(cr, hl);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(hl);
        cairo_restore(cr);
        // A thin reflected arc along the lower right rim.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r * 0.78, 0.15, 1.05);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, std::max(0.8, r * 0.09));
        cairo_set_source_rgba(cr, 1, 1, 1, 0.55 * a * look.glossy);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void SoftGlow(cairo_t* cr, double cx, double cy, double radius, const Rgb& c, double alpha)
{
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.5, c.r, c.g, c.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    // The arc joins whatever path is already there, so callers should arrive with an empty one.
    // The glow stays set as the source afterwards.
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void CloudPuffs(cairo_t* cr, double cx, double cy, double w, double h, const Rgb& c, double alpha,
                unsigned seed)
{
    // One silhouette made of overlapping round puffs (a flat bottom row and a
    // humped top row), filled as a whole so no inner edges show, lit from above.
    Rand rnd(seed);
    // The group lets alpha fade the finished cloud as one piece and gives the rim's DEST_OVER a
    // layer holding nothing but the cloud.
    cairo_push_group(cr);
    cairo_new_path(cr);
    const double left = cx - w / 2, bottom = cy + h / 2;
    // Three humps: a small one left, the big one just left of the middle, a
    // middle-sized one right; each rests on the flat base.
    const double rs[3] = {0.34, 0.50, 0.40};
    const double xs[3] = {0.24, 0.47, 0.73};
    for (int i = 0; i < 3; ++i) {
        double pr = std::min(h * rs[i] * (1 + rnd.Range(-0.05, 0.05)), w * 0.30);
        double px = left + w * xs[i];
        double py = bottom - h * 0.30 - pr * 0.55;
        cairo_new_sub_path(cr);
        cairo_arc(cr, px, py, pr, 0, 2 * M_PI);
    }
    // The flat base.
    RoundedRect(cr, left, bottom - h * 0.5, w, h * 0.5, h * 0.25);
    // Overlapping circles count as one shape under this rule; even-odd would punch holes where two
    // cross.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_path_t* outline = cairo_copy_path(cr);
    Rgb top = Lighter(c, 0.75), bot = Darker(c, 0.06);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - h / 2, 0, bottom);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bot.r, bot.g, bot.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A soft rim: stroke the outline and keep only the part outside the fill.
    cairo_append_path(cr, outline);
    SetRgb(cr, Darker(c, 0.25), 0.35);
    cairo_set_line_width(cr, std::max(1.0, h * 0.05));
    // Paints beneath what the group already holds, so the opaque fill hides the inner half of the
    // stroke: h = 60 gives a width of 3, of which 1.5 shows.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_path_destroy(outline);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// Text -------------------------------------------------------------------

namespace {

const char* FacePath(Face face)
{
    switch (face) {
    case Face::Sans:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case Face::SansBold:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case Face::Serif:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    case Face::SerifBold:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
    }
    return "";
}

// The faces live for the whole run of the generator.
cairo_font_face_t* LoadFace(Face face)
{
    static FT_Library lib = nullptr;
    // Indexed by the order of Face, so a new face needs a longer array as well as a case in
    // FacePath.
    static cairo_font_face_t* faces[4] = {nullptr, nullptr, nullptr, nullptr};
    int idx = static_cast<int>(face);
    if (faces[idx])
        return faces[idx];
    if (!lib && FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "assetgen: FreeType could not be started\n");
        std::exit(1);
    }
    FT_Face ft = nullptr;
    if (FT_New_Face(lib, FacePath(face), 0, &ft) != 0) {
        std::fprintf(stderr, "assetgen: font %s is missing (install fonts-dejavu-core)\n", FacePath(face));
        std::exit(1);
    }
    // The cairo face refers to ft without owning it, so ft must not be closed while the cached
    // face is in use.
    faces[idx] = cairo_ft_font_face_create_for_ft_face(ft, 0);
    return faces[idx];
}

}  // namespace

void UseFont(cairo_t* cr, Face face, double size)
{
    cairo_set_font_face(cr, LoadFace(face));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
}

double TextWidth(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

void DrawTextCentered(cairo_t* cr, const std::string& text, double cx, double baseline, const Rgb& fc,
                      const Rgb& oc, double ow, double alpha)
{
    double x = cx - TextWidth(cr, text) / 2;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text.c_str());
    if (ow > 0) {
        SetRgb(cr, oc, alpha);
        // Half of a stroke falls inside the letters and is covered by the fill, so the width is
        // doubled to show ow pixels outside.
        cairo_set_line_width(cr, ow * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetRgb(cr, fc, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace sprites
