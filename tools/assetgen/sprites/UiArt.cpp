#include "sprites/SpriteArt.h"

#include "sprites/SpriteKit.h"

#include "ArtLanguage.h"
#include "TextFit.h"
#include "platform/Language.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// Controls, panel pieces, prompts, tips bubbles and the game's emblem.
// Buttons have three looks side by side: normal, pressed, hover.
namespace sprites {

namespace {

const Rgb kInk = {0.13, 0.20, 0.46};  // text on light plates
const Rgb kWhite = {1, 1, 1};
const Rgb kGold = {1.0, 0.80, 0.30};

enum Look { kNormal = 0, kPressed = 1, kHover = 2 };

// Chooses the largest size (down to `minSize`) at which text fits `room`.
double FitFont(cairo_t* cr, Face face, const std::string& text, double size, double minSize, double room)
{
    return TextFit::FitSize(cr, text, size, minSize, room,
                            [face](cairo_t* c, double px) { UseFont(c, face, px); });
}

// Fits like FitFont and records the text in the fit log: for a text that is
// drawn (once per picture), not for a probe.
double FitAndNote(cairo_t* cr, Face face, const std::string& text, double size, double minSize, double room)
{
    const double used = FitFont(cr, face, text, size, minSize, room);
    TextFit::NoteLine(cr, text, used, minSize, room);
    return used;
}

// The English text with its "%d" replaced by n.
std::string WithNumber(const std::string& format, int n)
{
    std::string text = format;
    const size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(n));
    return text;
}

// A glossy pill plate with a label; look selects normal, pressed or hover.
void Plate(cairo_t* cr, double w, double h, int look, const std::string& label, double fontSize)
{
    const double x = 2, y = 2, pw = w - 4, ph = h - 5, r = ph / 2;
    const double press = (look == kPressed) ? 1.0 : 0.0;
    Rgb top, bottom;
    switch (look) {
    case kPressed:
        top = {0.55, 0.72, 0.92};
        bottom = {0.72, 0.86, 0.99};
        break;
    case kHover:
        top = {0.97, 0.99, 1.0};
        bottom = {0.62, 0.84, 1.0};
        break;
    default:
        top = {0.86, 0.94, 1.0};
        bottom = {0.52, 0.74, 0.96};
        break;
    }
    // Drop shadow (not under a pressed plate, which sits down on the page).
    if (look != kPressed) {
        RoundedRect(cr, x + 0.5, y + 2.5, pw, ph, r);
        cairo_set_source_rgba(cr, 0.10, 0.15, 0.35, 0.28);
        cairo_fill(cr);
    }
    if (look == kHover) {
        RoundedRect(cr, x - 1.2, y - 1.2 + press, pw + 2.4, ph + 2.4, r + 1.2);
        SetRgb(cr, kGold, 0.9);
        cairo_fill(cr);
    }
    RoundedRect(cr, x, y + press, pw, ph, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + ph);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Gloss on the upper half.
    if (look != kPressed) {
        RoundedRect(cr, x + 3, y + 2, pw - 6, ph * 0.45, ph * 0.22);
        cairo_pattern_t* gl = cairo_pattern_create_linear(0, y + 2, 0, y + 2 + ph * 0.45);
        cairo_pattern_add_color_stop_rgba(gl, 0, 1, 1, 1, 0.75);
        cairo_pattern_add_color_stop_rgba(gl, 1, 1, 1, 1, 0.05);
        cairo_set_source(cr, gl);
        cairo_fill(cr);
        cairo_pattern_destroy(gl);
    }
    if (!label.empty()) {
        UseFont(cr, Face::SansBold, fontSize);
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        double baseline = y + press + ph / 2 + (fe.ascent * 0.72) / 2;
        Rgb ink = (look == kHover) ? Rgb{0.08, 0.14, 0.40} : kInk;
        DrawTextCentered(cr, label, w / 2, baseline, ink, kWhite, 1.3);
    }
}

struct ButtonLook {
    const char* label;
    int w, h;
};

ButtonLook LookOf(ButtonId id)
{
    // The side column's buttons end at x = 795 so that their right edges line
    // up; the others are sized for their windows (see the positions they use).
    // TRANSLATORS: button labels; keep them about as short as the English.
    switch (id) {
    case ButtonId::NewGame:
        return {N_("New game"), 795 - 710, 34};
    case ButtonId::Options:
        return {N_("Options"), 795 - 683, 34};
    case ButtonId::Demo:
        return {N_("Demo"), 795 - 710, 34};
    case ButtonId::Help:
        return {N_("Help"), 795 - 696, 34};
    case ButtonId::MoreGames:
        return {N_("More games"), 795 - 712, 34};
    case ButtonId::Quit:
        return {N_("Quit"), 795 - 726, 34};
    case ButtonId::SiteLink:
        return {N_("Open web site"), 795 - 694, 26};
    case ButtonId::Ok:  // at x 714 on the help page: ends 8 px before the screen's edge
        return {N_("OK"), 78, 36};
    case ButtonId::Cancel:
        return {N_("Cancel"), 110, 36};
    case ButtonId::Yes:
        return {N_("Yes"), 80, 36};
    case ButtonId::No:
        return {N_("No"), 80, 36};
    case ButtonId::MapOk:
        return {N_("Play"), 120, 42};
    case ButtonId::Players:  // between Help and Quit; the column's right edge
        return {N_("Players"), 795 - 696, 34};
    case ButtonId::PlayersPlay:
        return {N_("Play"), 200, 40};
    case ButtonId::PlayersAdd:
        return {N_("New player"), 200, 40};
    case ButtonId::PlayersRename:
        return {N_("Rename"), 200, 40};
    case ButtonId::PlayersDelete:
        return {N_("Delete"), 200, 40};
    case ButtonId::PlayersBack:
        return {N_("Back"), 200, 40};
    case ButtonId::PlayersRecords:
        return {N_("Records"), 200, 40};
    case ButtonId::NamePlate:
        return {"", 150, 26};
    }
    return {"", 80, 34};
}

}  // namespace

