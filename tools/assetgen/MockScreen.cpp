/*
 * Composes still pictures of the main screen and of other windows from the files in the data
 * folder and the positions in the clip table. WriteMockScreen gathers layers, sorts them by depth
 * and paints them over the landscape and the mist; WriteMockWindow does not sort but paints in
 * call order, so each background has to come first. Both leave out a picture that cannot be read
 * and carry on. They return false when the PNG cannot be written and, for a window, when its name
 * is unknown.
 */
#include "MockScreen.h"

#include "Paint.h"
#include "PictureReader.h"
#include "content/ClipTable.h"
#include "windows/MapStations.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One picture of the mock screen, drawn back to front by depth like the
// engine's draw list (larger z further back, equal z in insertion order).
struct Layer {
    int z = 0;
    int id = 0;  // clip id
    // Lowered to the picture's last frame when drawn, so a number past the end is allowed.
    int frame = 0;
    double x = 0, y = 0;
    // At -1 the picture is drawn as it was read; 0 or more sends it through RevealArc first.
    int revealPercent = -1;  // rainbow arc only
};

std::string Local(const std::string& dataDir, const char* tablePath)
{
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix, whose length is the 8 cut off. Other paths are used unchanged.
    const std::string p = tablePath;
    return dataDir + "/" + (p.rfind("../_800/", 0) == 0 ? p.substr(8) : p);
}

// Applies the arc's reveal: hidden left of the soft edge, a 50-pixel ramp, then full.
void RevealArc(cairo_surface_t* s, int percent)
{
    // At least 6 percent is treated as shown, even for 0. At 100 visibleStart becomes 0 and the
    // loop below changes no pixel.
    percent = std::clamp(percent, 6, 100);
    // cairo requires a flush before its pixels are changed directly and mark_dirty afterwards;
    // without them it may work with stale contents.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    uint8_t* data = cairo_image_surface_get_data(s);
    // For a width of 400 and 50 percent visibleStart is 200 and fadeStart 150: pixels left of 150
    // are cleared, pixel 175 keeps 25/50 or half, and from 200 on the row is untouched.
    int visibleStart = w - (w * percent) / 100;
    // Applies to very narrow pictures: a width of 10 at 6 percent gives 10 - 0 = 10, which is
    // moved back to 9.
    if (visibleStart >= w)
        visibleStart = w - 1;
    const int fadeStart = std::max(0, visibleStart - 50);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < visibleStart; ++x) {
            double k = x < fadeStart ? 0.0 : double(x - fadeStart) / std::max(1, visibleStart - fadeStart);
            uint32_t p = row[x], out = 0;
            // Alpha and the three colours are scaled by the same factor, because in premultiplied
            // pixels no colour may exceed its alpha.
            for (int c = 0; c < 4; ++c)
                out |= uint32_t(((p >> (c * 8)) & 255) * k) << (c * 8);
            row[x] = out;
        }
    }
    cairo_surface_mark_dirty(s);
}

}  // namespace

