/*
 * Gives the picture code owned cairo surfaces and contexts, and builds colour, path, pixel and
 * text steps on them. Blur and FadeSurface change surface memory directly, so they flush cairo
 * before reading and mark the surface dirty after writing. The text helpers depend on the font
 * last set on the context: FitWords and WordGroup choose a size through TextFit, which also logs
 * it, and drawing then uses that font. Random shapes draw on a seeded Rng, so equal seeds repeat
 * them.
 */
#include "Paint.h"

#include "ArtLanguage.h"

#include <algorithm>
#include <cmath>
#include <vector>

SurfacePtr NewSurface(int w, int h)
{
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    return s;  // cairo clears new image surfaces
}

CairoPtr NewContext(cairo_surface_t* s)
{
    CairoPtr cr(cairo_create(s));
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_GOOD);
    return cr;
}

SurfacePtr MakeStrip(int frameW, int frameH, int frames,
                     const std::function<void(cairo_t* cr, int frame)>& draw)
{
    SurfacePtr s = NewSurface(frameW * frames, frameH);
    for (int f = 0; f < frames; ++f) {
        // A fresh context per frame: no state leaks from one frame to the next.
        CairoPtr cr = NewContext(s.get());
        // The clip is set before the translation, so it is in strip coordinates: with frameW 40,
        // frame 2 may paint x from 80 to 120.
        cairo_rectangle(cr.get(), f * frameW, 0, frameW, frameH);
        cairo_clip(cr.get());
        cairo_translate(cr.get(), f * frameW, 0);
        draw(cr.get(), f);
    }
    cairo_surface_flush(s.get());
    return s;
}

SurfacePtr CropFrame(cairo_surface_t* strip, int frames, int frame)
{
    // The division drops a remainder: a 100-pixel strip of 3 frames gives 33-pixel frames and
    // leaves out column 99. frames must not be zero.
    const int fw = cairo_image_surface_get_width(strip) / frames;
    const int h = cairo_image_surface_get_height(strip);
    SurfacePtr s = NewSurface(fw, h);
    CairoPtr cr = NewContext(s.get());
    cairo_set_source_surface(cr.get(), strip, -fw * frame, 0);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    return s;
}