// The side column's labels may run over their plates' rims to the picture's
// edge, less this much: "More games" in English does.
constexpr double kColumnLabelInset = 1;

static bool InSideColumn(ButtonId id)
{
    return id == ButtonId::NewGame || id == ButtonId::Options || id == ButtonId::Demo ||
           id == ButtonId::Help || id == ButtonId::MoreGames || id == ButtonId::Quit ||
           id == ButtonId::Players;
}

// The buttons whose labels share one size: the side column with the site
// button under it, and the dialogs' buttons. The map's button stands alone.
static std::vector<ButtonId> GroupOf(ButtonId id)
{
    if (InSideColumn(id) || id == ButtonId::SiteLink)
        return {ButtonId::NewGame,   ButtonId::Options, ButtonId::Demo,     ButtonId::Help,
                ButtonId::MoreGames, ButtonId::Quit,    ButtonId::SiteLink, ButtonId::Players};
    if (id == ButtonId::Ok || id == ButtonId::Cancel || id == ButtonId::Yes || id == ButtonId::No)
        return {ButtonId::Ok, ButtonId::Cancel, ButtonId::Yes, ButtonId::No};
    return {id};
}

static const char* GroupName(ButtonId id)
{
    if (InSideColumn(id) || id == ButtonId::SiteLink)
        return "side-buttons";
    if (id == ButtonId::Ok || id == ButtonId::Cancel || id == ButtonId::Yes || id == ButtonId::No)
        return "dialog-buttons";
    return "";
}

// The room across a button's label: a side column label may reach the
// picture's edge, any other keeps clear of its plate's round ends.
static TextFit::Label LabelOf(ButtonId id)
{
    const ButtonLook sp = LookOf(id);
    // A plate without words (the name plate) has no text to look up.
    const std::string text = sp.label[0] != '\0' ? Tr(sp.label) : std::string();
    return {text, InSideColumn(id) ? sp.w - kColumnLabelInset : sp.w - sp.h * 0.4};
}

cairo_surface_t* DrawButton(ButtonId id)
{
    const ButtonLook sp = LookOf(id);
    const TextFit::Label label = LabelOf(id);
    const std::vector<ButtonId> group = GroupOf(id);
    std::vector<TextFit::Label> labels;
    // The group starts from its tallest button's size.
    double start = 0;
    for (ButtonId member : group) {
        labels.push_back(LabelOf(member));
        start = std::max(start, LookOf(member).h * 0.48);
    }
    const FontAtSize bold = [](cairo_t* c, double px) { UseFont(c, Face::SansBold, px); };
    cairo_surface_t* probe = NewSurface(1, 1);
    cairo_t* pc = cairo_create(probe);
    const double size = TextFit::FitGroup(pc, labels, start, kMinTextPx, bold);
    if (group.size() > 1)
        TextFit::NoteGroupLine(pc, GroupName(id), label, start, size, kMinTextPx, bold);
    else if (!label.text.empty())
        TextFit::NoteLine(pc, label.text, size, kMinTextPx, label.maxWidth);
    cairo_destroy(pc);
    cairo_surface_destroy(probe);
    return MakeStrip(sp.w, sp.h, 3,
                     [&](cairo_t* cr, int look) { Plate(cr, sp.w, sp.h, look, label.text, size); });
}

