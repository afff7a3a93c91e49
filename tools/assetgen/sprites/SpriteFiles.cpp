// Registers the sprite pictures with the generator: which clip rows each
// drawing writes, and under which file names.

#include "AssetRegistry.h"
#include "AssetWriter.h"
#include "sprites/SpriteArt.h"

#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace sprites;

// Writes a surface with the writer's member `write` and destroys it.
template <typename W> bool Put(cairo_surface_t* s, W write)
{
    // The result is kept in a local because the surface must stay alive while the writer reads it.
    // It is destroyed on failure too, so a failed write leaks nothing.
    bool ok = write(s);
    cairo_surface_destroy(s);
    return ok;
}

// Takes over the surface: callers create it inside the argument list and Put destroys it, so they
// must not use or free it afterwards.
bool Tga(AssetWriter& out, const std::string& rel, cairo_surface_t* s)
{
    return Put(s, [&](cairo_surface_t* x) { return out.WriteTga(rel, x); });
}

// A ".jpg" picture with its ".gif" mask beside it (same name).
bool JpegMask(AssetWriter& out, const std::string& stem, cairo_surface_t* s)
{
    // Both files come from one surface, so colour and mask keep the same frame layout. The stem
    // must have no extension, as two are appended here.
    return Put(s, [&](cairo_surface_t* x) { return out.WriteJpegWithMask(stem + ".jpg", stem + ".gif", x); });
}

// The number is written without padding: Numbered("Game/Born", 3, ".tga") gives "Game/Born3.tga".
std::string Numbered(const char* stem, int n, const char* ext)
{
    // Room for 127 characters and the terminator; snprintf cuts a longer name short instead of
    // overrunning the buffer.
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s%d%s", stem, n, ext);
    return buf;
}

bool DrawFonts(AssetWriter& out)
{
    bool ok = Tga(out, "Interface/FontForWindows.tga", DrawFontForWindows());
    // The call stands left of && so that this picture is still written after an earlier failure.
    // With "ok && Tga(...)" the first failure would skip the rest. The other drawing functions
    // follow the same pattern.
    ok = Tga(out, "Game/TipsFont.tga", DrawTipsFont()) && ok;
    ok = Tga(out, "Game/ScoreFont.tga", DrawScoreFont()) && ok;
    cairo_surface_t* colour = nullptr;
    cairo_surface_t* mask = nullptr;
    // Hands back two separate surfaces, both owned here. They go to the writer directly, not
    // through Put, so both need their own destroy after the writes.
    DrawFontSmall(&colour, &mask);
    ok = out.WriteGifColour("Game/fontSmall.gif", colour) && ok;
    ok = out.WriteGifMask("Game/fontSmallMask.gif", mask) && ok;
    cairo_surface_destroy(colour);
    cairo_surface_destroy(mask);
    return ok;
}
ASSETGEN_REGISTER(sprite_fonts, DrawFonts, ClipRange(kClipSmallFont), ClipRange(kClipWindowFont),
                  ClipRange(kClipScoreFont), ClipRange(kClipTipsFont));

// One part per drop colour: the seven picture families of that colour.
bool DrawDropColour(AssetWriter& out, int c)
{
    // The colour number picks both the drawing and the file name, so part 0 writes the red files,
    // part 6 the violet ones, and no two parts write the same file.
    bool ok = Tga(out, Numbered("Game/Born", c, ".tga"), DrawBorn(c));
    ok = Tga(out, Numbered("Game/DropLanding", c, ".tga"), DrawDropLanding(c)) && ok;
    // The extension is empty because JpegMask adds its own: colour 2 gives DropGround2.jpg and
    // DropGround2.gif.
    ok = JpegMask(out, Numbered("Game/DropGround", c, ""), DrawDropGround(c)) && ok;
    ok = Tga(out, Numbered("Game/DropNone", c, ".tga"), DrawDropNone(c)) && ok;
    ok = Tga(out, Numbered("Game/DropUnder", c, ".tga"), DrawDropUnder(c)) && ok;
    ok = Tga(out, Numbered("Game/ActivedOK", c, ".tga"), DrawActivedOk(c)) && ok;
    ok = Tga(out, Numbered("Game/ActiveBad", c, ".tga"), DrawActiveBad(c)) && ok;
    return ok;
}
// The 7 must agree with kColours in SpriteKit.h, since the part number is used as the colour, 0 to
// 6.
ASSETGEN_REGISTER_PARTS(sprite_drops, 7, DrawDropColour, ClipRange(kClipDropBorn, kClipDropLast));

