// A small question window: a header picture, one or two centred lines of
// text and Yes / No buttons ("Start new game?"). Yes and Enter close it with
// kResultOk, No and Escape with kResultCancel. The parent tells questions
// apart by the window's `text` (the close parameter is 0: a text's address
// does not fit the parameter).
#ifndef WINDOWS_GWNDMESSAGE_H
#define WINDOWS_GWNDMESSAGE_H

#include <SDL.h>

#include <string>

#include "engine/BitmapFont.h"
#include "engine/LClipButton.h"
#include "engine/LEngine.h"
#include "windows/GModalWindow.h"

// The question the main window asks before starting a new game, and its pictures.
extern const char kTextNewGame[];  // "Start new game?"

class GWndMessage : public GModalWindow {
public:
    static constexpr int kTextSpacing = -3;   // letter spacing of the text, pixels
    static constexpr int kOneLineY = 105;     // top of a single line
    static constexpr int kFirstLineY = 80;    // top of the first of two lines
    static constexpr int kSecondLineY = 130;  // top of the second of two lines

    // A message window of w × h at (0, 0) (the main window uses 400 × 250 and
    // centres it). The screen (null for a window attached to a parent) and the
    // font are borrowed; the font may be null (no text is drawn).
    GWndMessage(SDL_Surface* screen, BitmapFont* windowFont, int pw, int ph);
    ~GWndMessage() override = default;

    // Shows the window on top of stack, modal, with a fresh backdrop, the
    // header picture, the text (and secondText below it, when not null) and a
    // Yes button, and a No button unless noClipId is 0. Pictures and buttons
    // of an earlier opening go. The texts are copied.
    virtual void Open(WindowStack& stack, int yesClipId, int noClipId, int headerClipId,
                      const char* questionText, const char* secondText);

    void OnControlClick(LClipControl* c) override;

    // True when the window was last opened with this question.
    bool Asked(const char* question) const;

    BitmapFont* font = nullptr;        // borrowed: the main window's window font
    LClipButton* yesButton = nullptr;  // adopted by this window (AdoptControl)
    LClipButton* noButton = nullptr;   // adopted by this window (AdoptControl); null without No
    std::string text;                  // the question of the last Open
    std::string secondText;            // its second line, "" for one line
};

#endif  // WINDOWS_GWNDMESSAGE_H
