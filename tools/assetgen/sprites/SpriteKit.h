#ifndef TOOLS_ASSETGEN_SPRITES_SPRITEKIT_H
#define TOOLS_ASSETGEN_SPRITES_SPRITEKIT_H

#include <cairo.h>

#include <string>

// Shared drawing helpers for the game's sprites: the rainbow palette, the
// colour-blind symbols, the glossy drop body, text through DejaVu, strips.
// Every surface handed out here is a new CAIRO_FORMAT_ARGB32 image owned by
// the caller (cairo_surface_destroy).
namespace sprites {

struct Rgb {
    double r, g, b;
};

constexpr int kColours = 7;  // red, orange, yellow, green, blue, indigo, violet

// Base colour of drop colour c (0 = red .. 6 = violet).
Rgb RainbowColour(int c);
// Colour at a fractional position p (0..6) along the rainbow, interpolated.
Rgb RainbowAt(double p);
Rgb Mix(const Rgb& a, const Rgb& b, double t);
Rgb Lighter(const Rgb& c, double t);  // towards white
Rgb Darker(const Rgb& c, double t);   // towards black
void SetRgb(cairo_t* cr, const Rgb& c, double alpha = 1.0);

// A new transparent ARGB32 surface of w x h pixels.
cairo_surface_t* NewSurface(int w, int h);

// A strip of frames side by side: frameCount frames of fw x fh. draw(cr, i)
// is called with the origin moved to frame i's top-left and clipped to it.
template <typename F> cairo_surface_t* MakeStrip(int fw, int fh, int frameCount, F draw)
{
    cairo_surface_t* s = NewSurface(fw * frameCount, fh);
    cairo_t* cr = cairo_create(s);
    for (int i = 0; i < frameCount; ++i) {
        cairo_save(cr);
        cairo_rectangle(cr, fw * i, 0, fw, fh);
        cairo_clip(cr);
        cairo_translate(cr, fw * i, 0);
        draw(cr, i);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

// Paths -----------------------------------------------------------------
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Rain drop outline: round bulb of radius r centred at (cx, cy), pointed tip
// `tip` pixels above the bulb's centre. sx/sy stretch around the bulb centre.
void DropPath(cairo_t* cr, double cx, double cy, double r, double tip);
// Five-pointed star, heart and so on, centred at (cx, cy) with size s.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);
void HeartPath(cairo_t* cr, double cx, double cy, double s);
void BoltPath(cairo_t* cr, double cx, double cy, double s, bool horizontal);

// The colour-blind symbol of drop colour c (dot, ring, triangle, square,
// diamond, star, heart), filled with the current source, size s (~radius).
void SymbolPath(cairo_t* cr, int c, double cx, double cy, double s);
// Draws the symbol in soft white with a faint dark edge so it reads on every colour.
void DrawSymbol(cairo_t* cr, int c, double cx, double cy, double s, double alpha);

// The glossy rain drop of colour `base` centred on its bulb at (cx, cy).
struct DropLook {
    double glossy = 1.0;      // strength of highlights (0..1)
    double saturation = 1.0;  // 1 = full colour, 0 = grey
    double brightness = 0.0;  // -1 darker .. +1 lighter
    double alpha = 1.0;
    double outline = 1.0;  // strength of the dark rim
};
void DrawDrop(cairo_t* cr, const Rgb& base, double cx, double cy, double r, double tip, const DropLook& look);

// A soft round glow (radial gradient from colour at alpha to transparent).
void SoftGlow(cairo_t* cr, double cx, double cy, double radius, const Rgb& c, double alpha);
// A fluffy cloud made of overlapping soft puffs, centred at (cx, cy), size w x h.
void CloudPuffs(cairo_t* cr, double cx, double cy, double w, double h, const Rgb& c, double alpha,
                unsigned seed);

// Text ------------------------------------------------------------------
enum class Face { Sans, SansBold, Serif, SerifBold };
// Selects the DejaVu face at `size` pixels with metric hinting off, so that
// output does not depend on the desktop's font settings.
void UseFont(cairo_t* cr, Face face, double size);
double TextWidth(cairo_t* cr, const std::string& text);
// Draws text with its baseline at y and centred on cx, with an outline of
// width ow in colour oc (ow 0 = none), fill fc.
void DrawTextCentered(cairo_t* cr, const std::string& text, double cx, double baseline, const Rgb& fc,
                      const Rgb& oc, double ow, double alpha = 1.0);

// Deterministic small random numbers for scattered decoration.
class Rand {
public:
    explicit Rand(unsigned seed) : state(seed * 2654435761u + 12345u) {}
    unsigned Next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    double Unit() { return (Next() & 0xFFFFF) / double(0x100000); }  // [0, 1)
    double Range(double a, double b) { return a + (b - a) * Unit(); }

private:
    unsigned state;
};

}  // namespace sprites

#endif
