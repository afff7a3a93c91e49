// Backgrounds of the game's dialog windows: the options window (BG.jpg with
// its two slider strips), the yes/no message window (SmallBG.jpg and its two
// header pictures), both a panel in a violet frame, and the full-screen help
// page (helpBG.jpg), which explains the game in small pictures and short
// sentences.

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
// The sky runs out to the edges; a thin violet line closes them, and the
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
    // The edge: a violet line on the window's border.
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    SetColour(cr, Hex(0x7F86C9));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Rim: a white border with a soft violet line inside.
    const double inset = 5, radius = 8;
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

// A drop of rainbow colour c as the game shows it, with its colour sign,
// body centred at (x, y).
void Drop(cairo_t* cr, double x, double y, double r, int c)
{
    sprites::DropLook look;
    look.glossy = 0.5;  // at this small size a full highlight would cut into the sign
    sprites::DrawDrop(cr, sprites::RainbowColour(c), x, y + r * 0.2, r, r * 1.7, look);
    cairo_new_path(cr);
    sprites::DrawSymbol(cr, c, x + r * 0.05, y + r * 0.3, r * 0.42, 1.0);
}

void SmallCloud(cairo_t* cr, double x, double y, double w)
{
    CloudPath(cr, x, y, w, w * 0.45, 3);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - w * 0.2, 0, y + w * 0.2);
    AddStop(g, 0, Hex(0xFFFFFF));
    AddStop(g, 1, Hex(0xB9C1E0));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, Hex(0xF28AB3));
    cairo_set_line_width(cr, 4);
    const double mx = (x0 + x1) / 2, my = std::min(y0, y1) - 30;
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, mx, my, mx, my, x1, y1);
    cairo_stroke(cr);
    const double a = std::atan2(y1 - my, x1 - mx);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x1 - 12 * std::cos(a - 0.45), y1 - 12 * std::sin(a - 0.45));
    cairo_line_to(cr, x1 - 12 * std::cos(a + 0.45), y1 - 12 * std::sin(a + 0.45));
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Lines of text apart by this many times their size.
constexpr double kLineStep = 1.35;

void TextLines(cairo_t* cr, double x, double y, double size, const std::vector<std::string>& lines)
{
    SelectFont(cr, size, false);
    SetColour(cr, kInk);
    for (const std::string& line : lines) {
        DrawText(cr, line, x, y, TextAlign::Left);
        y += size * kLineStep;
    }
}

// ---- Options ---------------------------------------------------------------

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
        SetColour(cr, kInk);
        DrawText(cr, FitWords(cr, N_("Music volume"), 17, 232, true), 84, 103, TextAlign::Left);
        DrawText(cr, FitWords(cr, N_("Sound volume"), 17, 232, true), 84, 186, TextAlign::Left);
        DrawText(cr, FitWords(cr, N_("Full screen"), 18, 190, true), 222, 289, TextAlign::Right);
        DrawText(cr, FitWords(cr, N_("Show tips"), 18, 190, true), 222, 338, TextAlign::Right);
        // Small note keys for the two sliders.
        SetColour(cr, kInk, 0.7);
        for (const double y : {160.0, 243.0}) {
            DrawText(cr, FitWords(cr, N_("off"), 13, 110, false), 84, y, TextAlign::Left);
            DrawText(cr, FitWords(cr, N_("loud"), 13, 110, false), 316, y, TextAlign::Right);
        }
        // A row of the seven drops as a quiet ornament above the buttons.
        for (int i = 0; i < 7; ++i)
            Drop(cr, 110 + i * 30, 395, 8, i);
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

// ---- Help ------------------------------------------------------------------

// The help page fills the whole screen, so it has no frame: its sky runs to
// the edges, where the game puts the check box (6, 543) and the OK button
// (714, 556). Everything the page itself draws keeps kPageEdge pixels from
// the edges.
constexpr double kPageEdge = 12;

// A sky page with faint clouds that stay whole inside the picture.
void Page(cairo_t* cr, double w, double h, uint32_t seed)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(g, 0, Hex(0xBFE1F7));
    AddStop(g, 0.5, Hex(0xE4F3FB));
    AddStop(g, 1, Hex(0xF7F1FA));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    Rng rng(seed);
    for (int i = 0; i < 7; ++i) {
        const double cw = rng.Uniform(90, 160), ch = rng.Uniform(30, 50);
        const double x = rng.Uniform(cw, w - cw), y = rng.Uniform(ch + 20, h - ch - 20);
        CloudPath(cr, x, y, cw, ch, uint32_t(rng.Next()));
        SetColour(cr, Hex(0xFFFFFF), 0.35);
        cairo_fill(cr);
    }
}

