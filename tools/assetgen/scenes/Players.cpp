// The players' pictures: the full-screen Players window's page (a sky page
// with the title, the list card and its column heads, and the foot's key
// line), the Records page (the table's heads, the statistics' labels, the
// chart's card), the Players window's column of buttons, the main window's Players button and the
// plate the main window writes the current player's name on. The game draws
// the names, levels and best scores itself, with the window font, in the
// rooms windows/GWndPlayers.h names.

#include "ArtLanguage.h"
#include "AssetRegistry.h"
#include "AssetWriter.h"
#include "Paint.h"
#include "TextFit.h"
#include "sprites/SpriteArt.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace {

const Rgb kInk = Hex(0x4A5490);
const Rgb kTitle = Hex(0x5A64B8);

// The list card and the column heads, in window pixels (GWndPlayers.h).
constexpr double kCardX = 24, kCardY = 92, kCardW = 530, kCardH = 470;
constexpr double kNameX = 46;    // the names start here
constexpr double kLevelR = 430;  // the level column's right edge
constexpr double kBestR = 530;   // the best score column's right edge
constexpr double kHeadY = 122;   // baseline of the column heads

void Sky(cairo_t* cr, double w, double h)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(g, 0, Hex(0xBFE1F7));
    AddStop(g, 0.5, Hex(0xE4F3FB));
    AddStop(g, 1, Hex(0xF7F1FA));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    Rng rng(218);
    for (int i = 0; i < 7; ++i) {
        const double cw = rng.Uniform(90, 160), ch = rng.Uniform(30, 50);
        CloudPath(cr, rng.Uniform(cw, w - cw), rng.Uniform(ch + 20, h - ch - 20), cw, ch,
                  uint32_t(rng.Next()));
        SetColour(cr, Hex(0xFFFFFF), 0.35);
        cairo_fill(cr);
    }
}

void Ribbon(cairo_t* cr, double cx, double cy, double r, double width)
{
    cairo_set_line_width(cr, width / 7);
    for (int i = 0; i < 7; ++i) {
        SetColour(cr, RainbowColour(i), 0.9);
        cairo_arc(cr, cx, cy, r - i * width / 7, M_PI * 1.1, M_PI * 1.9);
        cairo_stroke(cr);
    }
}

