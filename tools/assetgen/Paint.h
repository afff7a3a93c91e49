#ifndef TOOLS_ASSETGEN_PAINT_H
#define TOOLS_ASSETGEN_PAINT_H

#include "TextFit.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Small drawing helpers shared by the picture generators: owned cairo
// handles, frame strips, colours, soft blur, a seeded random source and text.

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;

// A cleared (fully transparent) ARGB32 surface of w x h pixels.
SurfacePtr NewSurface(int w, int h);
CairoPtr NewContext(cairo_surface_t* s);

// Frames side by side, each frameW x frameH: draw is called once per frame
// with the context translated to the frame's top-left and clipped to it.
SurfacePtr MakeStrip(int frameW, int frameH, int frames,
                     const std::function<void(cairo_t* cr, int frame)>& draw);

// Copies frame `frame` of a strip with `frames` equal frames into a new surface.
SurfacePtr CropFrame(cairo_surface_t* strip, int frames, int frame);

// Colour with components 0..1.
struct Rgb {
    double r = 0, g = 0, b = 0;
};
Rgb Hex(uint32_t rrggbb);
Rgb Mix(const Rgb& a, const Rgb& b, double t);  // t = 0 gives a
Rgb Lighten(const Rgb& c, double t);            // towards white
Rgb Darken(const Rgb& c, double t);             // towards black
void SetColour(cairo_t* cr, const Rgb& c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double offset, const Rgb& c, double alpha = 1.0);

// The seven rainbow colours of the game, red (0) to violet (6), pastel but clear.
Rgb RainbowColour(int index);

// Three-pass box blur of the whole surface (close to a Gaussian of about
// radius/1.7 sigma). Works on premultiplied data, so alpha edges stay clean.
void Blur(cairo_surface_t* s, int radius);

// Multiplies the surface's alpha by `alpha` (0..1).
void FadeSurface(cairo_surface_t* s, double alpha);

// Paths.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A cloud-like outline: overlapping circles along an ellipse, bottom flattened.
void CloudPath(cairo_t* cr, double cx, double cy, double w, double h, uint32_t seed);

// A soft radial glow of colour c around (x, y), alpha falling from `alpha` to 0.
void Glow(cairo_t* cr, double x, double y, double radius, const Rgb& c, double alpha);

// Deterministic random numbers (SplitMix64), so every run writes the same bytes.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    double Uniform(double lo, double hi);  // [lo, hi)
    int Int(int lo, int hi);               // [lo, hi]
private:
    uint64_t state_;
};

// Text in a free font (DejaVu). Sizes are pixels.
enum class TextAlign { Left, Centre, Right };
void SelectFont(cairo_t* cr, double size, bool bold = false, bool serif = false);
// Draws text with its baseline at y; returns the advance width.
double DrawText(cairo_t* cr, const std::string& text, double x, double y, TextAlign align);
// Same, with a soft outline (halo) under the letters in `outline` colour.
double DrawOutlinedText(cairo_t* cr, const std::string& text, double x, double y, TextAlign align,
                        const Rgb& fill, const Rgb& outline, double outlineWidth);
double TextWidth(cairo_t* cr, const std::string& text);

// Words of a picture on one line: the translation of `english` in the
// thread's language, with the font (DejaVu Sans, bold or not) set to the
// largest size from `size` down to minSize at which it is no wider than
// maxWidth, recorded in the fit log. Returns the text to draw.
std::string FitWords(cairo_t* cr, const char* english, double size, double maxWidth, bool bold,
                     double minSize = kMinTextPx);

// A row of labels that share one size: the translations of the English
// texts, each with the room across it has, set at the largest size from
// `size` down to minSize at which all of them fit, and recorded in the fit
// log as `group`. Draw them in the order given, each after Use(i), which
// sets the font to the row's size.
class WordGroup {
public:
    struct Item {
        const char* english;
        double maxWidth;
    };
    WordGroup(cairo_t* cr, const char* group, const std::vector<Item>& items, double size, bool bold,
              double minSize = kMinTextPx);
    // Sets cr's font to the row's size and returns label i's text.
    const std::string& Use(size_t i) const;
    double Size() const { return size_; }

private:
    cairo_t* cr_;  // borrowed for the group's life
    std::vector<TextFit::Label> labels_;
    double size_ = 0;
    bool bold_ = false;
};

#endif
