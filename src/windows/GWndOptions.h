// The options window: music and sound volume sliders, full-screen and tips
// boxes, the scaling and language buttons, OK and Cancel. Moving the music slider is heard at once (the music
// player follows the slider every tick); the other values take effect only
// when the main window copies them back after OK. OK and Enter close with
// kResultOk, Cancel and Escape with kResultCancel; the window itself never
// writes the settings, so on Cancel the main window only has to give the
// music player the saved music volume and music-on flag again.
#ifndef WINDOWS_GWNDOPTIONS_H
#define WINDOWS_GWNDOPTIONS_H

#include <SDL.h>

#include <string>

#include "engine/BitmapFont.h"
#include "content/ClipId.h"
#include "engine/LClipButton.h"
#include "engine/LClipCheckBox.h"
#include "engine/LClipChoice.h"
#include "engine/LEngine.h"
#include "windows/GModalWindow.h"
#include "windows/GVolume.h"

class GWndOptions : public GModalWindow {
public:
    // A volume at or below this counts as off: the sliders' left end is "off".
    static constexpr int kOffThreshold = 9;

    // The options window of w × h at (px, py) (the main window uses 400 × 500
    // and kClipOptionsOk, kClipOptionsCancel) with its sliders, boxes and buttons. The
    // screen (null for a window attached to a parent) and the font are
    // borrowed; the font may be null.
    GWndOptions(SDL_Surface* screen, BitmapFont* windowFont, int px, int py, int pw, int ph,
                int okClipId = kClipOptionsOk, int cancelClipId = kClipOptionsCancel);
    // Destroys both sliders.
    ~GWndOptions() override;

    // toWindow: shows the values (before Attach); a sound or music that is
    // off shows its slider at the left end. The caller's variables are only
    // read. Otherwise (after OK) writes the window's values into them: a
    // slider above kOffThreshold gives that volume and on, at or below it
    // volume 0 and off. language is a language code, or "" for the desktop's
    // language; an unknown code shows as "" and comes back as "".
    void Exchange(int& soundVolume, int& musicVolume, bool& fullScreen, bool& showTips, bool& soundOn,
                  bool& musicOn, std::string& language, bool toWindow);

    // The scaling button both ways, as Exchange: sharp pixels (whole-number
    // scaling) or filling the screen.
    void ExchangeSharpPixels(bool& sharpPixels, bool toWindow);

    // Base Attach, then the backdrop picture.
    void Attach(WindowStack& stack) override;
    // The live music preview, then the base tick.
    void OnTimer(int elapsedMs, int frameMs) override;
    LClipControl* OnMouseMove(int mx, int my) override;
    LClipControl* OnLeftDown(int mx, int my) override;
    // Left and Right move the slider whose handle has the keyboard focus by
    // kVolumeKeyStep, or turn the focused language or scaling button to its
    // previous or next value; any other key as in every modal window.
    int OnKeyDown(int key, int modifiers) override;
    void OnControlClick(LClipControl* c) override;

    // Applies the music slider to the music player when it moved since the
    // last time (or since Exchange): on when above kOffThreshold, and its
    // volume. Called by every tick.
    void PreviewMusic();

    BitmapFont* font = nullptr;              // borrowed: the main window's window font
    std::unique_ptr<GVolume> soundSlider;    // owned
    std::unique_ptr<GVolume> musicSlider;    // owned
    LClipButton* okButton = nullptr;         // adopted by this window (AdoptControl)
    LClipButton* cancelButton = nullptr;     // adopted by this window (AdoptControl)
    LClipCheckBox* fullScreenBox = nullptr;  // adopted by this window (AdoptControl)
    LClipCheckBox* tipsBox = nullptr;        // adopted by this window (AdoptControl)
    LClipChoice* scalingButton = nullptr;    // adopted by this window (AdoptControl)
    LClipChoice* languageButton = nullptr;   // adopted by this window (AdoptControl)
    int previewMusic = 0;                    // music volume last given to the music player
    bool previewMusicOn = false;             // music-on state last given to the music player
};

#endif  // WINDOWS_GWNDOPTIONS_H