namespace {

// The options' two choice buttons: 300 x 36, arrows at both ends.
constexpr int kChoiceW = 300, kChoiceH = 36;

std::vector<std::string> LanguageChoices()
{
    // TRANSLATORS: the options' language button when the game follows the
    // desktop's language.
    std::vector<std::string> choices = {Tr(N_("Language: from the desktop"))};
    for (int i = 0; i < kLanguageCount; ++i) {
        // TRANSLATORS: the options' language button; %s is a language's
        // name in that language ("Deutsch", "Polski").
        std::string label = Tr(N_("Language: %s"));
        const size_t at = label.find("%s");
        if (at != std::string::npos)
            label.replace(at, 2, kLanguages[i].ownName);
        choices.push_back(label);
    }
    return choices;
}

// In the order of the game's scaling setting: filtered, then whole factors.
std::vector<std::string> ScalingChoices()
{
    // TRANSLATORS: the options' button for how the picture grows on a
    // larger screen: smoothly to fill it, or by whole steps with sharp
    // pixels and wider black borders.
    return {Tr(N_("Fill the screen")), Tr(N_("Sharp pixels"))};
}

// A choice button's strip: three looks per choice. Every label of both
// choice buttons shares one size, the largest at which the longest fits.
cairo_surface_t* ChoiceButton(const std::vector<std::string>& choices)
{
    const int w = kChoiceW, h = kChoiceH;
    const double room = w - 2 * h * 0.7;
    std::vector<TextFit::Label> all;
    for (const std::vector<std::string>& set : {LanguageChoices(), ScalingChoices()})
        for (const std::string& choice : set)
            all.push_back({choice, room});
    const FontAtSize bold = [](cairo_t* c, double px) { UseFont(c, Face::SansBold, px); };
    cairo_surface_t* probe = NewSurface(1, 1);
    cairo_t* pc = cairo_create(probe);
    const double size = TextFit::FitGroup(pc, all, h * 0.48, kMinTextPx, bold);
    for (const std::string& choice : choices)
        TextFit::NoteGroupLine(pc, "options-choices", {choice, room}, h * 0.48, size, kMinTextPx, bold);
    cairo_destroy(pc);
    cairo_surface_destroy(probe);
    const int count = static_cast<int>(choices.size());
    return MakeStrip(w, h, 3 * count, [&](cairo_t* cr, int f) {
        const int look = f % 3;
        Plate(cr, w, h, look, choices[f / 3], size);
        // Arrows at both ends: a click, Left or Right turns to another choice.
        const double press = (look == kPressed) ? 1.0 : 0.0;
        const double mid = 2 + (h - 5) / 2.0 + press;
        for (int side : {-1, 1}) {
            const double tip = side < 0 ? 12 : w - 12;
            cairo_move_to(cr, tip, mid);
            cairo_line_to(cr, tip - side * 7, mid - 6);
            cairo_line_to(cr, tip - side * 7, mid + 6);
            cairo_close_path(cr);
            SetRgb(cr, kInk, 0.7);
            cairo_fill(cr);
        }
    });
}

}  // namespace

cairo_surface_t* DrawLanguageButton()
{
    return ChoiceButton(LanguageChoices());
}

cairo_surface_t* DrawScalingButton()
{
    return ChoiceButton(ScalingChoices());
}

// The emblem: a rainbow arc over a round tree, with a drop; used by the logo
// pictures and the icons. Drawn in a unit box scaled to (x, y, s).
static void Emblem(cairo_t* cr, double x, double y, double s, bool badge)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s / 100.0, s / 100.0);
    if (badge) {
        RoundedRect(cr, 4, 4, 92, 92, 22);
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, 4, 0, 96);
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.62, 0.82, 0.98);
        cairo_pattern_add_color_stop_rgb(sky, 1, 0.90, 0.96, 1.0);
        cairo_set_source(cr, sky);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(sky);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Rainbow arc.
    for (int k = 0; k < kColours; ++k) {
        cairo_new_path(cr);
        cairo_arc(cr, 50, 78, 40 - k * 4.2, M_PI * 1.05, M_PI * 1.95);
        SetRgb(cr, RainbowColour(k), 0.95);
        cairo_set_line_width(cr, 4.4);
        cairo_stroke(cr);
    }
    // Hill and tree.
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 92);
    cairo_curve_to(cr, 30, 72, 70, 72, 92, 92);
    cairo_close_path(cr);
    SetRgb(cr, {0.45, 0.75, 0.40});
    cairo_fill(cr);
    cairo_rectangle(cr, 63, 58, 6, 22);
    SetRgb(cr, {0.55, 0.36, 0.22});
    cairo_fill(cr);
    CloudPuffs(cr, 66, 52, 34, 24, {0.40, 0.72, 0.36}, 1.0, 3);
    // A drop.
    DrawDrop(cr, RainbowColour(4), 34, 62, 10, 17, DropLook());
    cairo_restore(cr);
}

