// The column warning (clip 219): shown over the two top cells of a column
// that is two drops from the top of the field. A still, warm glow that
// fades downwards, under a soft line at the field's top edge and a small
// round sign, so the player sees where the column will stop before it
// does. It is one frame: the warning never blinks.

#include "AssetRegistry.h"
#include "AssetWriter.h"
#include "Paint.h"

#include <cmath>

namespace {

constexpr int kCellW = 45, kCellH = 35;  // one field cell, pixels
constexpr int kWarnRows = 2;             // the cells the warning covers

bool DrawColumnWarning(AssetWriter& out)
{
    const double w = kCellW, h = kCellH * kWarnRows;
    SurfacePtr s = NewSurface(kCellW, kCellH * kWarnRows);
    {
        CairoPtr crp = NewContext(s.get());
        cairo_t* cr = crp.get();
        const Rgb warm = Hex(0xF6A04D);
        // The glow: strongest at the top, gone before the cells' foot, with
        // rounded sides so the column's neighbours keep their own sky.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        AddStop(g, 0, warm, 0.42);
        AddStop(g, 0.45, warm, 0.18);
        AddStop(g, 1, warm, 0);
        RoundedRect(cr, 3, 1, w - 6, h - 2, 10);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // The field's top: the line a column cannot grow past.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColour(cr, Hex(0xE0703A), 0.75);
        cairo_set_line_width(cr, 2.5);
        cairo_move_to(cr, 8, 3);
        cairo_line_to(cr, w - 8, 3);
        cairo_stroke(cr);
        // A small round sign with an exclamation mark under the line.
        const double cx = w / 2, cy = 17, r = 8;
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        SetColour(cr, Hex(0xFFF4E0), 0.9);
        cairo_fill_preserve(cr);
        SetColour(cr, Hex(0xE0703A), 0.85);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy - 4.5);
        cairo_line_to(cr, cx, cy + 1);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy + 4.2, 1.3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    return out.WriteTga("Game/ColumnWarning.tga", s.get());
}

}  // namespace

ASSETGEN_REGISTER(sprite_column_warning, "219", DrawColumnWarning);
