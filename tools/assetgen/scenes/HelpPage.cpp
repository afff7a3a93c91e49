// The help page (helpBG.jpg, clip 114): the whole game on one screen, in
// nine cards of a small picture and a few short lines each (picking, the
// tree, how a level is won, the counters, the cloud, the three bonuses,
// levelling, the column limit, how a level is lost) and a card of the keys
// and the pad's buttons. The page fills the whole screen and has no frame.

#include "ArtLanguage.h"
#include "AssetRegistry.h"
#include "AssetWriter.h"
#include "Paint.h"
#include "TextFit.h"
#include "sprites/SpriteArt.h"
#include "sprites/SpriteKit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const Rgb kInk = Hex(0x4A5490);
const Rgb kTitle = Hex(0x5A64B8);
const Rgb kArrow = Hex(0xF28AB3);
const Rgb kWarm = Hex(0xFFB27A);
const Rgb kWarmLine = Hex(0xE0703A);

// The page's sky runs to the edges, where the game puts the check box
// (6, 543) and the OK button (714, 556); everything the page itself draws
// keeps kPageEdge pixels from the edges.
constexpr double kPageEdge = 12;

// Nine cards in three rows of three under the title, the keys card under
// them, and the foot with the game's check box, version and OK button.
constexpr double kCardW = 253, kCardH = 128, kGap = 8;
constexpr double kCardsTop = 66;
constexpr double kKeysY = kCardsTop + 3 * kCardH + 3 * kGap - 1, kKeysH = 64;
// In a card: the picture on the left, the lines from kTextX to the rim.
constexpr double kTextX = 98, kTextRight = kCardW - 9;
constexpr double kFirstLine = 21;  // first baseline, card pixels
constexpr double kCardFoot = 6;    // text keeps this far from a card's foot
constexpr double kTextPx = 12.5;   // the cards' running text
constexpr double kKeysPx = 12;     // the keys card's lines
constexpr double kLineStep = 1.3;  // lines apart by this many times their size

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
    RoundedRect(cr, x, y, w, h, 14);
    SetColour(cr, Hex(0xFFFFFF), 0.62);
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0xA99BDF), 0.4);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void RainbowRibbon(cairo_t* cr, double cx, double cy, double r, double width, double from, double to)
{
    cairo_set_line_width(cr, width / 7);
    for (int i = 0; i < 7; ++i) {
        SetColour(cr, RainbowColour(i), 0.9);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r - i * width / 7, from, to);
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

// A column of drops from the bottom up, colours from `colours`, cells `step` apart.
void Column(cairo_t* cr, double x, double bottom, double r, double step, const std::vector<int>& colours)
{
    for (size_t i = 0; i < colours.size(); ++i)
        Drop(cr, x, bottom - double(i) * step, r, colours[i]);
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

// A curved arrow from (x0, y0) to (x1, y1), bowing `bow` pixels above the
// higher end.
void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, double bow)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, kArrow);
    cairo_set_line_width(cr, 3);
    const double mx = (x0 + x1) / 2, my = std::min(y0, y1) - bow;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, mx, my, mx, my, x1, y1);
    cairo_stroke(cr);
    const double a = std::atan2(y1 - my, x1 - mx);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x1 - 9 * std::cos(a - 0.45), y1 - 9 * std::sin(a - 0.45));
    cairo_line_to(cr, x1 - 9 * std::cos(a + 0.45), y1 - 9 * std::sin(a + 0.45));
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A tick or a cross in a small round seal centred at (x, y).
void Seal(cairo_t* cr, double x, double y, bool good)
{
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 10, 0, 2 * M_PI);
    SetColour(cr, good ? Hex(0x7CC77E) : Hex(0xE0707A));
    cairo_fill(cr);
    SetColour(cr, Hex(0xFFFFFF));
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (good) {
        cairo_move_to(cr, x - 5, y);
        cairo_line_to(cr, x - 1.5, y + 4);
        cairo_line_to(cr, x + 5, y - 4);
    } else {
        cairo_move_to(cr, x - 4, y - 4);
        cairo_line_to(cr, x + 4, y + 4);
        cairo_move_to(cr, x + 4, y - 4);
        cairo_line_to(cr, x - 4, y + 4);
    }
    cairo_stroke(cr);
}