cairo_surface_t* DrawIcon(int size, bool fullBleed)
{
    cairo_surface_t* s = NewSurface(size, size);
    cairo_t* cr = cairo_create(s);
    if (fullBleed) {
        // Sky behind the badge's corners, for formats without transparency.
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, size);
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.62, 0.82, 0.98);
        cairo_pattern_add_color_stop_rgb(sky, 1, 0.90, 0.96, 1.0);
        cairo_set_source(cr, sky);
        cairo_paint(cr);
        cairo_pattern_destroy(sky);
    }
    Emblem(cr, 0, 0, size, true);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

// Check box looks: 0 normal, 1 pressed, 2 hover, then the same three ticked.
cairo_surface_t* DrawCheckBox()
{
    const int size = 30;
    return MakeStrip(size, size, 6, [](cairo_t* cr, int f) {
        int look = f % 3;
        bool ticked = f >= 3;
        double press = (look == kPressed) ? 1 : 0;
        if (look == kHover) {
            RoundedRect(cr, 1, 1, 28, 28, 8);
            SetRgb(cr, kGold, 0.95);
            cairo_fill(cr);
        } else {
            RoundedRect(cr, 2.5, 3.5, 26, 26, 7);
            cairo_set_source_rgba(cr, 0.1, 0.15, 0.35, 0.25);
            cairo_fill(cr);
        }
        RoundedRect(cr, 3, 3 + press, 24, 24, 6);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, 27);
        if (look == kPressed) {
            cairo_pattern_add_color_stop_rgb(g, 0, 0.78, 0.86, 0.96);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.92, 0.96, 1.0);
        } else {
            cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 1.0, 1.0);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.84, 0.92, 1.0);
        }
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetRgb(cr, {0.35, 0.52, 0.80});
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        if (ticked) {
            cairo_new_path(cr);
            cairo_move_to(cr, 8, 15 + press);
            cairo_line_to(cr, 13.5, 21 + press);
            cairo_line_to(cr, 23.5, 7 + press);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_set_line_width(cr, 6);
            cairo_stroke_preserve(cr);
            SetRgb(cr, {0.22, 0.62, 0.25});
            cairo_set_line_width(cr, 3.6);
            cairo_stroke(cr);
        }
    });
}

// Slider: the bar is 232 x 16 at (84, y); the handle's top is 13 pixels above
// the bar's, so a 22 x 42 handle overhangs the bar equally above and below.
cairo_surface_t* DrawSliderBar()
{
    return MakeStrip(232, 16, 1, [](cairo_t* cr, int) {
        // A groove that widens from quiet to loud.
        cairo_new_path(cr);
        cairo_move_to(cr, 4, 9);
        cairo_line_to(cr, 228, 2);
        cairo_arc(cr, 228, 8, 6, -M_PI / 2, M_PI / 2);
        cairo_line_to(cr, 4, 11);
        cairo_arc(cr, 4, 10, 1.5, M_PI / 2, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 232, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.75, 0.86, 0.98);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.36, 0.56, 0.90);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    });
}

cairo_surface_t* DrawSliderFill()
{
    return MakeStrip(232, 16, 1, [](cairo_t* cr, int) {
        RoundedRect(cr, 1, 3, 230, 10, 5);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 232, 0);
        for (int k = 0; k < kColours; ++k) {
            Rgb c = Lighter(RainbowColour(k), 0.25);
            cairo_pattern_add_color_stop_rgb(g, k / 6.0, c.r, c.g, c.b);
        }
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    });
}