bool DrawMarkers(AssetWriter& out, int c)
{
    return Tga(out, Numbered("Game/DropTargetBorn", c, ".tga"), DrawTargetMarker(c));
}
ASSETGEN_REGISTER_PARTS(sprite_markers, 7, DrawMarkers,
                        ClipRange(kClipTargetMarkerFirst, kClipTargetMarkerLast));

bool DrawEffects(AssetWriter& out)
{
    bool ok = Tga(out, "Game/BonusLight.tga", DrawBonus(BonusKind::LightningVertical));
    ok = Tga(out, "Game/BonusLightGor.tga", DrawBonus(BonusKind::LightningHorizontal)) && ok;
    ok = Tga(out, "Game/BonusDrop.tga", DrawBonus(BonusKind::Plus)) && ok;
    ok = Tga(out, "Game/MoveToRain.tga", DrawMoveToRain()) && ok;
    ok = Tga(out, "Game/Mist.tga", DrawMist()) && ok;
    ok = Tga(out, "Game/MistBorn.tga", DrawMistBorn()) && ok;
    ok = Tga(out, "Game/SmallBalls.tga", DrawSmallBalls()) && ok;
    return ok;
}
ASSETGEN_REGISTER(sprite_effects, DrawEffects, ClipRange(kClipMist, kClipMistVanish),
                  ClipRange(kClipSmallBalls, kClipIndicator));

bool DrawTips(AssetWriter& out)
{
    bool ok = Tga(out, "Game/TipsArrowLeft.tga", DrawTipsArrow(ArrowDir::Left));
    ok = Tga(out, "Game/TipsArrowRight.tga", DrawTipsArrow(ArrowDir::Right)) && ok;
    ok = Tga(out, "Game/TipsArrowUp.tga", DrawTipsArrow(ArrowDir::Up)) && ok;
    ok = Tga(out, "Game/TipsArrowDown.tga", DrawTipsArrow(ArrowDir::Down)) && ok;
    ok = JpegMask(out, "Game/TipsBackground", DrawTipsBubble()) && ok;
    return ok;
}
ASSETGEN_REGISTER(sprite_tips, DrawTips, ClipRange(kClipTipsArrowLeft, kClipTipsArrowDown),
                  ClipRange(kClipTipsBackground));

bool DrawButtons(AssetWriter& out)
{
    struct Item {
        const char* stem;
        ButtonId id;
    };
    // Stems carry no extension, because JpegMask writes a .jpg and a .gif for each entry.
    static const Item items[] = {
        {"Interface/MainWindow/buttons/new_game", ButtonId::NewGame},
        {"Interface/MainWindow/buttons/demo", ButtonId::Demo},
        {"Interface/MainWindow/buttons/more_games", ButtonId::MoreGames},
        {"Interface/MainWindow/buttons/options", ButtonId::Options},
        {"Interface/MainWindow/buttons/quit", ButtonId::Quit},
        {"Interface/MainWindow/buttons/help", ButtonId::Help},
        {"Interface/MainWindow/buttons/sitelink", ButtonId::SiteLink},
        {"Interface/btnOk", ButtonId::Ok},
        {"Interface/btnCancel", ButtonId::Cancel},
        {"Interface/Yes", ButtonId::Yes},
        {"Interface/No", ButtonId::No},
        {"Interface/Map/MapBTNOK", ButtonId::MapOk},
    };
    bool ok = true;
    // DrawButton measures the labels of the button's whole group on every call, so buttons drawn
    // separately here still share one font size. A longer label in one can shrink the text of the
    // others.
    for (const Item& it : items)
        ok = JpegMask(out, it.stem, DrawButton(it.id)) && ok;
    return ok;
}
// The WORDS form is used for the pictures whose text goes through Tr: these buttons, the choice
// buttons and the panel.
ASSETGEN_REGISTER_WORDS(sprite_buttons, DrawButtons, ClipRange(kClipButtonNewGame),
                        ClipRange(kClipButtonDemo, kClipButtonHelp),
                        ClipRange(kClipButtonSiteLink, kClipSpareOkLast),
                        ClipRange(kClipOptionsOk, kClipOptionsCancel),
                        ClipRange(kClipMessageYesQuit, kClipMessageNoQuit),
                        ClipRange(kClipMessageYesNewGame, kClipMessageNoNewGame), ClipRange(kClipMapOk),
                        ClipRange(kClipPlayersYes, kClipPlayersNo));

