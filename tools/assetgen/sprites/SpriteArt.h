#ifndef TOOLS_ASSETGEN_SPRITES_SPRITEART_H
#define TOOLS_ASSETGEN_SPRITES_SPRITEART_H

#include <cairo.h>

// The game's sprite pictures: drops, balls, mist, markers, controls, panel
// pieces, tips, texts, fonts and icons. Each function returns a new ARGB32
// surface holding all frames of one picture side by side; the caller owns it
// (cairo_surface_destroy). Colour c runs 0 = red .. 6 = violet.
namespace sprites {

// Frame sizes, in pixels.
constexpr int kDropFrame = 45;   // every colour drop family, square
constexpr int kBonusFrame = 50;  // hot spot (50 - 40) / 2 = 5 puts the bulb on a drop's
constexpr int kMistW = 70;       // mist puffs, centred on their drop
constexpr int kMistH = 64;
constexpr int kBallFrame = 16;  // halo balls and sparks
constexpr int kBallGroups = 14;
constexpr int kMarkerW = 55;  // tree slot markers, drawn 5 px left of the slot
constexpr int kMarkerH = 45;
constexpr int kScoreBoxW = 80;     // panel number boxes (every frame the same size)
constexpr int kScoreBoxH = 56;     // tall, so that the plate sits below the field's bottom row
constexpr int kPanelLineTop = 16;  // plate top in the panel pictures placed at y 550 (screen 566)
constexpr int kEndCardW = 346;     // end-of-level cards over the emptied field
constexpr int kEndCardH = 140;
constexpr int kEndCardLevels = 6;  // levels with a row of their own
constexpr int kEndCardFrames = 2 * kEndCardLevels;
constexpr int kTipsW = 280;  // tips bubble; its text area is (15, 30, w - 30, h - 60)
constexpr int kTipsH = 116;

// Drop families (frame counts: Born 10, Landing 6, Ground 7, None 1, Under 1,
// ActivedOK 5, ActiveBad 5).
cairo_surface_t* DrawBorn(int c);
cairo_surface_t* DrawDropLanding(int c);
cairo_surface_t* DrawDropGround(int c);
cairo_surface_t* DrawDropNone(int c);
cairo_surface_t* DrawDropUnder(int c);
cairo_surface_t* DrawActivedOk(int c);
cairo_surface_t* DrawActiveBad(int c);

enum class BonusKind { LightningVertical, LightningHorizontal, Plus };
cairo_surface_t* DrawBonus(BonusKind kind);  // 5 frames

cairo_surface_t* DrawMist();               // 5 frames
cairo_surface_t* DrawMistBorn();           // 3 frames: full .. faint
cairo_surface_t* DrawSmallBalls();         // 84 frames
cairo_surface_t* DrawTargetMarker(int c);  // 8 frames: puff .. cloudlet
cairo_surface_t* DrawMoveToRain();         // 8 frames

// Controls (buttons: normal, pressed, hover; check box: the six looks).
enum class ButtonId {
    NewGame,
    Demo,
    MoreGames,
    Options,
    Quit,
    Help,
    SiteLink,
    Ok,
    Cancel,
    Yes,
    No,
    MapOk,
    // The players: the main window's button, the Players window's column and
    // the plate the main window writes the player's name on (no label).
    Players,
    PlayersPlay,
    PlayersAdd,
    PlayersRename,
    PlayersDelete,
    PlayersBack,
    PlayersRecords,
    NamePlate,
};
cairo_surface_t* DrawButton(ButtonId id);
cairo_surface_t* DrawCheckBox();  // 6 frames
// The options' language button: three looks (normal, pressed, hover) for
// each choice, "from the desktop" first, then every language by its own name.
cairo_surface_t* DrawLanguageButton();
// The options' scaling button: "Fill the screen", "Sharp pixels", three looks each.
cairo_surface_t* DrawScalingButton();
cairo_surface_t* DrawSliderBar();
cairo_surface_t* DrawSliderHandle();  // 2 frames
cairo_surface_t* DrawSliderFill();

// Panel, prompts and texts.
cairo_surface_t* DrawScoreBoxes();                    // 6 frames: room for 1..6 digits
cairo_surface_t* DrawTextPicture(const char* which);  // see UiArt.cpp for the names
// The end-of-level cards: frame 0 lost on the first level, 1..5 lost (back to
// that level), 6..11 level 1..6 cleared.
cairo_surface_t* DrawEndCards();
cairo_surface_t* DrawClickOnCloud();
cairo_surface_t* DrawDemoMouse();  // 2 frames
// The keyboard focus ring: a nine-slice source, kFocusRingFrame square with
// kFocusRingCorner-pixel corners; the engine stretches it around a control,
// a drop or the cloud.
constexpr int kFocusRingFrame = 40;
constexpr int kFocusRingCorner = 16;
cairo_surface_t* DrawFocusRing();

// Tips.
cairo_surface_t* DrawTipsBubble();
enum class ArrowDir { Left, Right, Up, Down };
cairo_surface_t* DrawTipsArrow(ArrowDir dir);  // 2 frames

// Fonts: glyph strips with the marker row 0 (separator colour at (0, 0),
// one run of other colours per glyph) above the glyphs.
cairo_surface_t* DrawFontForWindows();  // 95 glyphs, " " .. "~"
cairo_surface_t* DrawTipsFont();        // the glyphs of kFontCharsetTips
cairo_surface_t* DrawScoreFont();       // "0123456789"
// The small font as an opaque colour picture and a mask picture of the same
// size whose alpha is the glyph coverage (row 0 opaque).
void DrawFontSmall(cairo_surface_t** colour, cairo_surface_t** mask);

// The game's icon at size x size pixels; fullBleed paints the corners too
// (for the 32-pixel window icon, written without alpha).
cairo_surface_t* DrawIcon(int size, bool fullBleed);

}  // namespace sprites

#endif
