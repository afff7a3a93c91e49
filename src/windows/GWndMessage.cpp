/*
 * Asks one question at a time and is rebuilt on every Open. The text is drawn straight onto the
 * backdrop, so the backdrop has to be stamped before it; the buttons follow, and a click on one of
 * them becomes the result the window closes with.
 */
#include "windows/GWndMessage.h"

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "platform/Translate.h"
#include "windows/WindowClips.h"
#include "windows/WindowConstants.h"

const char kTextNewGame[] = N_("Start new game?");

GWndMessage::GWndMessage(SDL_Surface* screen, BitmapFont* windowFont, int pw, int ph)
    : GModalWindow(screen, 0, 0, pw, ph), font(windowFont)
{}

void GWndMessage::Open(WindowStack& stack, int yesClipId, int noClipId, int headerClipId,
                       const char* questionText, const char* second)
{
    Attach(stack);
    // Kept untranslated: Tr is applied only when drawing, so Asked compares the source wording
    // whatever the language.
    text = questionText != nullptr ? questionText : "";
    secondText = second != nullptr ? second : "";

    StampClip(ClipLib::CreateClip(kClipMessageBackground, false));
    // The header and buttons of the last question go.
    RemoveAll();
    yesButton = nullptr;
    noButton = nullptr;

    AdoptClip(ClipLib::CreateClip(headerClipId, false));
    if (font != nullptr && font->IsReady() && Background() != nullptr) {
        if (second != nullptr) {
            font->DrawCentered(Background(), kFirstLineY, Tr(text.c_str()), kTextSpacing);
            font->DrawCentered(Background(), kSecondLineY, Tr(secondText.c_str()), kTextSpacing);
        } else {
            font->DrawCentered(Background(), kOneLineY, Tr(text.c_str()), kTextSpacing);
        }
    }

    yesButton = AdoptControl(CreateControlFromClip<LClipButton>(yesClipId, kWindowClickSound));
    if (noClipId != 0) {
        noButton = AdoptControl(CreateControlFromClip<LClipButton>(noClipId, kWindowClickSound));
    }
}

bool GWndMessage::Asked(const char* question) const
{
    return question != nullptr && text == question;
}

void GWndMessage::OnControlClick(LClipControl* c)
{
    // noButton is null in a window without No, so a null c would otherwise match it and close with
    // kResultCancel.
    if (c == nullptr) {
        return;
    }
    if (c == yesButton) {
        Close(kResultOk, 0);
    } else if (c == noButton) {
        Close(kResultCancel, 0);
    }
}