cairo_surface_t* DrawSliderHandle()
{
    return MakeStrip(22, 42, 2, [](cairo_t* cr, int f) {
        double press = f;
        RoundedRect(cr, 3, 3, 17, 38, 8);
        cairo_set_source_rgba(cr, 0.1, 0.15, 0.35, 0.3);
        cairo_fill(cr);
        RoundedRect(cr, 2, 1 + press, 17, 38, 8);
        cairo_pattern_t* g = cairo_pattern_create_linear(2, 0, 19, 0);
        Rgb a = f ? Rgb{1.0, 0.85, 0.45} : Rgb{1.0, 1.0, 1.0};
        Rgb b = f ? Rgb{0.95, 0.65, 0.25} : Rgb{0.70, 0.82, 0.98};
        cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetRgb(cr, {0.30, 0.45, 0.75});
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, 6.5, 20 + press + k * 4);
            cairo_line_to(cr, 14.5, 20 + press + k * 4);
        }
        cairo_set_source_rgba(cr, 0.30, 0.45, 0.75, 0.7);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    });
}

// Panel ------------------------------------------------------------------

cairo_surface_t* DrawScoreBoxes()
{
    // Frame d - 1 holds a rounded plate wide enough for d digits, centred, as
    // the number is drawn centred in the box. The panel writes the digits
    // (box height - 21) / 2 + 3 below the box top; the plate sits around
    // them, low in the tall box, so the bottom row of a full field stays in
    // view above it.
    const int w = kScoreBoxW, h = kScoreBoxH;
    const double top = kPanelLineTop, ph = 22;
    return MakeStrip(w, h, 6, [w, top, ph](cairo_t* cr, int f) {
        double bw = std::min(w - 2.0, 16.0 + 12.5 * (f + 1));
        double x = (w - bw) / 2;
        RoundedRect(cr, x + 0.5, top + 1.5, bw, ph, ph / 2);
        cairo_set_source_rgba(cr, 0.10, 0.15, 0.35, 0.25);
        cairo_fill(cr);
        RoundedRect(cr, x, top, bw, ph, ph / 2);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, top + ph);
        cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.99, 0.94, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.90, 0.94, 1.0, 0.95);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetRgb(cr, {0.48, 0.64, 0.90});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
}

namespace {

// White-rimmed text centred on (cx, middle) with a soft shadow, at fsize.
void RimmedTextAt(cairo_t* cr, const std::string& text, double cx, double middle, double fsize, Rgb ink,
                  Face face = Face::SansBold)
{
    UseFont(cr, face, fsize);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double baseline = middle + fe.ascent * 0.36;
    DrawTextCentered(cr, text, cx + 1, baseline + 1, {0.1, 0.1, 0.3}, {0.1, 0.1, 0.3}, fsize * 0.1, 0.25);
    DrawTextCentered(cr, text, cx, baseline, ink, kWhite, std::max(1.2, fsize * 0.08));
}

// The same at the largest size from `size` down at which it fits room.
void RimmedText(cairo_t* cr, const std::string& text, double cx, double middle, double size, double room,
                Rgb ink, bool words = true, Face face = Face::SansBold)
{
    double fsize = words ? FitAndNote(cr, face, text, size, kMinTextPx, room)
                         : FitFont(cr, face, text, size, 8, room);
    RimmedTextAt(cr, text, cx, middle, fsize, ink, face);
}

// A line of white-rimmed text in a w x h picture, centred or left-aligned,
// its middle `middle` pixels below the top (the picture's middle when < 0).
// Words are translated and logged; a sign (`words` false) is neither.
cairo_surface_t* TextLine(const char* english, int w, int h, double size, bool left, Rgb ink,
                          double middle = -1, bool words = true)
{
    const std::string text = words ? Tr(english) : std::string(english);
    return MakeStrip(w, h, 1, [=](cairo_t* cr, int) {
        UseFont(cr, Face::SansBold, FitFont(cr, Face::SansBold, text, size, words ? kMinTextPx : 8, w - 6));
        double cx = left ? 3 + TextWidth(cr, text) / 2 : w / 2.0;
        RimmedText(cr, text, cx, middle < 0 ? h / 2.0 : middle, size, w - 6, ink, words);
    });
}

// Pictures on the panel line, placed at y 550: tall enough to reach the
// screen's foot, their text in the middle of the plates below the field.
constexpr int kPanelPictureH = 50;
constexpr double kPanelMiddle = kPanelLineTop + 11;

}  // namespace

