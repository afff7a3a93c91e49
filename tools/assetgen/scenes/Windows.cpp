// Backgrounds of the game's dialog windows: the options window (BG.jpg with
// its two slider strips) and the yes/no message window (SmallBG.jpg and its
// two header pictures), both a sky panel with a white rim. The help page is
// drawn in HelpPage.cpp.

#include "ArtLanguage.h"
#include "AssetRegistry.h"
#include "AssetWriter.h"
#include "Paint.h"
#include "TextFit.h"
#include "sprites/SpriteKit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const Rgb kInk = Hex(0x4A5490);
const Rgb kTitle = Hex(0x5A64B8);

// A soft sky panel with a cloud-white rim that fills the window's whole
// rectangle: the game shows a dialog as an opaque rectangle, so a rounded
// panel on a plate of another colour would show the plate at its corners.
// The sky runs out to the edges; a slim violet band closes them, and the
// rim's corners are rounded only as far as stays inside the sky.
void Panel(cairo_t* cr, double w, double h, uint32_t seed)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(g, 0, Hex(0xBFE1F7));
    AddStop(g, 0.5, Hex(0xE4F3FB));
    AddStop(g, 1, Hex(0xF7F1FA));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    Rng rng(seed);
    // Faint clouds drifting behind the content.
    for (int i = 0; i < 6; ++i) {
        CloudPath(cr, rng.Uniform(0, w), rng.Uniform(0, h), rng.Uniform(80, 160), rng.Uniform(30, 50),
                  uint32_t(rng.Next()));
        SetColour(cr, Hex(0xFFFFFF), 0.35);
        cairo_fill(cr);
    }
    // The edge: a slim violet band along the window's border.
    cairo_rectangle(cr, 2, 2, w - 4, h - 4);
    SetColour(cr, Hex(0x7F86C9));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Rim: a white border with a soft violet line inside.
    const double inset = 6, radius = 8;
    RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius);
    SetColour(cr, Hex(0xFFFFFF), 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, inset + 5, inset + 5, w - 2 * inset - 10, h - 2 * inset - 10, radius - 3);
    SetColour(cr, Hex(0xA99BDF), 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void RainbowRibbon(cairo_t* cr, double cx, double cy, double r, double width)
{
    cairo_set_line_width(cr, width / 7);
    for (int i = 0; i < 7; ++i) {
        SetColour(cr, RainbowColour(i), 0.9);
        cairo_arc(cr, cx, cy, r - i * width / 7, M_PI * 1.1, M_PI * 1.9);
        cairo_stroke(cr);
    }
}

// ---- Options ---------------------------------------------------------------

// The tops of the two check boxes in the window, as the clip table places them.
constexpr double kOptionsFullScreenY = 262;
constexpr double kOptionsTipsY = 304;

bool WriteOptions(AssetWriter& out)
{
    SurfacePtr s = NewSurface(400, 500);
    {
        CairoPtr crp = NewContext(s.get());
        cairo_t* cr = crp.get();
        Panel(cr, 400, 500, 92);
        RainbowRibbon(cr, 200, 95, 70, 18);
        // The rooms: the title within the ribbon's span, the slider labels
        // over the sliders (84 to 316), the check box labels from the rim to
        // their boxes, each slider key half the slider.
        DrawOutlinedText(cr, FitWords(cr, N_("Options"), 32, 300, true, kMinTitlePx), 200, 68,
                         TextAlign::Centre, kTitle, Hex(0xFFFFFF), 4);
        // The four lines share one size, and so do the slider keys.
        SetColour(cr, kInk);
        const WordGroup lines(cr, "options-lines",
                              {{N_("Music volume"), 232},
                               {N_("Sound volume"), 232},
                               {N_("Full screen"), 190},
                               {N_("Show tips"), 190}},
                              17, true);
        DrawText(cr, lines.Use(0), 84, 103, TextAlign::Left);
        DrawText(cr, lines.Use(1), 84, 186, TextAlign::Left);
        DrawText(cr, lines.Use(2), 222, kOptionsFullScreenY + 22, TextAlign::Right);
        DrawText(cr, lines.Use(3), 222, kOptionsTipsY + 22, TextAlign::Right);
        // Small keys under both ends of the sliders, below the reach of the
        // knobs (which hang 13 px below the bars at 124 and 207).
        SetColour(cr, kInk, 0.7);
        const WordGroup keys(cr, "slider-keys", {{N_("off"), 110}, {N_("loud"), 110}}, 13, false);
        for (const double y : {167.0, 250.0}) {
            DrawText(cr, keys.Use(0), 84, y, TextAlign::Left);
            DrawText(cr, keys.Use(1), 316, y, TextAlign::Right);
        }
    }
    bool ok = out.WriteJpeg("Interface/Options/BG.jpg", s.get(), 92);
    // The two strips behind the sliders are cut from the same picture, so
    // they match the background exactly where they are laid over it.
    auto strip = [&](int y, const char* name) {
        // The strips show the slider keys' words: in every language, with the page.
        TextFit::MarkWords();
        SurfacePtr part = NewSurface(400, 40);
        CairoPtr cr = NewContext(part.get());
        cairo_set_source_surface(cr.get(), s.get(), 0, -y);
        cairo_paint(cr.get());
        return out.WriteJpeg(std::string("Interface/Options/") + name, part.get(), 92);
    };
    ok = strip(123, "FonAdd_0_123.jpg") && ok;
    ok = strip(207, "FonAdd_0_207.jpg") && ok;
    return ok;
}

// ---- Message ---------------------------------------------------------------

bool WriteMessage(AssetWriter& out)
{
    SurfacePtr bg = NewSurface(400, 250);
    {
        CairoPtr cr = NewContext(bg.get());
        Panel(cr.get(), 400, 250, 125);
    }
    bool ok = out.WriteJpeg("Interface/SmallBG.jpg", bg.get(), 92);
    auto header = [&](const char* text, const char* base) {
        SurfacePtr h = NewSurface(400, 60);
        CairoPtr crp = NewContext(h.get());
        cairo_t* cr = crp.get();
        // A flat glow behind the title that fades out inside the picture, so
        // neither the window's frame nor the picture's edges show through it.
        cairo_save(cr);
        cairo_translate(cr, 200, 34);
        cairo_scale(cr, 1, 0.17);
        Glow(cr, 0, 0, 150, Hex(0xFFFFFF), 0.6);
        cairo_restore(cr);
        DrawOutlinedText(cr, FitWords(cr, text, 28, 360, true, kMinTitlePx), 200, 48, TextAlign::Centre,
                         kTitle, Hex(0xFFFFFF), 4);
        const std::string b = std::string("Interface/Message/") + base;
        return out.WriteJpegWithMask(b + ".jpg", b + ".gif", h.get());
    };
    ok = header(N_("New game"), "HeaderNEWGAME") && ok;
    ok = header(N_("Quit game"), "HeaderQuit") && ok;
    return ok;
}

}  // namespace

ASSETGEN_REGISTER_WORDS(scene_options_window, WriteOptions,
                        ClipRange(kClipOptionsBackground, kClipOptionsSoundBand));
ASSETGEN_REGISTER_WORDS(scene_message_window, WriteMessage, ClipRange(kClipMessageHeaderQuit),
                        ClipRange(kClipMessageHeaderNewGame), ClipRange(kClipMessageBackground));
