// The main window's frame (clips 61-66): one 800 x 600 picture with a leafy
// border, the friendly tree at the right whose twigs hold the seven slots,
// the leafy right-hand column behind the buttons and the meadow panel at the
// bottom. It is cut into the six frame pictures, each with its mask; the sky
// and the field stay transparent. Also the game logos (clips 3/74, 78, 60).

#include "AssetRegistry.h"
#include "AssetWriter.h"
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Slot positions of the tree (drop top-left); the drop's body is centred
// about (22, 22) from there.
const double kSlots[7][2] = {{558, 181}, {581, 225}, {599, 269}, {609, 310},
                             {619, 354}, {626, 400}, {635, 445}};

const Rgb kLeafDark = Hex(0x4F9A6A);
const Rgb kLeafMid = Hex(0x76BF7E);
const Rgb kLeafLight = Hex(0xA9DD9A);
const Rgb kBarkDark = Hex(0x8A6248);
const Rgb kBarkLight = Hex(0xC29A74);

// Centre of the trunk at window height y (it leans a little to the left as it rises).
double TrunkX(double y)
{
    return 706 + (y - 300) * 0.09;
}
double TrunkHalfWidth(double y)
{
    return 20 + std::max(0.0, y - 150) * 0.05;
}

void Leaf(cairo_t* cr, double x, double y, double size, double angle, const Rgb& c, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, size * 0.3, -size * 0.35, size * 0.8, -size * 0.3, size, 0);
    cairo_curve_to(cr, size * 0.8, size * 0.3, size * 0.3, size * 0.35, 0, 0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -size * 0.3, 0, size * 0.3);
    AddStop(g, 0, Lighten(c, 0.25), alpha);
    AddStop(g, 1, Darken(c, 0.1), alpha);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_move_to(cr, size * 0.1, 0);
    cairo_line_to(cr, size * 0.85, 0);
    SetColour(cr, Darken(c, 0.2), 0.35 * alpha);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A rounded clump of foliage: shaded blobs, then leaves on its rim.