cairo_surface_t* DrawTextPicture(const char* which)
{
    // At (428, 550): the captions under the drops box (499, 552) and the
    // target box (569, 550), whose numbers are centred 40 px right of them,
    // below their plates on the screen's last rows.
    if (std::strcmp(which, "drops") == 0)
        return MakeStrip(240, kPanelPictureH, 1, [](cairo_t* cr, int) {
            const double middle = kPanelPictureH - 6;
            // The two captions share one size, large enough that their
            // capitals stand 9 px tall where the room allows. The drops
            // caption leans left of its number to leave a clear gap before
            // the target's, which may be wider than its plate.
            const TextFit::Label drops = {Tr(N_("drops in the field")), 118};
            const TextFit::Label target = {Tr(N_("target")), 60};
            const FontAtSize bold = [](cairo_t* c, double px) { UseFont(c, Face::SansBold, px); };
            const double start = 12.5;
            const double size = TextFit::FitGroup(cr, {drops, target}, start, kMinTextPx, bold);
            for (const TextFit::Label& label : {drops, target})
                TextFit::NoteGroupLine(cr, "counter-captions", label, start, size, kMinTextPx, bold);
            RimmedTextAt(cr, drops.text, 499 + 20 - 428, middle, size, kInk);
            RimmedTextAt(cr, target.text, 569 + 44 - 428, middle, size, kInk);
        });
    if (std::strcmp(which, "slash") == 0)  // at (571, 550), left of the target number
        return TextLine("/", 18, kPanelPictureH, 20, true, kInk, kPanelMiddle, false);
    if (std::strcmp(which, "continue") == 0)  // at (361, 550) on the panel line
        return TextLine(N_("Click or press Enter to continue"), 270, kPanelPictureH, 18, false,
                        {0.55, 0.20, 0.45}, kPanelMiddle);
    // At (246, 550), between the score box and the drops box, which stay up
    // during the demonstration.
    if (std::strcmp(which, "demo") == 0)
        return TextLine(N_("Demo - click or Enter to play"), 178, kPanelPictureH, 18, false,
                        {0.55, 0.20, 0.45}, kPanelMiddle);
    if (std::strcmp(which, "pause") == 0)  // at (160, 200) over the field
        return MakeStrip(280, 100, 1, [](cairo_t* cr, int) {
            RoundedRect(cr, 4, 6, 272, 88, 30);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
            cairo_fill(cr);
            // Both lines within the plate: the title in its straight middle
            // part, the lower line where the round corners have begun
            // (10.8 to 269.2 at the line's foot).
            const std::string pause = Tr(N_("Pause"));
            FitAndNote(cr, Face::SansBold, pause, 42, kMinTitlePx, 240);
            DrawTextCentered(cr, pause, 140, 55, kInk, kWhite, 2.5);
            const std::string goOn = Tr(N_("press a key or click to go on"));
            FitAndNote(cr, Face::SansBold, goOn, 14, kMinTextPx, 258);
            DrawTextCentered(cr, goOn, 140, 80, {0.30, 0.36, 0.60}, kWhite, 1.2);
        });
    if (std::strcmp(which, "saving") == 0)  // at (180, 250) while closing
        return MakeStrip(240, 70, 1, [](cairo_t* cr, int) {
            RoundedRect(cr, 4, 6, 232, 58, 24);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
            cairo_fill(cr);
            const std::string saving = Tr(N_("Saving..."));
            FitAndNote(cr, Face::SansBold, saving, 30, kMinTitlePx, 200);
            DrawTextCentered(cr, saving, 120, 46, kInk, kWhite, 2);
        });
    return TextLine(which, 200, 26, 16, false, kInk);
}