bool WriteMockScreen(const std::string& dataDir, const std::string& pngPath, int level, int percent)
{
    std::vector<Layer> layers;
    auto add = [&layers](int id, int frame, double x, double y, int z) {
        Layer l;
        l.id = id;
        l.frame = frame;
        l.x = x;
        l.y = y;
        l.z = z;
        layers.push_back(l);
    };
    // Adds a clip where its table row puts it. Taking off alignX and alignY turns the table
    // position into the top-left corner that the drawing loop expects.
    auto addRow = [&add](int id, int frame) {
        const ClipDef& d = kClipTable[id];
        add(id, frame, d.x - d.alignX, d.y - d.alignY, d.z);
    };
    // Frame pictures, buttons and logos as the main window adds them.
    for (int id = kClipFrameFirst; id <= kClipFrameLast; ++id)
        addRow(id, 0);
    for (int id : {kClipButtonLogo, kClipButtonSiteLink, kClipButtonNewGame, kClipButtonOptions,
                   kClipButtonDemo, kClipButtonHelp, kClipButtonQuit})
        addRow(id, 0);
    addRow(kClipSmallEmblem, 0);
    // The panel: score box, "drops", the count box, slash and target box.
    add(kClipPanelBox, 0, 163, 550, -24);
    addRow(kClipDropsLabel, 0);
    add(kClipPanelBox, 1, 499, 552, -24);
    add(kClipPanelBox, 2, 569, 550, -24);
    addRow(kClipSlash, 0);
    // The rainbow arc and the cloud for the percent.
    Layer arc;
    // Built by hand because add has no parameter for the reveal.
    arc.id = kClipRain;
    arc.x = kClipTable[kClipRain].x;
    arc.y = kClipTable[kClipRain].y;
    arc.z = kClipTable[kClipRain].z;
    arc.revealPercent = percent;
    layers.push_back(arc);
    // Spreads 0 to 99 percent evenly over the cloud rows: if there were 5, then 50 percent would
    // give 50 * 5 / 100 = 2, the third. Below 100 the offset cannot pass the last cloud; at 100 no
    // cloud is shown.
    if (percent < 100)
        addRow(kClipCloudFirst + std::max(0, percent) * (kClipCloudLast - kClipCloudFirst + 1) / 100, 0);
    // A field of 11 columns with resting drops, a few on the tree, markers elsewhere.
    Rng rng(7);
    // The columns are centred in a width of 570: (570 - 495) / 2 = 37. The seed above is a
    // constant, and neither level nor percent has a say in the field.
    const int columns = 11, originX = (570 - 45 * columns) / 2;
    for (int c = 0; c < columns; ++c) {
        const int top = 4 + rng.Int(0, 3);
        for (int r = top; r < 10; ++r) {
            const int colour = rng.Int(0, 6);
            // The top drop of a column takes the resting picture and those beneath it the covered
            // one. Colour is an offset from the first id, so both families need their ids in the
            // same colour order. Row 9, the lowest, lies at y = 210 + 35 * 9 = 525.
            add((r == top ? kClipDropResting : kClipDropCovered) + colour, 0, originX + 45 * c, 210 + 35 * r,
                -10);
        }
    }
    const int slots[7][2] = {{558, 181}, {581, 225}, {599, 269}, {609, 310},
                             {619, 354}, {626, 400}, {635, 445}};
    for (int i = 0; i < 7; ++i) {
        // Depth -9 puts the markers behind the drops at -10, because the larger z is painted
        // first.
        add(kClipTargetMarkerFirst + i, 7, slots[i][0] - kClipTable[kClipTargetMarkerFirst + i].alignX,
            slots[i][1], -9);
        if (i >= 2 && i <= 4)
            add(kClipDropResting + i, 0, slots[i][0], slots[i][1], -10);
    }

    // std::sort would be free to reorder layers of equal z, such as the three panel boxes at -24,
    // so the sort has to be stable.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.z > b.z; });

    SurfacePtr screen = NewSurface(800, 600);
    // crp owns the context; cr is a plain pointer to it and is valid only while crp lives.
    CairoPtr crp = NewContext(screen.get());
    cairo_t* cr = crp.get();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // The landscape is stamped into the window background, the mist lies over it.
    const int landscape = kClipLandscapeFirst +
                          std::clamp(level, 0, kClipLandscapeLast - kClipLandscapeFirst);
    SurfacePtr sky = ReadPicture(Local(dataDir, kClipTable[landscape].file), "");
    if (sky) {
        cairo_set_source_surface(cr, sky.get(), 0, 0);
        cairo_paint(cr);
    }
    if (percent < 100) {
        // The mist thins out as percent rises: at 0 its alpha is 150/255, about 0.59; at 40 it is
        // 60 * 150 / 100 = 90, so 90/255 or about 0.35.
        cairo_set_source_rgba(cr, 1, 1, 1, ((100 - std::max(0, percent)) * 150 / 100) / 255.0);
        // The rightmost 100 pixels of the screen stay without mist.
        cairo_rectangle(cr, 0, 0, 700, 600);
        cairo_fill(cr);
    }
    for (const Layer& l : layers) {
        const ClipDef& d = kClipTable[l.id];
        SurfacePtr pic = ReadPicture(Local(dataDir, d.file), d.maskFile[0] ? Local(dataDir, d.maskFile) : "");
        if (!pic)
            continue;
        if (l.revealPercent >= 0)
            RevealArc(pic.get(), l.revealPercent);
        const int frames = std::max(1, d.frames);
        const double fw = cairo_image_surface_get_width(pic.get()) / double(frames);
        const double fh = cairo_image_surface_get_height(pic.get());
        const int frame = std::min(l.frame, frames - 1);
        cairo_save(cr);
        cairo_rectangle(cr, int(l.x), int(l.y), fw, fh);
        cairo_clip(cr);
        // Shifts the strip so that the wanted frame falls into the clip box: frame 2 of 48-pixel
        // frames at x = 100 puts the left edge of the strip at 100 - 96 = 4. The clip hides the
        // other frames.
        cairo_set_source_surface(cr, pic.get(), int(l.x) - frame * fw, int(l.y));
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_flush(screen.get());
    if (cairo_surface_write_to_png(screen.get(), pngPath.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", pngPath.c_str());
        return false;
    }
    std::printf("assetgen: mock screen written to %s\n", pngPath.c_str());
    return true;
}

namespace {

// Draws frame `frame` of a clip's picture with its top-left at (x, y).
void Blit(cairo_t* cr, const std::string& dataDir, int id, int frame, double x, double y)
{
    const ClipDef& d = kClipTable[id];
    SurfacePtr pic = ReadPicture(Local(dataDir, d.file), d.maskFile[0] ? Local(dataDir, d.maskFile) : "");
    if (!pic)
        return;
    const int frames = std::max(1, d.frames);
    const double fw = cairo_image_surface_get_width(pic.get()) / double(frames);
    const double fh = cairo_image_surface_get_height(pic.get());
    // Callers may ask for a frame the picture does not have; the map, for one, alternates between
    // 0 and 1 without looking at the icon's frame count.
    frame = std::clamp(frame, 0, frames - 1);
    cairo_save(cr);
    cairo_rectangle(cr, int(x), int(y), fw, fh);
    cairo_clip(cr);
    cairo_set_source_surface(cr, pic.get(), int(x) - frame * fw, int(y));
    cairo_paint(cr);
    cairo_restore(cr);
}

// Places a clip by its table row, with alignX taken off x and y used as the table has it.
void BlitRow(cairo_t* cr, const std::string& dataDir, int id, int frame)
{
    Blit(cr, dataDir, id, frame, kClipTable[id].x - kClipTable[id].alignX, kClipTable[id].y);
}

// Gives the width of one frame, not of the strip, and 0 when the picture cannot be read. Blit
// draws nothing for such a picture, so callers can use the 0 without a test.
int Width(const std::string& dataDir, int id)
{
    const ClipDef& d = kClipTable[id];
    SurfacePtr pic = ReadPicture(Local(dataDir, d.file), "");
    return pic ? cairo_image_surface_get_width(pic.get()) / std::max(1, d.frames) : 0;
}

int Height(const std::string& dataDir, int id)
{
    SurfacePtr pic = ReadPicture(Local(dataDir, kClipTable[id].file), "");
    return pic ? cairo_image_surface_get_height(pic.get()) : 0;
}

}  // namespace

bool WriteMockWindow(const std::string& dataDir, const std::string& pngPath, const std::string& window,
                     int level)
{
    // The size is settled before the surface is made; an unknown name passes through here with
    // 800x600 and is turned away only by the last branch below.
    int w = 800, h = 600;
    if (window == "options") {
        w = 400;
        h = 500;
    }
    if (window == "message") {
        w = 400;
        h = 250;
    }
    SurfacePtr screen = NewSurface(w, h);
    CairoPtr crp = NewContext(screen.get());
    cairo_t* cr = crp.get();
    if (window == "options") {
        BlitRow(cr, dataDir, kClipOptionsBackground, 0);
        BlitRow(cr, dataDir, kClipOptionsMusicBand, 0);
        BlitRow(cr, dataDir, kClipOptionsSoundBand, 0);
        // Sliders: bar, then the handle 5 pixels in and 13 above, at a third of the range.
        const ClipId sliders[2][2] = {{kClipOptionsMusicBar, kClipOptionsMusicHandle},
                                      {kClipOptionsSoundBar, kClipOptionsSoundHandle}};
        for (const auto& slider : sliders) {
            const ClipId bar = slider[0], handle = slider[1];
            BlitRow(cr, dataDir, bar, 0);
            // The way the handle can travel along the bar: a bar of 200 pixels and a handle of 15
            // give 200 - 15 - 5 = 180, so the handle is drawn 5 + 60 = 65 pixels right of the
            // bar's x.
            const int range = Width(dataDir, bar) - Width(dataDir, handle) - 5;
            Blit(cr, dataDir, handle, 0, kClipTable[bar].x + 5 + range / 3, kClipTable[bar].y - 13);
        }
        BlitRow(cr, dataDir, kClipOptionsFullScreenBox, 0);
        BlitRow(cr, dataDir, kClipOptionsTipsBox, 3);
        BlitRow(cr, dataDir, kClipOptionsOk, 0);
        BlitRow(cr, dataDir, kClipOptionsCancel, 0);
    } else if (window == "message") {
        BlitRow(cr, dataDir, kClipMessageBackground, 0);
        BlitRow(cr, dataDir, kClipMessageHeaderNewGame, 0);
        BlitRow(cr, dataDir, kClipMessageYesNewGame, 0);
        BlitRow(cr, dataDir, kClipMessageNoNewGame, 0);
    } else if (window == "help") {
        BlitRow(cr, dataDir, kClipHelpBackground, 0);
        BlitRow(cr, dataDir, kClipHelpDontShow, 0);
        BlitRow(cr, dataDir, kClipHelpOk, 0);
    } else if (window == "map") {
        BlitRow(cr, dataDir, kClipMapBackground, 0);
        for (int i = 0; i < 51; ++i) {
            // Stations before level keep this picture, and the one at level takes the active one.
            int id = kClipMapSun;
            // For stations after level, int() cuts the negative quotient toward zero, so
            // subtracting it adds 0 up to station 16, 1 from 17 to 33 and 2 from 34 to 49. Station
            // 20 thus gets kClipMapSun + 2 + 1. This relies on the ids following kClipMapSun in
            // that order.
            if (i == level)
                id = kClipMapSunActive;
            else if (i > level)
                id = i == 50 ? kClipMapRain4 : kClipMapSun + 2 - int(i / -17.0);
            const int fw = Width(dataDir, id), fh = Height(dataDir, id);
            // Takes off half the icon's size to centre it on the station, whose coordinates mark
            // the middle.
            Blit(cr, dataDir, id, i % 2, kMapStations[i][0] - fw / 2, kMapStations[i][1] - fh / 2);
        }
        BlitRow(cr, dataDir, kClipMapOk, 0);
    } else if (window == "intro") {
        BlitRow(cr, dataDir, kClipIntroBackground, 0);
        BlitRow(cr, dataDir, kClipIntroLogo, 0);
        BlitRow(cr, dataDir, kClipIntroText, 0);
        BlitRow(cr, dataDir, kClipIntroTextFull, 0);
        // The drop as it hangs ready (frame 10) and, lower down, falling (frame 12) and splashing (frame 19).
        BlitRow(cr, dataDir, kClipIntroDrop, 10);
        Blit(cr, dataDir, kClipIntroDrop, 12, kClipTable[kClipIntroDrop].x, 380);
        Blit(cr, dataDir, kClipIntroDrop, 19, kClipTable[kClipIntroDrop].x + 90, 500);
    } else {
        // Returns before the PNG is written, so an unknown name leaves no file behind.
        std::fprintf(stderr, "assetgen: unknown window \"%s\"\n", window.c_str());
        return false;
    }
    cairo_surface_flush(screen.get());
    if (cairo_surface_write_to_png(screen.get(), pngPath.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", pngPath.c_str());
        return false;
    }
    std::printf("assetgen: mock %s window written to %s\n", window.c_str(), pngPath.c_str());
    return true;
}
