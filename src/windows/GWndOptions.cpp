/*
 * Holds the option values in its controls between two calls of Exchange, one that loads them and
 * one that reads them back; ExchangeSharpPixels does the same for the scaling button. In between,
 * mouse and keys change only the controls, and PreviewMusic passes changes of the music slider to
 * the player on each tick. The loading call has to come before the first tick, because it also
 * sets previewMusic and previewMusicOn, which the preview compares with.
 */
#include "windows/GWndOptions.h"

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "platform/Language.h"
#include "windows/WindowClips.h"
#include "windows/WindowConstants.h"
#include "windows/WindowServices.h"

namespace {

// A volume is heard only above the off threshold.
bool Audible(int volume)
{
    return volume > GWndOptions::kOffThreshold;
}

// Reads a slider back into a volume and its on flag.
void ReadSlider(const GVolume* slider, int& volume, bool& on)
{
    // A missing slider reads as 0 and off. With the threshold at 9, a value of 9 becomes volume 0
    // and off, while 10 stays 10 and on.
    volume = slider != nullptr ? slider->Value() : 0;
    on = Audible(volume);
    if (!on) {
        volume = 0;
    }
}

// The language button's values: 0 follows the desktop, then kLanguages in order.
int ChoiceOfLanguage(const std::string& language)
{
    // The index is shifted by one to leave 0 free: kLanguages[2] becomes 3, and
    // LanguageOfChoice(3) reads kLanguages[2] again. A code that is not in the table ends at 0.
    for (int i = 0; i < kLanguageCount; ++i) {
        if (language == kLanguages[i].code) {
            return i + 1;
        }
    }
    return 0;
}

std::string LanguageOfChoice(int choice)
{
    return choice >= 1 && choice <= kLanguageCount ? kLanguages[choice - 1].code : "";
}

}  // namespace

GWndOptions::GWndOptions(SDL_Surface* screen, BitmapFont* windowFont, int px, int py, int pw, int ph,
                         int okClipId, int cancelClipId)
    : GModalWindow(screen, px, py, pw, ph), font(windowFont)
{
    for (int id : {kClipOptionsMusicBand, kClipOptionsSoundBand}) {
        AdoptClip(ClipLib::CreateClip(id, false));
    }
    soundSlider = std::make_unique<GVolume>(this, kClipOptionsSoundBar, kClipOptionsSoundHandle);
    musicSlider = std::make_unique<GVolume>(this, kClipOptionsMusicBar, kClipOptionsMusicHandle);

    okButton = AdoptControl(CreateControlFromClip<LClipButton>(okClipId, kWindowClickSound));
    cancelButton = AdoptControl(CreateControlFromClip<LClipButton>(cancelClipId, kWindowClickSound));
    fullScreenBox = AdoptControl(CreateControlFromClip<LClipCheckBox>(kClipOptionsFullScreenBox, 0));
    if (fullScreenBox != nullptr) {
        fullScreenBox->playsClickSound = false;
    }
    tipsBox = AdoptControl(CreateControlFromClip<LClipCheckBox>(kClipOptionsTipsBox, 0));
    if (tipsBox != nullptr) {
        tipsBox->playsClickSound = false;
    }
    // The scaling button comes before the language button, as on the page.
    scalingButton = AdoptControl(CreateControlFromClip<LClipChoice>(kClipOptionsScaling, kWindowClickSound));
    languageButton = AdoptControl(
        CreateControlFromClip<LClipChoice>(kClipOptionsLanguage, kWindowClickSound));
}

// Members are destroyed before base classes, so the sliders go while the LEngine part of the
// window they were given still exists.
GWndOptions::~GWndOptions() = default;

void GWndOptions::Exchange(int& soundVolume, int& musicVolume, bool& fullScreen, bool& showTips,
                           bool& soundOn, bool& musicOn, std::string& language, bool toWindow)
{
    if (toWindow) {
        // What is off shows at the left end. The settings keep their volumes:
        // a window opened and cancelled must not change them.
        const int shownSound = soundOn ? soundVolume : 0;
        const int shownMusic = musicOn ? musicVolume : 0;
        if (soundSlider != nullptr)
            soundSlider->SetValue(shownSound);
        if (musicSlider != nullptr)
            musicSlider->SetValue(shownMusic);
        // Recording what the slider now shows keeps the first tick quiet: music that is off with a
        // saved volume of 60 stores 0 and false, which PreviewMusic finds unchanged.
        previewMusic = shownMusic;
        previewMusicOn = musicOn;
        if (fullScreenBox != nullptr)
            fullScreenBox->SetTicked(fullScreen);
        if (tipsBox != nullptr)
            tipsBox->SetTicked(showTips);
        if (languageButton != nullptr)
            languageButton->SetValue(ChoiceOfLanguage(language));
        return;
    }
    ReadSlider(soundSlider.get(), soundVolume, soundOn);
    ReadSlider(musicSlider.get(), musicVolume, musicOn);
    if (fullScreenBox != nullptr)
        fullScreen = fullScreenBox->ticked;
    if (tipsBox != nullptr)
        showTips = tipsBox->ticked;
    if (languageButton != nullptr)
        language = LanguageOfChoice(languageButton->Value());
}