bool WritePlayersPage(AssetWriter& out)
{
    SurfacePtr s = NewSurface(800, 600);
    {
        CairoPtr crp = NewContext(s.get());
        cairo_t* cr = crp.get();
        Sky(cr, 800, 600);
        Ribbon(cr, 290, 96, 80, 20);
        DrawOutlinedText(cr, FitWords(cr, N_("Players"), 34, 420, true, kMinTitlePx), 290, 62,
                         TextAlign::Centre, kTitle, Hex(0xFFFFFF), 5);
        // The list card: white, with a band under the heads.
        RoundedRect(cr, kCardX, kCardY, kCardW, kCardH, 16);
        SetColour(cr, Hex(0xFFFFFF), 0.65);
        cairo_fill_preserve(cr);
        SetColour(cr, Hex(0xA99BDF), 0.4);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_move_to(cr, kCardX + 12, kHeadY + 10);
        cairo_line_to(cr, kCardX + kCardW - 12, kHeadY + 10);
        SetColour(cr, Hex(0xA99BDF), 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        SetColour(cr, kTitle);
        // The heads' rooms: the name's up to the level's, the numbers' their columns.
        DrawText(cr, FitWords(cr, N_("Name"), 17, 240, true), kNameX, kHeadY, TextAlign::Left);
        DrawText(cr, FitWords(cr, N_("Level"), 17, 96, true), kLevelR, kHeadY, TextAlign::Right);
        DrawText(cr, FitWords(cr, N_("Best"), 17, 90, true), kBestR, kHeadY, TextAlign::Right);
        // The key line at the foot, right of the card under the buttons.
        SetColour(cr, kInk, 0.85);
        // One key a line in every language: the block shrinks rather than wraps.
        const TextFit::Block keys = TextFit::FitBlock(
            cr, Tr(N_("Up, Down: choose\nEnter: play\nDelete: delete\nF2: rename")), 14, kMinTextPx, 200, 110,
            1.35, false, [](cairo_t* c, double px) { SelectFont(c, px, false); });
        SelectFont(cr, keys.size, false);
        double y = 474;
        for (const std::string& line : keys.lines) {
            DrawText(cr, line, 580, y, TextAlign::Left);
            y += keys.size * 1.35;
        }
    }
    return out.WriteJpeg("Interface/Players/PlayersBG.jpg", s.get(), 92);
}

// A white card with a violet rim.
void Card(cairo_t* cr, double x, double y, double w, double h)
{
    RoundedRect(cr, x, y, w, h, 16);
    SetColour(cr, Hex(0xFFFFFF), 0.65);
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0xA99BDF), 0.4);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The Records page: the levels' table on the left, the statistics and the
// chart's card on the right; the game writes the numbers, the rows and the
// bars in the rooms windows/GWndRecords.h names.
bool WriteRecordsPage(AssetWriter& out)
{
    SurfacePtr s = NewSurface(800, 600);
    {
        CairoPtr crp = NewContext(s.get());
        cairo_t* cr = crp.get();
        Sky(cr, 800, 600);
        Ribbon(cr, 400, 84, 72, 18);
        DrawOutlinedText(cr, FitWords(cr, N_("Records"), 30, 420, true, kMinTitlePx), 400, 46,
                         TextAlign::Centre, kTitle, Hex(0xFFFFFF), 5);
        Card(cr, 24, 92, 400, 448);
        Card(cr, 440, 92, 336, 238);
        Card(cr, 440, 342, 336, 194);
        cairo_move_to(cr, 36, 132);
        cairo_line_to(cr, 412, 132);
        SetColour(cr, Hex(0xA99BDF), 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        SetColour(cr, kTitle);
        DrawText(cr, FitWords(cr, N_("Level"), 16, 90, true), 44, 122, TextAlign::Left);
        DrawText(cr, FitWords(cr, N_("Best score"), 16, 120, true), 268, 122, TextAlign::Right);
        DrawText(cr, FitWords(cr, N_("Fastest win"), 16, 116, true), 404, 122, TextAlign::Right);
        // The statistics' labels; their numbers end at x 760.
        const char* const labels[] = {N_("Games"),           N_("Levels won"), N_("Levels lost"),
                                      N_("Best run"),        N_("Drops sent"), N_("Rainbows"),
                                      N_("Lightning fired"), N_("Time played")};
        SetColour(cr, kInk);
        double y = 124;
        for (const char* label : labels) {
            DrawText(cr, FitWords(cr, label, 15, 200, false), 456, y, TextAlign::Left);
            y += 26;
        }
        SetColour(cr, kTitle);
        DrawText(cr, FitWords(cr, N_("Last twenty levels"), 16, 300, true), 608, 366, TextAlign::Centre);
        // The chart's base line under the bars.
        cairo_move_to(cr, 456, 524.5);
        cairo_line_to(cr, 760, 524.5);
        SetColour(cr, kInk, 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    return out.WriteJpeg("Interface/Players/RecordsBG.jpg", s.get(), 92);
}

// "New best!": a gold rosette with the words, set over the end card's
// upper right corner (the card is at 127, 209; the badge at 380, 182).
bool WriteNewBest(AssetWriter& out)
{
    const int w = 150, h = 64;
    SurfacePtr s = NewSurface(w, h);
    {
        CairoPtr crp = NewContext(s.get());
        cairo_t* cr = crp.get();
        RoundedRect(cr, 3, 5, w - 6, h - 10, (h - 10) / 2.0);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 5, 0, h - 5);
        AddStop(g, 0, Hex(0xFFE58A));
        AddStop(g, 1, Hex(0xF2A93B));
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetColour(cr, Hex(0xFFFFFF), 0.95);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        const std::string text = FitWords(cr, N_("New best!"), 22, w - 26, true);
        DrawOutlinedText(cr, text, w / 2.0, h / 2.0 + 8, TextAlign::Centre, Hex(0x9E3A5C), Hex(0xFFFFFF), 3);
    }
    return out.WriteJpegWithMask("Interface/MainWindow/NewBest.jpg", "Interface/MainWindow/NewBest.gif",
                                 s.get());
}

// A ".jpg" button strip with its ".gif" mask.
bool Button(AssetWriter& out, const std::string& stem, sprites::ButtonId id)
{
    cairo_surface_t* s = sprites::DrawButton(id);
    const bool ok = out.WriteJpegWithMask(stem + ".jpg", stem + ".gif", s);
    cairo_surface_destroy(s);
    return ok;
}

bool WritePlayers(AssetWriter& out)
{
    using sprites::ButtonId;
    bool ok = WritePlayersPage(out);
    ok = Button(out, "Interface/Players/btnPlay", ButtonId::PlayersPlay) && ok;
    ok = Button(out, "Interface/Players/btnAdd", ButtonId::PlayersAdd) && ok;
    ok = Button(out, "Interface/Players/btnRename", ButtonId::PlayersRename) && ok;
    ok = Button(out, "Interface/Players/btnDelete", ButtonId::PlayersDelete) && ok;
    ok = Button(out, "Interface/Players/btnBack", ButtonId::PlayersBack) && ok;
    ok = Button(out, "Interface/Players/btnRecords", ButtonId::PlayersRecords) && ok;
    ok = WriteRecordsPage(out) && ok;
    ok = WriteNewBest(out) && ok;
    ok = Button(out, "Interface/MainWindow/buttons/players", ButtonId::Players) && ok;
    // The plate has no words: it is the same in every language.
    ok = Button(out, "Interface/MainWindow/NamePlate", ButtonId::NamePlate) && ok;
    return ok;
}

}  // namespace

ASSETGEN_REGISTER_WORDS(scene_players_window, WritePlayers,
                        ClipRange(kClipPlayersBackground, kClipPlayersBack),
                        ClipRange(kClipButtonPlayers, kClipNewBest));