// One frame of the game's own bonus picture, scaled to `size` and centred at (x, y).
void Bonus(cairo_t* cr, sprites::BonusKind kind, double x, double y, double size)
{
    cairo_surface_t* strip = sprites::DrawBonus(kind);
    SurfacePtr frame = CropFrame(strip, 5, 0);
    cairo_surface_destroy(strip);
    const double w = cairo_image_surface_get_width(frame.get());
    cairo_save(cr);
    cairo_translate(cr, x - size / 2, y - size / 2);
    cairo_scale(cr, size / w, size / w);
    cairo_set_source_surface(cr, frame.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void TextLines(cairo_t* cr, double x, double y, double size, const std::vector<std::string>& lines)
{
    SelectFont(cr, size, false);
    SetColour(cr, kInk);
    for (const std::string& line : lines) {
        DrawText(cr, line, x, y, TextAlign::Left);
        y += size * kLineStep;
    }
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

// The lines of a card beside its picture.
void CardText(cairo_t* cr, const char* english)
{
    FittedLines(cr, kTextX, kFirstLine, kTextPx, kTextRight - kTextX, kCardH - kCardFoot, english);
}

// ---- The cards, each in its own coordinates (0, 0) … (kCardW, kCardH) -----

void PickCard(cairo_t* cr)
{
    // The top drop of a column flies to the tree.
    Column(cr, 18, 112, 9, 21, {4, 6, 1});
    Column(cr, 42, 112, 9, 21, {2, 0, 5, 3});
    Column(cr, 66, 112, 9, 21, {6, 2});
    Glow(cr, 42, 49, 15, Hex(0xFFFFFF), 0.8);
    Drop(cr, 42, 49, 9, 3);
    Arrow(cr, 50, 36, 82, 26, 14);
    Drop(cr, 84, 16, 7, 3);
    CardText(cr, N_("Pick a drop from the\ntop of a column: it\nflies to the tree."));
}

void TreeCard(cairo_t* cr)
{
    // The tree collects the seven colours in order.
    SetColour(cr, Hex(0xA9805E));
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 124);
    cairo_curve_to(cr, 38, 90, 24, 50, 52, 22);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i)
        Glow(cr, 50 + i * 10, 18 + i * 5, 20, Hex(0x7CC77E), 0.8);
    const int shown[7] = {0, 1, 1, 1, 1, 0, 0};  // a run of four colours, orange to blue
    for (int i = 0; i < 7; ++i) {
        const double x = 48 + i * 4.5, y = 18 + i * 15;
        if (shown[i] != 0) {
            Drop(cr, x, y, 7, i);
        } else {
            cairo_new_path(cr);
            cairo_arc(cr, x, y + 2, 6, 0, 2 * M_PI);
            SetColour(cr, RainbowColour(i), 0.5);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
    CardText(cr, N_("The tree keeps one\ndrop of each colour,\nred to violet. A new\ndrop must go next to\n"
                    "either end of the\ncolours already there."));
}

void WinCard(cairo_t* cr)
{
    // A rainbow, then the field's count at or under the target: won.
    RainbowRibbon(cr, 46, 70, 38, 18, M_PI * 1.05, M_PI * 1.95);
    SelectFont(cr, 15, true);
    SetColour(cr, kInk);
    DrawText(cr, "40 / 40", 46, 96, TextAlign::Centre);
    Seal(cr, 46, 114, true);
    CardText(cr,
             N_("Seven colours on the\ntree make a rainbow.\nAfter a rainbow, with\nno more drops in the\n"
                "field than the target,\nthe level is won."));
}

void CountersCard(cairo_t* cr)
{
    // The panel's three numbers as the game shows them.
    auto box = [cr](double x, double y, double w, const char* digits) {
        RoundedRect(cr, x, y, w, 24, 8);
        SetColour(cr, Hex(0xFFFFFF), 0.95);
        cairo_fill_preserve(cr);
        SetColour(cr, Hex(0x8E86CC));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        SelectFont(cr, 14, true);
        SetColour(cr, kInk);
        DrawText(cr, digits, x + w / 2, y + 17, TextAlign::Centre);
    };
    box(10, 22, 40, "12");
    box(10, 78, 34, "58");
    SelectFont(cr, 16, true);
    SetColour(cr, kInk);
    DrawText(cr, "/", 52, 96, TextAlign::Centre);
    box(58, 78, 34, "40");
    CardText(cr,
             N_("Bottom left: the drops\nyou sent to the tree\nin this level. Bottom\nright: the drops in\n"
                "the field, and the\ntarget to reach."));
}

void CloudCard(cairo_t* cr)
{
    // The cloud lets new drops fall.
    SmallCloud(cr, 46, 36, 78);
    Drop(cr, 30, 74, 7, 1);
    Drop(cr, 52, 90, 7, 4);
    Drop(cr, 68, 70, 7, 6);
    Column(cr, 46, 114, 7, 0, {2});
    CardText(cr, N_("Click the cloud for\nnew drops. When no\ndrop fits the tree and\nyou wait, they come\n"
                    "by themselves."));
}

void BonusCard(cairo_t* cr)
{
    // The three bonus drops, each with what it does when it reaches the top.
    FittedLines(cr, 10, 19, kTextPx, kCardW - 20, 42,
                N_("A bonus drop that reaches the top\nflies to the cloud, and then:"));
    const sprites::BonusKind kinds[3] = {sprites::BonusKind::LightningVertical,
                                         sprites::BonusKind::LightningHorizontal, sprites::BonusKind::Plus};
    const char* const lines[3] = {N_("lightning clears one column"), N_("lightning takes the bottom row"),
                                  N_("a shower of new drops falls")};
    for (int i = 0; i < 3; ++i) {
        const double y = 58 + i * 27;
        Bonus(cr, kinds[i], 24, y, 44);
        FittedLines(cr, 46, y + 4, kTextPx, kCardW - 46 - 9, y + 13, lines[i]);
    }
}

void LevellingCard(cairo_t* cr)
{
    // A column that stood two drops higher than its neighbour has handed one over.
    Column(cr, 26, 114, 9, 21, {5, 1, 3});
    Column(cr, 62, 114, 9, 21, {2, 6});
    // Where the drop was, and where it went.
    cairo_new_path(cr);
    cairo_arc(cr, 26, 51, 9.5, 0, 2 * M_PI);
    cairo_set_line_width(cr, 2);
    const double dash[] = {3, 3};
    cairo_set_dash(cr, dash, 2, 0);
    SetColour(cr, kArrow, 0.9);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    Drop(cr, 62, 72, 9, 0);
    Arrow(cr, 32, 40, 60, 58, 10);
    CardText(cr, N_("Neighbouring columns\nnever differ by more\nthan one drop: the\nhigher one hands a\n"
                    "drop to the lower one."));
}

void LimitCard(cairo_t* cr)
{
    // A column of eight under the field's top, with the warning the game
    // shows over its two free cells.
    const double x = 44, top = 8, cell = 11.5;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, top + 2 * cell);
    AddStop(g, 0, kWarm, 0.5);
    AddStop(g, 1, kWarm, 0.05);
    RoundedRect(cr, x - 13, top, 26, 2 * cell + 2, 6);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, kWarmLine, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double dash[] = {4, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, 10, top);
    cairo_line_to(cr, 80, top);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    Column(cr, x, top + 9.5 * cell, 6, cell, {0, 3, 5, 1, 6, 2, 4, 1});
    CardText(cr, N_("A column holds ten\ndrops. A warm glow\nshows on a column\ntwo drops from the\ntop."));
}

void LossCard(cairo_t* cr)
{
    // A full field: the level is lost, and the trail goes back one station.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            Drop(cr, 16 + c * 17, 18 + r * 15, 6.5, (c * 3 + r * 2) % 7);
    Seal(cr, 84, 22, false);
    // Two stations of the trail and the way back.
    cairo_new_path(cr);
    cairo_arc(cr, 22, 108, 8, 0, 2 * M_PI);
    SetColour(cr, Hex(0xFFC94A));
    cairo_fill(cr);
    SmallCloud(cr, 72, 108, 26);
    Arrow(cr, 64, 98, 32, 98, 12);
    CardText(
        cr,
        N_("When the field is full\nand no new drop fits,\nthe level is lost: you\ngo back one level. On\n"
           "level 1, a new game\nbegins."));
}

void KeysCard(cairo_t* cr, double w)
{
    // The keys and the pad's buttons that play the game without a mouse: two
    // columns, each a label and three lines beside it.
    // The labels take at most a third of their column.
    const double column = w / 2, pad = 14, labelRoom = column / 3;
    SetColour(cr, kTitle);
    const std::string keys = FitWords(cr, N_("Keys"), 13, labelRoom, true);
    double labelW = TextWidth(cr, keys);
    DrawText(cr, keys, pad, 21, TextAlign::Left);
    const std::string gamepad = FitWords(cr, N_("Gamepad"), 13, labelRoom, true);
    labelW = std::max(labelW, TextWidth(cr, gamepad)) + 10;
    DrawText(cr, gamepad, column + pad / 2, 21, TextAlign::Left);
    const double textW = column - pad - pad / 2 - labelW;
    FittedLines(cr, pad + labelW, 21, kKeysPx, textW, kKeysH - 3,
                N_("Left, Right pick a top drop, Up the cloud,\nDown goes back, Enter clicks, Tab moves\n"
                   "over buttons, F1 opens help, Space pauses."));
    FittedLines(cr, column + pad / 2 + labelW, 21, kKeysPx, textW, kKeysH - 3,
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
    // at y 8.
    RainbowRibbon(cr, 400, 78, 70, 17, M_PI * 1.1, M_PI * 1.9);
    DrawOutlinedText(cr, FitWords(cr, N_("How to play"), 30, 560, true, kMinTitlePx), 400, 54,
                     TextAlign::Centre, kTitle, Hex(0xFFFFFF), 5);

    void (*const cards[9])(cairo_t*) = {PickCard,  TreeCard,      CloudCard, CountersCard, WinCard,
                                        BonusCard, LevellingCard, LimitCard, LossCard};
    for (int i = 0; i < 9; ++i) {
        const double x = kPageEdge + (i % 3) * (kCardW + kGap), y = kCardsTop + (i / 3) * (kCardH + kGap);
        Card(cr, x, y, kCardW, kCardH);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cards[i](cr);
        cairo_restore(cr);
    }
    const double keysW = 800 - 2 * kPageEdge;
    Card(cr, kPageEdge, kKeysY, keysW, kKeysH);
    cairo_save(cr);
    cairo_translate(cr, kPageEdge, kKeysY);
    KeysCard(cr, keysW);
    cairo_restore(cr);

    // The foot: the check box's label right of the box (drawn by the game at
    // 6, 543, 30 px square); the game writes the version centred at y 575 and
    // puts the OK button at the right: the label stays left of the version.
    SetColour(cr, kInk);
    SelectFont(cr, 15, false);
    DrawText(cr, FitWords(cr, N_("Don't show this page at start"), 15, 300, true), 44, 563, TextAlign::Left);
    return out.WriteJpeg("Interface/Help/helpBG.jpg", s.get(), 92);
}

}  // namespace

ASSETGEN_REGISTER_WORDS(scene_help_page, WriteHelp, ClipRange(kClipHelpBackground));