// A white card behind one piece of the explanation.
void Card(cairo_t* cr, double x, double y, double w, double h)
{
    RoundedRect(cr, x, y, w, h, 16);
    SetColour(cr, Hex(0xFFFFFF), 0.6);
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0xA99BDF), 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Lines of text with the first baseline at (x, y), in a room maxWidth wide
// that ends `bottom` pixels below the card's top. English keeps its own line
// breaks and shrinks until the widest line fits; a translation is wrapped
// to the width at the largest size at which its lines fit the room.
void FittedLines(cairo_t* cr, double x, double y, double size, double maxWidth, double bottom,
                 const char* english)
{
    const std::string text = Tr(english);
    const TextFit::Block block = TextFit::FitBlock(cr, text, size, kMinTextPx, maxWidth, bottom - (y - size),
                                                   kLineStep, text != english,
                                                   [](cairo_t* c, double px) { SelectFont(c, px, false); });
    TextLines(cr, x, y, block.size, block.lines);
}

// The four cards and the key card, in page coordinates: two columns of cards
// between the title and the foot.
constexpr double kCardW = 380;
constexpr double kLeftX = kPageEdge, kRightX = 800 - kPageEdge - kCardW;
constexpr double kRow1Y = 92, kRow1H = 184;
constexpr double kRow2Y = 286, kRow2H = 158;
constexpr double kKeysY = 454, kKeysH = 78;
// Text keeps this far from a card's foot.
constexpr double kCardFoot = 8;

void PickCard(cairo_t* cr)
{
    // Pick drops from the top of the field.
    const int colours[4][5] = {{-1, 2, -1, -1, 5}, {0, 3, -1, 6, 1}, {4, 1, 2, 0, 3}, {6, 5, 3, 4, 2}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            if (colours[r][c] >= 0)
                Drop(cr, 36 + c * 32, 64 + r * 30, 10, colours[r][c]);
    SmallCloud(cr, 100, 30, 90);
    Arrow(cr, 68, 72, 214, 52);
    Drop(cr, 234, 50, 12, 2);
    FittedLines(cr, 196, 104, 14, kCardW - 196 - 14, kRow1H - kCardFoot,
                N_("Click a drop at the\ntop of a column to\nsend it to the tree."));
}

void TreeCard(cairo_t* cr)
{
    // The tree collects the seven colours in order.
    SetColour(cr, Hex(0xA9805E));
    cairo_move_to(cr, 50, 172);
    cairo_curve_to(cr, 60, 120, 40, 70, 80, 36);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i)
        Glow(cr, 80 + i * 12, 30 + i * 6, 24, Hex(0x7CC77E), 0.8);
    for (int i = 0; i < 7; ++i)
        Drop(cr, 58 + i * 4 + (i > 3 ? 10 : 0), 30 + i * 21, 9, i);
    FittedLines(cr, 124, 50, 14, kCardW - 124 - 14, kRow1H - kCardFoot,
                N_("The tree keeps one drop\nof every colour, red to\nviolet. A new drop must fit\n"
                   "next to either end of the\ncolours already there."));
}

void RainbowCard(cairo_t* cr)
{
    // Seven colours make the rainbow grow.
    RainbowRibbon(cr, 100, 142, 78, 26);
    FittedLines(cr, 200, 42, 14, kCardW - 200 - 14, kRow2H - kCardFoot,
                N_("Seven colours on\nthe tree make the\nrainbow grow. Clear\nthe field down to the\n"
                   "target to win!"));
}

void CloudCard(cairo_t* cr)
{
    // The cloud gives drops; bonus drops bring lightning or more drops.
    SmallCloud(cr, 74, 46, 104);
    SetColour(cr, Hex(0xFFE066));
    cairo_move_to(cr, 80, 60);
    cairo_line_to(cr, 66, 94);
    cairo_line_to(cr, 78, 94);
    cairo_line_to(cr, 64, 134);
    cairo_line_to(cr, 96, 84);
    cairo_line_to(cr, 83, 84);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The three bonus drops: lightning, horizontal lightning, more drops.
    for (int i = 0; i < 3; ++i) {
        const double bx = 200 + i * 40, by = 132;
        Glow(cr, bx, by, 16, Hex(0xFFF3B0), 0.9);
        cairo_new_path(cr);
        if (i < 2) {
            sprites::BoltPath(cr, bx, by, 10, i == 1);
        } else {
            cairo_rectangle(cr, bx - 9, by - 2.5, 18, 5);
            cairo_rectangle(cr, bx - 2.5, by - 9, 5, 18);
        }
        SetColour(cr, Hex(0xF2A93B));
        cairo_fill(cr);
    }
    FittedLines(cr, 156, 30, 14, kCardW - 156 - 14, kRow2H - kCardFoot,
                N_("Click the cloud for more\ndrops. Bonus drops that\nreach the top bring\n"
                   "lightning or extra drops."));
}