void GWndOptions::ExchangeSharpPixels(bool& sharpPixels, bool toWindow)
{
    // Without the button the caller's value stays as it was.
    if (scalingButton == nullptr)
        return;
    // Value 0 fills the screen, 1 keeps sharp pixels.
    if (toWindow)
        scalingButton->SetValue(sharpPixels ? 1 : 0);
    else
        sharpPixels = scalingButton->Value() == 1;
}

void GWndOptions::Attach(WindowStack& stack)
{
    LEngine::Attach(stack);
    StampClip(ClipLib::CreateClip(kClipOptionsBackground, false));
}

void GWndOptions::PreviewMusic()
{
    if (musicSlider == nullptr) {
        return;
    }
    const int v = musicSlider->Value();
    // The flag is compared as well as the volume: loaded with volume 5 and musicOn true, the
    // slider still equals previewMusic, but Audible(5) is false, so the first tick switches the
    // music off.
    if (v == previewMusic && Audible(v) == previewMusicOn) {
        return;
    }
    // The raw slider value is kept and sent, even below the threshold: a move from 40 to 6
    // disables the player and sets volume 6, whereas Exchange would give back 0.
    previewMusic = v;
    previewMusicOn = Audible(v);
    MusicPlayer().SetEnabled(previewMusicOn);
    MusicPlayer().SetVolume(v);
}

void GWndOptions::OnTimer(int elapsedMs, int frameMs)
{
    PreviewMusic();
    LEngine::OnTimer(elapsedMs, frameMs);
}

LClipControl* GWndOptions::OnMouseMove(int mx, int my)
{
    // Both sliders get each move in window coordinates, wherever the pointer is, as this window
    // keeps no record of which one is held.
    if (soundSlider != nullptr)
        soundSlider->OnDrag(mx - X(), my - Y());
    if (musicSlider != nullptr)
        musicSlider->OnDrag(mx - X(), my - Y());
    return LEngine::OnMouseMove(mx, my);
}

LClipControl* GWndOptions::OnLeftDown(int mx, int my)
{
    if (soundSlider != nullptr)
        soundSlider->OnPress(mx - X(), my - Y());
    if (musicSlider != nullptr)
        musicSlider->OnPress(mx - X(), my - Y());
    return LEngine::OnLeftDown(mx, my);
}

int GWndOptions::OnKeyDown(int key, int modifiers)
{
    if (key == SDLK_LEFT || key == SDLK_RIGHT) {
        const LClipControl* focused = Focus().Focused();
        for (GVolume* slider : {soundSlider.get(), musicSlider.get()}) {
            if (slider != nullptr && focused == slider->handle.get()) {
                // Only the control changes here; a new music value reaches the player on the next
                // tick. Returning at once keeps the arrow key from GModalWindow.
                slider->SetValue(slider->Value() + (key == SDLK_RIGHT ? kVolumeKeyStep : -kVolumeKeyStep));
                Focus().Refresh();
                return 0;
            }
        }
        for (LClipChoice* choice : {scalingButton, languageButton}) {
            if (choice != nullptr && focused == choice) {
                if (key == SDLK_RIGHT)
                    choice->Next();
                else
                    choice->Previous();
                Focus().Refresh();
                return 0;
            }
        }
    }
    return GModalWindow::OnKeyDown(key, modifiers);
}

void GWndOptions::OnControlClick(LClipControl* c)
{
    if (c == nullptr) {
        return;
    }
    if (c == okButton) {
        Close(kResultOk, 0);
    } else if (c == cancelButton) {
        Close(kResultCancel, 0);
    } else if (c == fullScreenBox || c == tipsBox) {
        // The cast is valid because c was just found equal to a member of that type.
        static_cast<LClipCheckBox*>(c)->Toggle();
    } else if (c == languageButton || c == scalingButton) {
        static_cast<LClipChoice*>(c)->Next();
    }
}
