#include "sprites/SpriteArt.h"

#include "sprites/SpriteKit.h"

#include "engine/FontCharsets.h"
#include "engine/Utf8.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <string>
#include <vector>

// Glyph strips for the game's bitmap fonts. Row 0 is the marker row: the pixel
// at (0, 0) has the separator colour, and every glyph's columns are one run of
// another colour, separated from the next by at least one separator pixel.
// Glyphs are drawn below it from DejaVu. Each glyph's run includes `pad`
// columns of room on both sides for its outline; the game draws these fonts
// with a negative letter spacing of about 2 x pad, which gives back the
// font's own advance.
namespace sprites {

namespace {

struct FontStyle {
    Face face;
    double size;  // pixels
    double pad;   // room left and right of each glyph, pixels
    Rgb fill;
    Rgb outline;
    double outlineWidth;  // 0 = none
    double shadow;        // opacity of a soft drop shadow, 0 = none
    int height;           // strip height including the marker row; 0 = from the font
    double baseline;      // baseline row; 0 = from the font
    double condense = 1;  // width of the letters against the face's own, 1 = as drawn
};

// The face at the style's size, narrowed by its condense factor.
void UseStyleFont(cairo_t* cr, const FontStyle& st)
{
    UseFont(cr, st.face, st.size);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, st.size * st.condense, st.size);
    cairo_set_font_matrix(cr, &m);
}

const Rgb kSeparator = {1.0, 0.0, 1.0};  // magenta: never part of a glyph
const Rgb kRunMark = {0.0, 0.0, 0.0};

// The characters of a UTF-8 character set, each as its own UTF-8 text (the
// way cairo takes it).
std::vector<std::string> Characters(const char* charset)
{
    std::vector<std::string> out;
    const char* const end = charset + std::strlen(charset);
    for (const char* p = charset; p != end;)
        out.push_back(EncodeUtf8(DecodeUtf8(p, end)));
    return out;
}

// Blanks are measured by their advance: they have no ink.
bool IsBlank(const std::string& ch)
{
    return ch == " " || ch == "\u00A0";
}

struct GlyphBox {
    int x;      // first column of the run
    int w;      // run length
    double dx;  // pen x relative to the run start
};

// Lays out the glyph runs and returns the strip width.
int Layout(cairo_t* cr, const std::vector<std::string>& chars, const FontStyle& st,
           std::vector<GlyphBox>& boxes)
{
    int x = 1;  // column 0 is the separator sample
    for (const std::string& ch : chars) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, ch.c_str(), &e);
        double left = std::min(0.0, e.x_bearing);
        double right = std::max(e.x_advance, e.x_bearing + e.width);
        // The blank keeps the face's own width in a condensed style: narrow
        // letters read best with a full word space between them.
        if (IsBlank(ch))
            left = 0, right = e.x_advance / st.condense;
        int w = static_cast<int>(std::ceil(right - left + 2 * st.pad));
        if (w < 1)
            w = 1;
        boxes.push_back({x, w, st.pad - left});
        x += w + 1;  // one separator column between runs
    }
    return x;
}