void KeysCard(cairo_t* cr, double w)
{
    // The keys and the pad's buttons that play the game without a mouse: two
    // columns, each a label and three lines beside it.
    // The labels take at most a third of their column.
    const double column = w / 2, pad = 16, labelRoom = column / 3;
    SetColour(cr, kTitle);
    const std::string keys = FitWords(cr, N_("Keys"), 14, labelRoom, true);
    double labelW = TextWidth(cr, keys);
    DrawText(cr, keys, pad, 24, TextAlign::Left);
    const std::string gamepad = FitWords(cr, N_("Gamepad"), 14, labelRoom, true);
    labelW = std::max(labelW, TextWidth(cr, gamepad)) + 10;
    DrawText(cr, gamepad, column + pad / 2, 24, TextAlign::Left);
    const double textW = column - pad - pad / 2 - labelW;
    FittedLines(cr, pad + labelW, 24, 13, textW, kKeysH - kCardFoot / 2,
                N_("Left, Right pick a top drop, Up the cloud,\nDown goes back, Enter clicks, Tab moves\n"
                   "over the buttons, F1 helps, Space pauses."));
    FittedLines(cr, column + pad / 2 + labelW, 24, 13, textW, kKeysH - kCardFoot / 2,
                N_("D-pad or stick picks, A clicks, B goes\nback, Start pauses, Back opens this page,\n"
                   "the shoulder buttons move like Tab."));
}

bool WriteHelp(AssetWriter& out)
{
    SurfacePtr s = NewSurface(800, 600);
    CairoPtr crp = NewContext(s.get());
    cairo_t* cr = crp.get();
    Page(cr, 800, 600, 114);
    // The title under a rainbow that stays whole: its outer stripe tops out
    // at y 20.
    RainbowRibbon(cr, 400, 108, 86, 21);
    DrawOutlinedText(cr, FitWords(cr, N_("How to play"), 34, 600, true, kMinTitlePx), 400, 70,
                     TextAlign::Centre, kTitle, Hex(0xFFFFFF), 5);

    struct CardPlace {
        double x, y, w, h;
        void (*draw)(cairo_t*);
    };
    const CardPlace cards[] = {{kLeftX, kRow1Y, kCardW, kRow1H, PickCard},
                               {kRightX, kRow1Y, kCardW, kRow1H, TreeCard},
                               {kLeftX, kRow2Y, kCardW, kRow2H, RainbowCard},
                               {kRightX, kRow2Y, kCardW, kRow2H, CloudCard}};
    for (const CardPlace& card : cards) {
        Card(cr, card.x, card.y, card.w, card.h);
        cairo_save(cr);
        cairo_translate(cr, card.x, card.y);
        card.draw(cr);
        cairo_restore(cr);
    }
    const double keysW = kRightX + kCardW - kLeftX;
    Card(cr, kLeftX, kKeysY, keysW, kKeysH);
    cairo_save(cr);
    cairo_translate(cr, kLeftX, kKeysY);
    KeysCard(cr, keysW);
    cairo_restore(cr);

    // The foot: the check box's label right of the box (drawn by the game at
    // 6, 543, 30 px square); the game writes the version centred at y 575 and
    // puts the OK button at the right: the label stays left of the version.
    SetColour(cr, kInk);
    DrawText(cr, FitWords(cr, N_("Don't show this page at start"), 15, 300, true), 44, 563, TextAlign::Left);
    return out.WriteJpeg("Interface/Help/helpBG.jpg", s.get(), 92);
}

}  // namespace

ASSETGEN_REGISTER_WORDS(scene_options_window, "92-94", WriteOptions);
ASSETGEN_REGISTER_WORDS(scene_message_window, "105,108,125", WriteMessage);
ASSETGEN_REGISTER_WORDS(scene_help_page, "114", WriteHelp);