bool DrawControls(AssetWriter& out)
{
    bool ok = JpegMask(out, "Interface/Options/chckbox", DrawCheckBox());
    // The bar and its fill are both 232 x 16; a change to the size of one needs the same change in
    // the other.
    ok = JpegMask(out, "Interface/Options/slider", DrawSliderBar()) && ok;
    ok = JpegMask(out, "Interface/Options/slider_handle", DrawSliderHandle()) && ok;
    ok = JpegMask(out, "Interface/Options/slider_fon", DrawSliderFill()) && ok;
    return ok;
}
ASSETGEN_REGISTER(sprite_controls, DrawControls, ClipRange(kClipSpareCheckBox),
                  ClipRange(kClipOptionsFullScreenBox, kClipOptionsSoundFill), ClipRange(kClipHelpDontShow));

bool DrawLanguage(AssetWriter& out)
{
    // Kept in a local so that the scaling button is drawn even if this one fails. Both strips take
    // their font size from the labels of both, so a new language name can change the scaling
    // picture too.
    const bool ok = JpegMask(out, "Interface/Options/language", DrawLanguageButton());
    return JpegMask(out, "Interface/Options/scaling", DrawScalingButton()) && ok;
}
ASSETGEN_REGISTER_WORDS(sprite_language, DrawLanguage, ClipRange(kClipOptionsLanguage, kClipOptionsScaling));

bool DrawPanel(AssetWriter& out)
{
    // Plates are 16 + 12.5 pixels per digit wide, capped at 78: one digit gives 28.5, while five
    // (78.5) and six (91) both end at 78.
    bool ok = Tga(out, "Game/ScoreBG.tga", DrawScoreBoxes());
    // The key must match a name tested in DrawTextPicture exactly. An unknown key raises no error;
    // it is drawn as its own text in a 200 x 26 picture.
    ok = Tga(out, "Interface/MainWindow/TextDrops.tga", DrawTextPicture("drops")) && ok;
    ok = Tga(out, "Interface/MainWindow/TextSlesh.tga", DrawTextPicture("slash")) && ok;
    ok = Tga(out, "Interface/MainWindow/Click_to_continue.tga", DrawTextPicture("continue")) && ok;
    ok = Tga(out, "Game/TextDemo.tga", DrawTextPicture("demo")) && ok;
    ok = Tga(out, "Game/TextPause.tga", DrawTextPicture("pause")) && ok;
    ok = Tga(out, "Game/TextSaving.tga", DrawTextPicture("saving")) && ok;
    ok = Tga(out, "Game/DemoMouse.tga", DrawDemoMouse()) && ok;
    ok = Tga(out, "Interface/FocusRing.tga", DrawFocusRing()) && ok;
    ok = JpegMask(out, "Game/ClickOnCloud", DrawClickOnCloud()) && ok;
    // Written as colour only, without a mask, which is why each card paints its frame out to the
    // picture's edges.
    cairo_surface_t* over = DrawEndCards();
    ok = out.WriteGifColour("Interface/MainWindow/gameover.gif", over) && ok;
    cairo_surface_destroy(over);
    return ok;
}
ASSETGEN_REGISTER_WORDS(sprite_panel, DrawPanel, ClipRange(kClipDemoCursor, kClipDemoText),
                        ClipRange(kClipCloudPrompt, kClipSaving), ClipRange(kClipPanelBox, kClipSlash),
                        ClipRange(kClipPauseText, kClipFocusRing));

// Cairo delivers the PNG in several pieces, so each is added at the end of the vector passed as
// closure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

bool DrawIcons(AssetWriter& out)
{
    // The window icon is set without a mask, so it is a plain 24-bit picture.
    cairo_surface_t* icon = DrawIcon(32, true);
    // The false leaves out alpha; the full-bleed drawing has already put sky behind the badge's
    // round corners.
    bool ok = out.WriteBmp("icon.bmp", icon, false);
    cairo_surface_destroy(icon);
    // Desktop icons for the installed game's menu entry.
    for (int size : {48, 128, 256}) {
        cairo_surface_t* s = DrawIcon(size, false);
        // A new buffer for each size: AppendBytes only adds, so a shared one would put the 128
        // pixel icon behind the 48 pixel one.
        std::vector<uint8_t> png;
        bool drawn = cairo_surface_write_to_png_stream(s, AppendBytes, &png) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(s);
        // Testing drawn first keeps an incomplete PNG from being written; the loop still goes on
        // to the next size.
        ok = drawn && out.WriteBytes(Numbered("icons/raintree-arcus-", size, ".png"), png) && ok;
    }
    return ok;
}
// Takes no clip ranges, as the icons are registered as plain files.
ASSETGEN_REGISTER_FILES(sprite_icons, DrawIcons);

}  // namespace