// Renders the strip; coverageOnly draws white glyphs on transparent (for a mask).
cairo_surface_t* RenderStrip(const std::vector<std::string>& chars, const FontStyle& st, bool coverageOnly)
{
    cairo_surface_t* probe = NewSurface(1, 1);
    cairo_t* pc = cairo_create(probe);
    UseStyleFont(pc, st);
    std::vector<GlyphBox> boxes;
    int width = Layout(pc, chars, st, boxes);
    cairo_font_extents_t fe;
    cairo_font_extents(pc, &fe);
    cairo_destroy(pc);
    cairo_surface_destroy(probe);

    int height = st.height;
    if (height == 0)
        height = 1 + static_cast<int>(std::ceil(fe.ascent + fe.descent + 2 * st.pad));
    double baseline = st.baseline > 0 ? st.baseline : 1 + st.pad + fe.ascent;

    cairo_surface_t* s = NewSurface(width, height);
    cairo_t* cr = cairo_create(s);
    UseStyleFont(cr, st);
    for (size_t i = 0; i < chars.size(); ++i) {
        const GlyphBox& b = boxes[i];
        const char* text = chars[i].c_str();
        cairo_save(cr);
        cairo_rectangle(cr, b.x, 1, b.w, height - 1);
        cairo_clip(cr);
        cairo_new_path(cr);
        double px = b.x + b.dx;
        if (coverageOnly) {
            cairo_move_to(cr, px, baseline);
            cairo_text_path(cr, text);
            cairo_set_source_rgb(cr, 1, 1, 1);
            if (st.outlineWidth > 0) {
                cairo_set_line_width(cr, st.outlineWidth * 2);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke_preserve(cr);
            }
            cairo_fill(cr);
        } else {
            if (st.shadow > 0) {
                cairo_move_to(cr, px + 1, baseline + 1);
                cairo_text_path(cr, text);
                cairo_set_source_rgba(cr, 0.1, 0.1, 0.3, st.shadow);
                if (st.outlineWidth > 0) {
                    cairo_set_line_width(cr, st.outlineWidth * 2);
                    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                    cairo_stroke_preserve(cr);
                }
                cairo_fill(cr);
            }
            cairo_move_to(cr, px, baseline);
            cairo_text_path(cr, text);
            if (st.outlineWidth > 0) {
                SetRgb(cr, st.outline);
                cairo_set_line_width(cr, st.outlineWidth * 2);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke_preserve(cr);
            }
            SetRgb(cr, st.fill);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    // The marker row, written last and opaque so nothing blends into it.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, 0, 0, width, 1);
    SetRgb(cr, coverageOnly ? Rgb{1, 1, 1} : kSeparator);
    cairo_fill(cr);
    if (!coverageOnly) {
        for (const GlyphBox& b : boxes)
            cairo_rectangle(cr, b.x, 0, b.w, 1);
        SetRgb(cr, kRunMark);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

}  // namespace

cairo_surface_t* DrawFontForWindows()
{
    // Window texts ("Start new game?") on the light window backgrounds:
    // deep blue letters with a white rim. Drawn with spacing -3. The
    // translations' letters follow the ASCII glyphs, as in the tips font.
    FontStyle st{Face::SansBold, 18, 1.5, {0.16, 0.22, 0.48}, {1, 1, 1}, 1.4, 0.25, 0, 0};
    return RenderStrip(Characters(kFontCharsetTips), st, false);
}

cairo_surface_t* DrawTipsFont()
{
    // Tip texts inside the pale bubbles; drawn with spacing -2 and line gap -5.
    // The letters are narrowed so that a line holds more words: the bubbles
    // justify every line but the last, and with few words to a line the
    // blanks between them grew wide.
    // The strip holds the accented letters, Cyrillic and the typographic
    // marks of every translation after the ASCII glyphs; the face's ascent
    // leaves room for the accents over capitals (É, Й) and its descent for
    // the ogonek (ą) and the low quotes („).
    FontStyle st{Face::SansBold, 13, 1.0, {0.22, 0.23, 0.42}, {1, 1, 1}, 0, 0, 0, 0, 0.86};
    return RenderStrip(Characters(kFontCharsetTips), st, false);
}

cairo_surface_t* DrawScoreFont()
{
    // Panel digits. The panel writes them (box height - 21) / 2 + 3 below the
    // box top, one row lower than the strip's (the marker row is skipped), so
    // the digits sit high in the strip to come out centred in the box.
    FontStyle st{Face::SansBold, 17, 1.0, {0.14, 0.24, 0.55}, {1, 1, 1}, 1.5, 0, 21, 15.5};
    return RenderStrip(Characters(kFontCharsetDigits), st, false);
}

void DrawFontSmall(cairo_surface_t** colour, cairo_surface_t** mask)
{
    // A plain small face. The colour picture is flat ink (the mask gives the
    // letter shapes) in colours that a colour-cube palette holds exactly, so
    // the GIF needs no dithering and the marker row keeps its two colours.
    FontStyle st{Face::Sans, 11, 0.0, {0.2, 0.2, 0.4}, {1, 1, 1}, 0, 0, 0, 0};
    cairo_surface_t* cov = RenderStrip(Characters(kFontCharsetAscii), st, true);
    int w = cairo_image_surface_get_width(cov), h = cairo_image_surface_get_height(cov);

    // Mask: alpha = coverage; the marker row is fully opaque.
    cairo_t* cr = cairo_create(cov);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, 0, 0, w, 1);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(cov);

    // Colour: flat ink below, the marker row on top, everything opaque.
    cairo_surface_t* strip = RenderStrip(Characters(kFontCharsetAscii), st, false);
    cairo_surface_t* c = NewSurface(w, h);
    cr = cairo_create(c);
    SetRgb(cr, st.fill);
    cairo_paint(cr);
    cairo_rectangle(cr, 0, 0, w, 1);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, strip, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(c);
    cairo_surface_destroy(strip);
    *colour = c;
    *mask = cov;
}

}  // namespace sprites
