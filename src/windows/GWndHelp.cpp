/*
 * Shows the help page with the version line drawn into its background, and carries the tick of its
 * check box to and from Globals.DontShowBeginHelp. The OK button and Enter store the tick before
 * closing; Escape closes without storing it.
 */
#include "windows/GWndHelp.h"

#include <string>

#include "engine/BitmapFont.h"
#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "windows/Globals.h"
#include "windows/WindowClips.h"
#include "windows/WindowConstants.h"

GWndHelp::GWndHelp(SDL_Surface* screen, int px, int py, int pw, int ph)
    : LEngine(screen, px, py, pw, ph, false)
{
    okButton = AdoptControl(CreateControlFromClip<LClipButton>(kClipHelpOk, kWindowClickSound));
    dontShowBox = AdoptControl(CreateControlFromClip<LClipCheckBox>(kClipHelpDontShow, kWindowClickSound));
}

// One routine for both directions: toWindow true sets the tick from value, false writes the tick
// into value. Without a box, value stays as it was.
void GWndHelp::SyncDontShow(bool& value, bool toWindow)
{
    if (dontShowBox == nullptr) {
        return;
    }
    if (toWindow) {
        dontShowBox->SetTicked(value);
    } else {
        value = dontShowBox->ticked;
    }
}

// A Version of "1.2" gives "V. 1.2".
std::string GWndHelp::VersionText()
{
    return "V. " + Globals.Version;
}

void GWndHelp::Attach(WindowStack& stack)
{
    LEngine::Attach(stack);
    // Stamped before the text, which is drawn onto this background.
    StampClip(ClipLib::CreateClip(kClipHelpBackground, false));
    if (Background() == nullptr) {
        return;
    }
    // A font of our own for one line; it lives only while drawing.
    BitmapFont font(kClipSmallFont, kFontCharsetAscii);
    if (font.IsReady()) {
        font.DrawCentered(Background(), kVersionY, VersionText().c_str(), 0);
    }
}

void GWndHelp::OnControlClick(LClipControl* c)
{
    if (c == nullptr) {
        return;
    }
    if (c == okButton) {
        SyncDontShow(Globals.DontShowBeginHelp, false);
        Close(0, 0);
    } else if (c == dontShowBox) {
        dontShowBox->Toggle();
    }
}

int GWndHelp::OnKeyDown(int key, int modifiers)
{
    // Asked first, so that an Enter used up by the focused control does not also reach the closing
    // test below.
    if (OnFocusKey(key, modifiers))
        return 0;  // Tab, or Enter on the focused control
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        SyncDontShow(Globals.DontShowBeginHelp, false);
        Close(kResultOk, 0);
    } else if (key == SDLK_ESCAPE) {
        Close(kResultCancel, 0);
    }
    return LEngine::OnKeyDown(key, modifiers);
}