namespace {

// One end card: a frame out to the picture's edges (the picture has no
// mask) around a rounded card, a title and a line saying what comes next.
void DrawEndCard(cairo_t* cr, bool won, const std::string& title, const std::string& next)
{
    const int w = kEndCardW, h = kEndCardH;
    const Rgb frameTop = won ? Rgb{0.86, 0.56, 0.52} : Rgb{0.44, 0.46, 0.68};
    const Rgb frameBottom = won ? Rgb{0.74, 0.46, 0.58} : Rgb{0.36, 0.36, 0.58};
    const Rgb cardTop = won ? Rgb{1.00, 0.88, 0.62} : Rgb{0.58, 0.64, 0.82};
    const Rgb cardBottom = won ? Rgb{0.98, 0.74, 0.72} : Rgb{0.80, 0.78, 0.90};
    cairo_pattern_t* f = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(f, 0, frameTop.r, frameTop.g, frameTop.b);
    cairo_pattern_add_color_stop_rgb(f, 1, frameBottom.r, frameBottom.g, frameBottom.b);
    cairo_set_source(cr, f);
    cairo_paint(cr);
    cairo_pattern_destroy(f);
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    cairo_save(cr);
    RoundedRect(cr, 5, 5, w - 10, h - 10, 14);
    cairo_clip(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, cardTop.r, cardTop.g, cardTop.b);
    cairo_pattern_add_color_stop_rgb(g, 1, cardBottom.r, cardBottom.g, cardBottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    Rand rnd(5);
    if (won) {
        // A low sun with soft rays behind the words.
        SoftGlow(cr, w / 2.0, h + 10, 120, {1.0, 0.95, 0.70}, 0.9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 14; ++i) {
            double a = M_PI + M_PI * (i + 0.5) / 14;
            cairo_move_to(cr, w / 2.0 + 70 * std::cos(a), h + 10 + 70 * std::sin(a));
            cairo_line_to(cr, w / 2.0 + 190 * std::cos(a), h + 10 + 190 * std::sin(a));
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.30);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    } else {
        // Falling grey rain lines.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 40; ++i) {
            double x = rnd.Range(0, w), y = rnd.Range(-10, h);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - 3, y + 12);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    RoundedRect(cr, 6.5, 6.5, w - 13, h - 13, 12.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    const Rgb titleInk = won ? Rgb{0.62, 0.22, 0.36} : Rgb{0.30, 0.28, 0.52};
    const Rgb lineInk = won ? Rgb{0.50, 0.22, 0.30} : Rgb{0.25, 0.25, 0.45};
    double size = FitAndNote(cr, Face::SansBold, title, 34, 20, w - 40);
    UseFont(cr, Face::SansBold, size);
    DrawTextCentered(cr, title, w / 2.0, 70, titleInk, kWhite, 2.5);
    size = FitAndNote(cr, Face::SansBold, next, 17, 11, w - 40);
    UseFont(cr, Face::SansBold, size);
    DrawTextCentered(cr, next, w / 2.0, 104, lineInk, kWhite, 1.2);
}

}  // namespace

cairo_surface_t* DrawEndCards()
{
    // Frame 0: lost on the first level; frames 1..5: lost, back to that
    // level; frames 6..11: level 1..6 cleared. Levels after the sixth are
    // played with the sixth level's row again, so six cover every case.
    return MakeStrip(kEndCardW, kEndCardH, kEndCardFrames, [](cairo_t* cr, int f) {
        if (f == 0) {
            DrawEndCard(cr, false, Tr(N_("The field is full")), Tr(N_("A new game begins at level 1")));
        } else if (f <= kEndCardLevels - 1) {
            DrawEndCard(cr, false, Tr(N_("The field is full")), WithNumber(Tr(N_("Back to level %d")), f));
        } else {
            const int level = f - kEndCardLevels + 1;
            const std::string next = level < kEndCardLevels
                                         ? WithNumber(Tr(N_("Next: level %d")), level + 1)
                                         : WithNumber(Tr(N_("Next: level %d once more")), level);
            DrawEndCard(cr, true, WithNumber(Tr(N_("Level %d cleared")), level), next);
        }
    });
}

cairo_surface_t* DrawClickOnCloud()
{
    // A prompt ribbon under the cloud with an arrow pointing up at it.
    return MakeStrip(432, 66, 1, [](cairo_t* cr, int) {
        cairo_new_path(cr);
        RoundedRect(cr, 6, 16, 420, 44, 22);
        cairo_move_to(cr, 200, 17);
        cairo_line_to(cr, 216, 2);
        cairo_line_to(cr, 232, 17);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.1, 0.15, 0.35, 0.25);
        cairo_save(cr);
        cairo_translate(cr, 1, 2);
        cairo_fill_preserve(cr);
        cairo_restore(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 2, 0, 60);
        cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 1.0, 0.92);
        cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.90, 0.70);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetRgb(cr, {0.90, 0.62, 0.25});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        const std::string prompt = Tr(N_("Choose the cloud to add drops"));
        FitAndNote(cr, Face::SansBold, prompt, 19, kMinTextPx, 400);
        DrawTextCentered(cr, prompt, 216, 45, {0.50, 0.25, 0.10}, kWhite, 1.4);
    });
}