void Foliage(cairo_t* cr, double x, double y, double r, Rng& rng)
{
    for (int i = 0; i < 6; ++i) {
        const double a = rng.Uniform(0, 2 * M_PI), d = rng.Uniform(0, r * 0.45);
        const double bx = x + std::cos(a) * d, by = y + std::sin(a) * d * 0.8,
                     br = r * rng.Uniform(0.45, 0.7);
        cairo_pattern_t* g = cairo_pattern_create_radial(bx - br * 0.3, by - br * 0.4, br * 0.1, bx, by, br);
        AddStop(g, 0, kLeafLight);
        AddStop(g, 0.6, kLeafMid);
        AddStop(g, 1, kLeafDark);
        cairo_set_source(cr, g);
        cairo_arc(cr, bx, by, br, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    for (int i = 0; i < 30; ++i) {
        const double a = rng.Uniform(0, 2 * M_PI), d = rng.Uniform(0.35, 0.9);
        const double lx = x + std::cos(a) * r * d, ly = y + std::sin(a) * r * d * 0.85;
        const Rgb c = i % 3 == 0 ? kLeafLight : (i % 3 == 1 ? kLeafMid : kLeafDark);
        Leaf(cr, lx, ly, rng.Uniform(9, 15), a + rng.Uniform(-0.6, 0.6), c, 0.95);
    }
}

void Blossoms(cairo_t* cr, double x0, double y0, double x1, double y1, int count, Rng& rng)
{
    static const uint32_t colours[] = {0xFFD1E3, 0xFFF0B3, 0xFFFFFF, 0xE6D4FF};
    for (int i = 0; i < count; ++i) {
        const double x = rng.Uniform(x0, x1), y = rng.Uniform(y0, y1), r = rng.Uniform(2, 3.5);
        SetColour(cr, Hex(colours[rng.Int(0, 3)]), 0.95);
        for (int p = 0; p < 5; ++p) {
            const double a = p * 2 * M_PI / 5;
            cairo_arc(cr, x + std::cos(a) * r, y + std::sin(a) * r, r * 0.75, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        SetColour(cr, Hex(0xF6C25B));
        cairo_arc(cr, x, y, r * 0.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void Trunk(cairo_t* cr, Rng& rng)
{
    // Outline from the roots up to where the crown hides it.
    cairo_move_to(cr, TrunkX(560) - TrunkHalfWidth(560) - 26, 560);
    for (int y = 540; y >= 60; y -= 10)
        cairo_line_to(cr, TrunkX(y) - TrunkHalfWidth(y), y);
    for (int y = 60; y <= 540; y += 10)
        cairo_line_to(cr, TrunkX(y) + TrunkHalfWidth(y), y);
    cairo_line_to(cr, TrunkX(560) + TrunkHalfWidth(560) + 26, 560);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(660, 0, 760, 0);
    AddStop(g, 0, kBarkDark);
    AddStop(g, 0.35, kBarkLight);
    AddStop(g, 1, Darken(kBarkDark, 0.1));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Bark strokes.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 60; ++i) {
        const double y = rng.Uniform(80, 540);
        const double x = TrunkX(y) + rng.Uniform(-0.8, 0.8) * TrunkHalfWidth(y);
        SetColour(cr, rng.Uniform(0, 1) < 0.5 ? Darken(kBarkDark, 0.15) : Lighten(kBarkLight, 0.2), 0.5);
        cairo_set_line_width(cr, rng.Uniform(1, 2.2));
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.Uniform(-2, 2), y + rng.Uniform(8, 20));
        cairo_stroke(cr);
    }
}

// A twig from the trunk to slot i, ending in a small leafy cup under the drop.
void Twig(cairo_t* cr, int i, Rng& rng)
{
    const double cx = kSlots[i][0] + 22, cy = kSlots[i][1] + 22;
    const double ty = cy + 6;
    const double tx = TrunkX(ty) - TrunkHalfWidth(ty) + 6;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, tx, ty - 6);
    cairo_curve_to(cr, tx - 20, ty + 6, cx + 20, cy + 26, cx, cy + 22);
    SetColour(cr, kBarkDark);
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    SetColour(cr, kBarkLight, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Leaves cupping the drop from below.
    for (int k = 0; k < 5; ++k) {
        const double a = M_PI * (0.05 + 0.9 * k / 4.0);
        Leaf(cr, cx, cy + 20, rng.Uniform(14, 18), a + M_PI * 0.0 - M_PI, k % 2 ? kLeafMid : kLeafLight, 1);
    }
}

SurfacePtr DrawFrame()
{
    SurfacePtr s = NewSurface(800, 600);
    CairoPtr crp = NewContext(s.get());
    cairo_t* cr = crp.get();
    Rng rng(61);

    // The right-hand column: a soft leafy backdrop behind the buttons.
    cairo_pattern_t* col = cairo_pattern_create_linear(0, 0, 0, 600);
    AddStop(col, 0, Hex(0x9FD6A0));
    AddStop(col, 0.5, Hex(0x8CCB94));
    AddStop(col, 1, Hex(0x7DBF86));
    cairo_move_to(cr, 800, 0);
    cairo_line_to(cr, 680, 0);
    for (int y = 0; y <= 600; y += 20)
        cairo_line_to(cr, 676 + 8 * std::sin(y * 0.05) + (y > 480 ? -30 : 0), y);
    cairo_line_to(cr, 800, 600);
    cairo_close_path(cr);
    cairo_set_source(cr, col);
    cairo_fill(cr);
    cairo_pattern_destroy(col);
    for (int i = 0; i < 40; ++i)
        Foliage(cr, rng.Uniform(700, 810), rng.Uniform(0, 520), rng.Uniform(26, 40), rng);
    // A light wash so the buttons stand out from the leaves, fading in and
    // out at its top and bottom.
    cairo_push_group(cr);
    cairo_pattern_t* wash = cairo_pattern_create_linear(680, 0, 800, 0);
    AddStop(wash, 0, Hex(0xF4FFF0), 0.0);
    AddStop(wash, 0.4, Hex(0xF4FFF0), 0.45);
    AddStop(wash, 1, Hex(0xF4FFF0), 0.55);
    cairo_set_source(cr, wash);
    cairo_rectangle(cr, 680, 200, 120, 360);
    cairo_fill(cr);
    cairo_pattern_destroy(wash);
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 200, 0, 560);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0.2, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(fade, 0.85, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);

    Trunk(cr, rng);
    for (int i = 0; i < 7; ++i)
        Twig(cr, i, rng);

    // The crown: clumps from the top right over the tree's upper slots.
    const double crown[][3] = {{760, 30, 70},  {690, 40, 64},  {620, 40, 52}, {580, 90, 38},  {650, 110, 50},
                               {730, 120, 60}, {790, 150, 50}, {560, 20, 40}, {700, 170, 40}, {620, 150, 30}};
    for (const auto& c : crown)
        Foliage(cr, c[0], c[1], c[2], rng);
    Blossoms(cr, 560, 10, 790, 180, 40, rng);

    // Left border: a vine of leaves down the edge, a leafy corner at the top left.
    SetColour(cr, Hex(0x7DBF86));
    cairo_move_to(cr, 0, 0);
    for (int y = 0; y <= 560; y += 20)
        cairo_line_to(cr, 9 + 3 * std::sin(y * 0.07), y);
    cairo_line_to(cr, 0, 560);
    cairo_close_path(cr);
    cairo_fill(cr);
    for (int y = 10; y < 540; y += 16) {
        Leaf(cr, 8, y, rng.Uniform(11, 16), rng.Uniform(-0.5, 0.6), y % 32 ? kLeafMid : kLeafLight, 1);
        Leaf(cr, 6, y + 8, rng.Uniform(9, 12), M_PI * 0.5 + rng.Uniform(-0.3, 0.3), kLeafDark, 0.9);
    }
    const double corner[][3] = {{10, 8, 40}, {60, 0, 32}, {0, 60, 30}, {110, -8, 24}};
    for (const auto& c : corner)
        Foliage(cr, c[0], c[1], c[2], rng);
    Blossoms(cr, 0, 0, 110, 60, 10, rng);
    // Along the top edge: a slim vine with hanging leaves.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 100, 4);
    for (int x = 100; x <= 600; x += 10)
        cairo_line_to(cr, x, 4 + 3 * std::sin(x * 0.03));
    SetColour(cr, Hex(0x6FAF78));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int x = 110; x < 600; x += 22) {
        Leaf(cr, x, 5 + 3 * std::sin(x * 0.03), rng.Uniform(10, 15), M_PI * 0.5 + rng.Uniform(-0.7, 0.7),
             x % 44 ? kLeafMid : kLeafLight, 1);
    }

    // Bottom: a meadow ridge in front of the field's bottom row, the panel below.
    cairo_move_to(cr, 0, 600);
    cairo_line_to(cr, 0, 530);
    for (int x = 0; x <= 800; x += 10) {
        const double ridge = x < 20 || x > 590 ? 532
                                               : 565 + 2 * std::sin(x * 0.09) + 1.2 * std::sin(x * 0.31);
        cairo_line_to(cr, x, ridge);
    }
    cairo_line_to(cr, 800, 600);
    cairo_close_path(cr);
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, 530, 0, 600);
    AddStop(ground, 0, Hex(0x9ED68E));
    AddStop(ground, 0.4, Hex(0x86C47A));
    AddStop(ground, 1, Hex(0x6FAE6A));
    cairo_set_source(cr, ground);
    cairo_fill(cr);
    cairo_pattern_destroy(ground);
    // Grass blades along the ridge, and flowers in the panel.
    for (int i = 0; i < 260; ++i) {
        const double x = rng.Uniform(0, 800);
        // Short blades over the field, so the bottom row of drops stays readable.
        const bool field = x >= 20 && x <= 590;
        const double base = field ? 570 : 534;
        const double y = base + rng.Uniform(0, field ? 28 : 40),
                     h = field ? rng.Uniform(3, 7) : rng.Uniform(5, 12);
        SetColour(cr, rng.Uniform(0, 1) < 0.5 ? Hex(0x6BB566) : Hex(0xB6E3A0), 0.8);
        cairo_set_line_width(cr, 1.6);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 1, y - h * 0.5, x + 2, y - h * 0.8, x + rng.Uniform(-3, 4), y - h);
        cairo_stroke(cr);
    }
    Blossoms(cr, 10, 575, 790, 598, 40, rng);
    // A soft shadow under the ridge edge helps the drops sit in the grass.
    cairo_surface_flush(s.get());
    return s;
}

SurfacePtr Crop(cairo_surface_t* src, int x, int y, int w, int h)
{
    SurfacePtr s = NewSurface(w, h);
    CairoPtr cr = NewContext(s.get());
    cairo_set_source_surface(cr.get(), src, -x, -y);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    return s;
}

bool WriteFrame(AssetWriter& out)
{
    SurfacePtr frame = DrawFrame();
    struct Piece {
        const char* name;
        int x, y, w, h;
    };
    const Piece pieces[] = {
        {"bg_0_0", 0, 0, 173, 318},    {"bg_173_0", 173, 0, 363, 40},      {"bg_536_0", 536, 0, 264, 318},
        {"bg_0_318", 0, 318, 40, 206}, {"bg_598_318", 597, 318, 203, 206}, {"bg_0_524", 0, 524, 800, 76},
    };
    bool ok = true;
    for (const Piece& p : pieces) {
        SurfacePtr s = Crop(frame.get(), p.x, p.y, p.w, p.h);
        const std::string base = std::string("Interface/MainWindow/") + p.name;
        ok = out.WriteJpegWithMask(base + ".jpg", base + ".gif", s.get(), 92) && ok;
    }
    return ok;
}

// ---- Logos -----------------------------------------------------------------

// The game's name on a soft cloud plaque under a small rainbow. look: 0 normal,
// 1 pressed (darker, nudged down), 2 hover (brighter, glowing).
void DrawLogo(cairo_t* cr, double w, double h, int look)
{
    const double dy = look == 1 ? 2 : 0;
    cairo_translate(cr, 0, dy);
    if (look == 2)
        Glow(cr, w / 2, h / 2, w * 0.6, Hex(0xFFF6C0), 0.7);
    // Cloud plaque.
    CloudPath(cr, w / 2, h * 0.55, w * 1.05, h * 0.75, 5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, h * 0.2, 0, h);
    AddStop(g, 0, Hex(0xFFFFFF));
    AddStop(g, 1, look == 1 ? Hex(0xC9D0EC) : Hex(0xDDE4F8));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Small rainbow over the words.
    cairo_set_line_width(cr, 3.2);
    for (int i = 0; i < 7; ++i) {
        SetColour(cr, RainbowColour(i), 0.95);
        cairo_arc(cr, w / 2, h * 0.52, w * 0.36 - i * 3.2, M_PI * 1.08, M_PI * 1.92);
        cairo_stroke(cr);
    }
    const Rgb ink = look == 1 ? Hex(0x4A5A9A) : Hex(0x5566B0);
    SelectFont(cr, h * 0.2, true);
    DrawOutlinedText(cr, "Raintree", w / 2, h * 0.6, TextAlign::Centre, ink, Hex(0xFFFFFF), 2.5);
    SelectFont(cr, h * 0.2, true);
    DrawOutlinedText(cr, "Arcus", w / 2, h * 0.82, TextAlign::Centre, Hex(0x8A5BC4), Hex(0xFFFFFF), 2.5);
}

bool WriteLogos(AssetWriter& out)
{
    const int w = 134, h = 118;
    SurfacePtr logo = MakeStrip(w, h, 3, [](cairo_t* cr, int frame) { DrawLogo(cr, w, h, frame); });
    bool ok = out.WriteJpegWithMask("Interface/LogoIntro.jpg", "Interface/LogoIntro.gif", logo.get());

    SurfacePtr big = MakeStrip(150, 130, 1, [](cairo_t* cr, int) { DrawLogo(cr, 150, 130, 0); });
    ok = out.WriteJpegWithMask("Game/logo1.jpg", "Game/logo1.gif", big.get()) && ok;

    // The small emblem at the bottom left: a drop with a leaf, kept inside the
    // frame's left border so it never hides the field.
    SurfacePtr small = MakeStrip(16, 30, 1, [](cairo_t* cr, int) {
        cairo_move_to(cr, 8, 3);
        cairo_curve_to(cr, 12, 12, 15, 16, 15, 21);
        cairo_curve_to(cr, 15, 26, 11, 29, 8, 29);
        cairo_curve_to(cr, 5, 29, 1, 26, 1, 21);
        cairo_curve_to(cr, 1, 16, 4, 12, 8, 3);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, 29);
        AddStop(g, 0, Hex(0xBFE6FF));
        AddStop(g, 1, Hex(0x5AA6E6));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        Glow(cr, 6, 18, 4, Hex(0xFFFFFF), 0.9);
    });
    ok = out.WriteTga("Interface/vantorlogo_small.tga", small.get()) && ok;
    return ok;
}

}  // namespace

ASSETGEN_REGISTER(scene_main_frame, WriteFrame, ClipRange(kClipFrameFirst, kClipFrameLast));
ASSETGEN_REGISTER(scene_logos, WriteLogos, ClipRange(kClipIntroLogo), ClipRange(kClipButtonLogo),
                  ClipRange(kClipGameLogo), ClipRange(kClipSmallEmblem));