Rgb Hex(uint32_t v)
{
    // Each byte becomes a fraction of 255: 0xFF9F43 gives r = 1, g about 0.62 and b about 0.26.
    // The top eight bits are ignored.
    return Rgb{((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Lighten(const Rgb& c, double t)
{
    return Mix(c, Rgb{1, 1, 1}, t);
}
Rgb Darken(const Rgb& c, double t)
{
    return Mix(c, Rgb{0, 0, 0}, t);
}

void SetColour(cairo_t* cr, const Rgb& c, double alpha)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void AddStop(cairo_pattern_t* p, double offset, const Rgb& c, double alpha)
{
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

Rgb RainbowColour(int index)
{
    static const uint32_t colours[7] = {
        0xF2555A,  // red
        0xFF9F43,  // orange
        0xFFDE4D,  // yellow
        0x5FCF6B,  // green
        0x4AA8F0,  // blue
        0x5B63D6,  // indigo
        0xA65CD9,  // violet
    };
    return Hex(colours[std::clamp(index, 0, 6)]);
}

namespace {

// One horizontal or vertical box pass over premultiplied 32-bit pixels.
void BoxPass(std::vector<uint32_t>& src, std::vector<uint32_t>& dst, int w, int h, int r, bool horizontal)
{
    const int len = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    const int win = 2 * r + 1;
    for (int line = 0; line < lines; ++line) {
        // Positions past the ends read the edge pixel again, so each window holds win samples and
        // borders do not fade out.
        auto at = [&](int i) -> uint32_t& {
            const int c = std::clamp(i, 0, len - 1);
            return horizontal ? src[size_t(line) * w + c] : src[size_t(c) * w + line];
        };
        uint32_t sum[4] = {0, 0, 0, 0};
        for (int i = -r; i <= r; ++i) {
            const uint32_t p = at(i);
            for (int c = 0; c < 4; ++c)
                sum[c] += (p >> (c * 8)) & 255;
        }
        for (int i = 0; i < len; ++i) {
            // Adding half of win rounds to nearest: a sum of 11 over 3 gives 12 / 3 = 4. The mean
            // stays within 255, so no channel spills into the next.
            uint32_t out = 0;
            for (int c = 0; c < 4; ++c)
                out |= ((sum[c] + win / 2) / win) << (c * 8);
            (horizontal ? dst[size_t(line) * w + i] : dst[size_t(i) * w + line]) = out;
            // The step to i + 1 gains pixel i + r + 1 and loses i - r, so the cost does not grow
            // with the radius. A negative difference wraps, and the unsigned sum still comes out
            // right.
            const uint32_t add = at(i + r + 1), sub = at(i - r);
            for (int c = 0; c < 4; ++c)
                sum[c] += ((add >> (c * 8)) & 255) - ((sub >> (c * 8)) & 255);
        }
    }
}

}  // namespace

void Blur(cairo_surface_t* s, int radius)
{
    if (radius < 1)
        return;
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    uint8_t* data = cairo_image_surface_get_data(s);
    std::vector<uint32_t> a(size_t(w) * h), b(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<uint32_t*>(data + size_t(y) * stride), w, &a[size_t(y) * w]);
    // Each box reaches half the radius, since three passes add up: radius 7 gives r = 3, and
    // radius 1 is raised to 1.
    const int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(a, b, w, h, r, true);
        BoxPass(b, a, w, h, r, false);
    }
    for (int y = 0; y < h; ++y)
        std::copy_n(&a[size_t(y) * w], w, reinterpret_cast<uint32_t*>(data + size_t(y) * stride));
    cairo_surface_mark_dirty(s);
}

void FadeSurface(cairo_surface_t* s, double alpha)
{
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    uint8_t* data = cairo_image_surface_get_data(s);
    // A scale of 256 keeps alpha 1 exact, as 255 * 256 >> 8 is 255. At 0.5, k is 128 and a byte of
    // 200 becomes 100. Colour bytes shrink along with alpha because the pixels are premultiplied.
    const int k = int(std::lround(std::clamp(alpha, 0.0, 1.0) * 256));
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x], out = 0;
            for (int c = 0; c < 4; ++c)
                out |= ((((p >> (c * 8)) & 255) * k) >> 8) << (c * 8);
            row[x] = out;
        }
    }
    cairo_surface_mark_dirty(s);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // A larger radius would make the corner arcs overlap: a 40 x 10 box asked for r = 8 gets 5.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void CloudPath(cairo_t* cr, double cx, double cy, double w, double h, uint32_t seed)
{
    Rng rng(seed);
    // Puffs along the upper half of an ellipse, bigger in the middle.
    const int puffs = 7;
    for (int i = 0; i < puffs; ++i) {
        // The middle puff, i = 3, has t = 0.5 and bulge 1: its radius is about 0.48 h and its
        // centre lies 0.04 h above cy.
        const double t = (i + 0.5) / puffs;  // 0..1 left to right
        const double ang = M_PI * (1 - t);
        const double px = cx + std::cos(ang) * w * 0.36;
        const double bulge = std::sin(ang);
        const double pr = h * (0.26 + 0.22 * bulge) * rng.Uniform(0.9, 1.1);
        const double py = cy + h * 0.18 - bulge * h * 0.22;
        // The circles turn the same way as the base, so cairo's default winding rule fills them as
        // one shape; a stroke would show inner edges.
        cairo_new_sub_path(cr);
        cairo_arc(cr, px, py, pr, 0, 2 * M_PI);
    }
    // The flat, rounded base.
    RoundedRect(cr, cx - w * 0.42, cy - h * 0.05, w * 0.84, h * 0.45, h * 0.22);
}

void Glow(cairo_t* cr, double x, double y, double radius, const Rgb& c, double alpha)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    AddStop(p, 0, c, alpha);
    AddStop(p, 0.4, c, alpha * 0.55);
    AddStop(p, 1, c, 0);
    cairo_set_source(cr, p);
    // The arc joins a path already open on cr, so start with none. The glow stays cr's source
    // after the return.
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

uint64_t Rng::Next()
{
    // The state moves by a fixed odd step and only the output is scrambled, so a seed of 0 works
    // too.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::Uniform(double lo, double hi)
{
    return lo + (hi - lo) * double(Next() >> 11) / double(1ull << 53);
}

int Rng::Int(int lo, int hi)
{
    // Both ends are included: Int(2, 5) takes the remainder by 4, 0 to 3, and adds 2. hi must not
    // be below lo.
    return lo + int(Next() % uint64_t(hi - lo + 1));
}

void SelectFont(cairo_t* cr, double size, bool bold, bool serif)
{
    cairo_select_font_face(cr, serif ? "DejaVu Serif" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double TextWidth(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

std::string FitWords(cairo_t* cr, const char* english, double size, double maxWidth, bool bold,
                     double minSize)
{
    const std::string text = Tr(english);
    // FitSize leaves cr's font at the size it returns; NoteLine measures with that font and the
    // caller draws with it.
    const double used = TextFit::FitSize(cr, text, size, minSize, maxWidth,
                                         [bold](cairo_t* c, double px) { SelectFont(c, px, bold); });
    TextFit::NoteLine(cr, text, used, minSize, maxWidth);
    return text;
}

WordGroup::WordGroup(cairo_t* cr, const char* group, const std::vector<Item>& items, double size, bool bold,
                     double minSize)
    : cr_(cr), bold_(bold)
{
    const FontAtSize font = [bold](cairo_t* c, double px) { SelectFont(c, px, bold); };
    for (const Item& item : items)
        labels_.push_back({Tr(item.english), item.maxWidth});
    // The shared size depends on the widest fit problem in the row, so every label must be in
    // labels_ first.
    size_ = TextFit::FitGroup(cr, labels_, size, minSize, font);
    for (const TextFit::Label& label : labels_)
        TextFit::NoteGroupLine(cr, group, label, size, size_, minSize, font);
}

const std::string& WordGroup::Use(size_t i) const
{
    // The font is set again on each call because other drawing on cr may have changed it. An index
    // past the last label throws.
    SelectFont(cr_, size_, bold_);
    return labels_.at(i).text;
}

namespace {

double StartX(cairo_t* cr, const std::string& text, double x, TextAlign align)
{
    const double w = TextWidth(cr, text);
    if (align == TextAlign::Centre)
        return x - w / 2;
    if (align == TextAlign::Right)
        return x - w;
    return x;
}

}  // namespace

double DrawText(cairo_t* cr, const std::string& text, double x, double y, TextAlign align)
{
    cairo_move_to(cr, StartX(cr, text, x, align), y);
    cairo_show_text(cr, text.c_str());
    return TextWidth(cr, text);
}

double DrawOutlinedText(cairo_t* cr, const std::string& text, double x, double y, TextAlign align,
                        const Rgb& fill, const Rgb& outline, double outlineWidth)
{
    const double sx = StartX(cr, text, x, align);
    cairo_save(cr);
    cairo_move_to(cr, sx, y);
    cairo_text_path(cr, text.c_str());
    SetColour(cr, outline);
    // A stroke is centred on the letter's edge, and the fill then covers its inner half: an
    // outlineWidth of 3 strokes 6 pixels and shows 3 outside.
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    SetColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
    return TextWidth(cr, text);
}