cairo_surface_t* DrawDemoMouse()
{
    // A pointer whose tip is at (2, 2); frame 1 is the click with a ripple.
    return MakeStrip(32, 32, 2, [](cairo_t* cr, int f) {
        if (f == 1) {
            for (int k = 0; k < 2; ++k) {
                cairo_new_path(cr);
                cairo_arc(cr, 3, 3, 6 + k * 5, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, 1, 0.85, 0.3, 0.9 - k * 0.35);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
        }
        cairo_new_path(cr);
        cairo_move_to(cr, 2, 2);
        cairo_line_to(cr, 2, 24);
        cairo_line_to(cr, 8, 18.5);
        cairo_line_to(cr, 12.5, 28);
        cairo_line_to(cr, 16.5, 26);
        cairo_line_to(cr, 12, 17);
        cairo_line_to(cr, 19.5, 17);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.10, 0.12, 0.25);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
}

cairo_surface_t* DrawFocusRing()
{
    // A warm sun-gold band with a white inner glint and a dark outline, so
    // that it reads on the pale sky, the dark frame and the bright buttons
    // alike; a faint golden glow spreads outwards.
    const int s = kFocusRingFrame;
    return MakeStrip(s, s, 1, [s](cairo_t* cr, int) {
        for (int k = 0; k < 3; ++k) {
            cairo_new_path(cr);
            RoundedRect(cr, 1.5 + k, 1.5 + k, s - 3 - 2 * k, s - 3 - 2 * k, 12 - k);
            cairo_set_source_rgba(cr, 1, 0.80, 0.25, 0.12 + 0.10 * k);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        cairo_new_path(cr);
        RoundedRect(cr, 5, 5, s - 10, s - 10, 9);
        cairo_set_source_rgb(cr, 0.10, 0.12, 0.25);
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, 1, 0.78, 0.18);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        RoundedRect(cr, 6.5, 6.5, s - 13, s - 13, 8);
        cairo_set_source_rgba(cr, 1, 1, 0.92, 0.9);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
}

// Tips -------------------------------------------------------------------

cairo_surface_t* DrawTipsBubble()
{
    // Text goes into (15, 30, w - 30, h - 60); a little cloud sits in the
    // top margin above it.
    const int w = kTipsW, h = kTipsH;
    return MakeStrip(w, h, 1, [w, h](cairo_t* cr, int) {
        // The body reaches to within a pixel of every edge, so the arrow,
        // placed right against the picture, joins it without a gap.
        cairo_push_group(cr);
        cairo_new_path(cr);
        RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 28);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_path_t* outline = cairo_copy_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 1.0, 1.0);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.90, 0.94, 1.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_append_path(cr, outline);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
        cairo_set_source_rgb(cr, 0.55, 0.68, 0.92);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_path_destroy(outline);
        CloudPuffs(cr, w - 40, 16, 34, 16, {0.80, 0.88, 1.0}, 0.8, 2);
        for (int k = 0; k < kColours; ++k) {
            cairo_arc(cr, 22 + k * 9, 16, 2.6, 0, 2 * M_PI);
            SetRgb(cr, RainbowColour(k), 0.85);
            cairo_fill(cr);
        }
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.96);
    });
}

cairo_surface_t* DrawTipsArrow(ArrowDir dir)
{
    // A speech-bubble tail pointing at the thing the tip explains. The anchor
    // is the point: left arrow (0, h/2), right (w, h/2), up (w/2, 0), down (w/2, h).
    // Frame 1 is a brighter beat of the same tail.
    bool horizontal = (dir == ArrowDir::Left || dir == ArrowDir::Right);
    int w = horizontal ? 28 : 22, h = horizontal ? 22 : 28;
    return MakeStrip(w, h, 2, [=](cairo_t* cr, int f) {
        cairo_save(cr);
        // Draw pointing left in a 28 x 22 box, then turn into place.
        switch (dir) {
        case ArrowDir::Left:
            break;
        case ArrowDir::Right:
            cairo_translate(cr, 28, 22);
            cairo_rotate(cr, M_PI);
            break;
        case ArrowDir::Up:
            cairo_translate(cr, 22, 0);
            cairo_rotate(cr, M_PI / 2);
            break;
        case ArrowDir::Down:
            cairo_translate(cr, 0, 28);
            cairo_rotate(cr, -M_PI / 2);
            break;
        }
        double tip = f ? 1.5 : 3;
        cairo_new_path(cr);
        cairo_move_to(cr, tip, 11);
        cairo_curve_to(cr, 10, 7, 18, 3, 28, 2);
        cairo_line_to(cr, 28, 20);
        cairo_curve_to(cr, 18, 19, 10, 15, tip, 11);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        // Outline only the two flanks: the wide end joins the bubble.
        cairo_move_to(cr, 28, 2);
        cairo_curve_to(cr, 18, 3, 10, 7, tip, 11);
        cairo_curve_to(cr, 10, 15, 18, 19, 28, 20);
        SetRgb(cr, f ? Rgb{0.95, 0.70, 0.25} : Rgb{0.55, 0.68, 0.92});
        cairo_set_line_width(cr, 2.5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_restore(cr);
    });
}

}  // namespace sprites
