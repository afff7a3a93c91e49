/*
 * Collects the rows of the clip table into one item per distinct file, reads the pictures from the
 * data folder, lays them out in rows on a sheet 1800 pixels wide and writes the sheet as a PNG.
 * The layout is finished before anything is drawn, because the height of the sheet follows from
 * it. Layout and drawing use the same scale, gap and label font and have to stay in step. A
 * picture that cannot be read is left out of the sheet and of the printed count, but does not make
 * the call fail.
 */
#include "ContactSheet.h"

#include "Paint.h"
#include "PictureReader.h"
#include "content/ClipTable.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// One file of the table with the rows that use it. Mask and frame count come from the first such
// row. The picture stays null when the file could not be read, and layout then passes the item
// over.
struct SheetItem {
    std::string file;
    std::string mask;
    int frames = 1;
    std::vector<int> ids;
    SurfacePtr picture;
    double scale = 1;
};

// The clip cuts the last cells at the right and bottom edges: a width of 20 takes three cells of 8
// pixels, the third showing only 4 of them.
void Checkerboard(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    const int cell = 8;
    for (int cy = 0; cy * cell < h; ++cy) {
        for (int cx = 0; cx * cell < w; ++cx) {
            const double v = ((cx + cy) & 1) ? 0.80 : 0.93;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + cx * cell, y + cy * cell, cell, cell);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

std::string IdsLabel(const std::vector<int>& ids)
{
    std::string s;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i)
            s += ",";
        s += std::to_string(ids[i]);
    }
    return s;
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Needs item.picture to be set. The size is that of the whole strip, with the frame count behind
// it: ids 8 and 9 sharing a masked file b.jpg of two frames give "8,9 b.jpg+mask 96x48 /2".
std::string Label(const SheetItem& item)
{
    std::string label = IdsLabel(item.ids) + " " + BaseName(item.file);
    if (!item.mask.empty())
        label += "+mask";
    label += " " + std::to_string(cairo_image_surface_get_width(item.picture.get())) + "x" +
             std::to_string(cairo_image_surface_get_height(item.picture.get()));
    if (item.frames > 1)
        label += " /" + std::to_string(item.frames);
    return label;
}

double LabelWidth(const SheetItem& item)
{
    // A 1x1 surface is enough to measure text, and the sheet does not exist yet during layout. The
    // font must be the one the drawing loop selects, or the reserved width would not fit the
    // label.
    SurfacePtr scratch = NewSurface(1, 1);
    CairoPtr cr = NewContext(scratch.get());
    SelectFont(cr.get(), 11, true);
    return TextWidth(cr.get(), Label(item));
}

}  // namespace

