// The column warning (kClipColumnWarning): shown over the two top cells of a column
// that is two drops from the top of the field. A still, warm glow that
// fades downwards under a soft line at the field's top edge, so the player
// sees how much room the column has left before it is full. It is one
// frame: the warning never blinks.

#include "AssetRegistry.h"
#include "AssetWriter.h"
#include "Paint.h"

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
        // A pale warm tone: the glow tints the sky without reading as a drop.
        const Rgb warm = Hex(0xFFB27A);
        // The glow: strongest at the top, gone well before the cells' foot, with
        // rounded sides so the column's neighbours keep their own sky.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        AddStop(g, 0, warm, 0.4);
        AddStop(g, 0.3, warm, 0.14);
        AddStop(g, 0.75, warm, 0);
        RoundedRect(cr, 3, 1, w - 6, h - 2, 10);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // The field's top: the line a column cannot grow past.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColour(cr, Hex(0xE0703A), 0.6);
        cairo_set_line_width(cr, 2.5);
        cairo_move_to(cr, 8, 3);
        cairo_line_to(cr, w - 8, 3);
        cairo_stroke(cr);
    }
    return out.WriteTga("Game/ColumnWarning.tga", s.get());
}

}  // namespace

ASSETGEN_REGISTER(sprite_column_warning, DrawColumnWarning, ClipRange(kClipColumnWarning));