bool WriteContactSheet(const std::string& dataDir, const std::string& pngPath, const std::vector<int>& ids)
{
    // One item per distinct file, in the order of its first row.
    std::vector<SheetItem> items;
    // Holds positions in items, not pointers, because items grows and may move its elements.
    std::map<std::string, size_t> byFile;
    for (int id = 0; id < kClipCount; ++id) {
        const ClipDef& def = kClipTable[id];
        if (IsReservedClip(def))
            continue;
        if (!ids.empty() && std::find(ids.begin(), ids.end(), id) == ids.end())
            continue;
        auto it = byFile.find(def.file);
        if (it != byFile.end()) {
            items[it->second].ids.push_back(id);
            continue;
        }
        // Taken before the push_back, so that the size is the position the new item will get.
        byFile[def.file] = items.size();
        SheetItem item;
        item.file = def.file;
        item.mask = def.maskFile;
        item.frames = std::max(1, def.frames);
        item.ids.push_back(id);
        items.push_back(std::move(item));
    }

    const std::string prefix = "../_800/";
    const double sheetW = 1800, pad = 10, labelH = 16, gap = 3;
    for (SheetItem& item : items) {
        // The prefix is cut off by its length alone, so the file and mask paths have to begin with
        // it.
        item.picture = ReadPicture(dataDir + "/" + item.file.substr(prefix.size()),
                                   item.mask.empty() ? "" : dataDir + "/" + item.mask.substr(prefix.size()));
        if (!item.picture)
            continue;
        const double fw = cairo_image_surface_get_width(item.picture.get()) / double(item.frames);
        const double fh = cairo_image_surface_get_height(item.picture.get());
        const bool landscape = item.file.find("/MainWindow/b") != std::string::npos;
        const double maxW = landscape ? 200 : 400, maxH = landscape ? 150 : 300;
        // Frames are shrunk but never enlarged: an 800x600 landscape gets min(1, 200/800, 150/600)
        // = 0.25, a 48x48 frame keeps 1.
        item.scale = std::min({1.0, maxW / fw, maxH / fh});
    }

    // Flow layout: rows of items, an item wider than the sheet wraps its frames.
    struct Placed {
        // Points into items, which must not grow or shrink from here on.
        const SheetItem* item;
        double x, y, w, h;
        int perRow;
    };
    std::vector<Placed> placed;
    double x = pad, y = pad, rowH = 0;
    for (const SheetItem& item : items) {
        if (!item.picture)
            continue;
        const double fw = cairo_image_surface_get_width(item.picture.get()) / double(item.frames) *
                          item.scale;
        const double fh = cairo_image_surface_get_height(item.picture.get()) * item.scale;
        // For frames 48 pixels wide int(1780 / 51) = 34 fit on one line, so 40 frames take (40 +
        // 33) / 34 = 2 lines. The outer max keeps perRow at 1 or more, since the code divides by
        // it.
        const int perRow = std::max(1, std::min(item.frames, int((sheetW - 2 * pad) / (fw + gap))));
        const int rows = (item.frames + perRow - 1) / perRow;
        // Wide enough for the label too, so neighbours never overlap it.
        const double w = std::max(perRow * (fw + gap), LabelWidth(item) + 8);
        const double h = labelH + rows * (fh + gap);
        // The test x > pad lets an item that is too wide even for an empty row stay there instead
        // of opening another row.
        if (x + w > sheetW - pad && x > pad) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        placed.push_back({&item, x, y, w, h, perRow});
        x += w + pad;
        rowH = std::max(rowH, h);
    }
    const int height = int(y + rowH + pad);

    // With nothing placed the computed height is only 20, and the minimum of 50 applies.
    SurfacePtr sheet = NewSurface(int(sheetW), std::max(height, 50));
    CairoPtr crp = NewContext(sheet.get());
    cairo_t* cr = crp.get();
    cairo_set_source_rgb(cr, 0.30, 0.32, 0.38);
    cairo_paint(cr);
    for (const Placed& p : placed) {
        const SheetItem& item = *p.item;
        cairo_set_source_rgb(cr, 1, 1, 0.85);
        SelectFont(cr, 11, true);
        DrawText(cr, Label(item), p.x, p.y + 12, TextAlign::Left);
        const int pw = cairo_image_surface_get_width(item.picture.get());
        const int ph = cairo_image_surface_get_height(item.picture.get());
        const double fw = pw / double(item.frames), fh = ph;
        for (int f = 0; f < item.frames; ++f) {
            const double fx = p.x + (f % p.perRow) * (fw * item.scale + gap);
            const double fy = p.y + labelH + (f / p.perRow) * (fh * item.scale + gap);
            Checkerboard(cr, fx, fy, fw * item.scale, fh * item.scale);
            cairo_save(cr);
            cairo_rectangle(cr, fx, fy, fw * item.scale, fh * item.scale);
            // Without this clip the paint below would also show the neighbouring frames of the
            // strip.
            cairo_clip(cr);
            cairo_translate(cr, fx, fy);
            cairo_scale(cr, item.scale, item.scale);
            // Set after the scaling, so the offset counts in picture pixels: frame 2 of 48-pixel
            // frames moves the strip 96 to the left. The filter belongs to this source and has to
            // be set after it.
            cairo_set_source_surface(cr, item.picture.get(), -f * fw, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    cairo_surface_flush(sheet.get());
    if (cairo_surface_write_to_png(sheet.get(), pngPath.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", pngPath.c_str());
        return false;
    }
    std::printf("assetgen: contact sheet of %zu pictures written to %s\n", placed.size(), pngPath.c_str());
    return true;
}
