// The Players window: a full-screen modal page that lists the players of
// this computer (PlayerRegistry), newest first, each with the level their
// game goes on at and their best score, and plays as, adds, renames or
// deletes one (a delete asks first), and opens a player's Records page. Names are typed with SDL's text input
// (any script, accents, an IME); a pad types them on a small on-screen
// keyboard (OnScreenKeyboard) that its first direction brings up. The main window drops its game while the
// window is open and starts the chosen player's game when it closes.
#ifndef WINDOWS_GWNDPLAYERS_H
#define WINDOWS_GWNDPLAYERS_H

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/BitmapFont.h"
#include "engine/LClipButton.h"
#include "resources/PlayerRegistry.h"
#include "windows/GModalWindow.h"
#include "windows/OnScreenKeyboard.h"
#include "windows/GWndRecords.h"

class GWndPlayers : public GModalWindow {
public:
    // The list's rooms, window pixels (the art tool draws the card and heads).
    static constexpr int kListX = 34, kListRight = 544;
    static constexpr int kNameX = 46;
    static constexpr int kLevelRight = 430;
    static constexpr int kBestRight = 530;
    static constexpr int kFirstRowY = 140;
    static constexpr int kRowH = 38;
    static constexpr int kVisibleRows = 10;
    static constexpr int kTextSpacing = -3;  // the window font's letter spacing
    // The message line under the buttons (the question, a refused name).
    static constexpr int kMessageX = 580, kMessageY = 346, kMessageW = 210;
    // The on-screen keyboard's panel over the list's lower part, the name
    // typed on it in a band at its top.
    static constexpr int kPanelY = 296, kPanelBottom = 544;
    static constexpr int kKeyboardX = 49, kKeyboardY = 338;

    enum Mode { kList, kTyping, kAsking };

    // name as the font can show it: a character it has no glyph for (an
    // emoji, a script it lacks) becomes the font's "?", so no letter of a
    // name silently goes missing.
    static std::string ShownName(const BitmapFont& font, const std::string& name);

    // A players window of w × h (the main window uses 800 × 600) over the
    // players in folder. The screen (null for a window attached to a parent)
    // and the font are borrowed.
    GWndPlayers(SDL_Surface* screen, BitmapFont* windowFont, int pw, int ph, std::string folder);
    ~GWndPlayers() override = default;

    // Shows the window on top of stack, modal, with the current player
    // (Globals.PlayerName) chosen.
    virtual void Open(WindowStack& stack);

    int OnKeyDown(int key, int modifiers) override;
    int OnTextInput(const char* text) override;
    LClipControl* OnLeftDown(int mx, int my) override;
    void OnControlClick(LClipControl* c) override;

    // --- what the buttons and keys do (tests and tools call them too) ---
    void Select(int index);
    // Makes the chosen player the current one and closes with kResultOk.
    void PlayChosen();
    void StartAdding();
    void StartRenaming();
    void AskDelete();
    // The chosen player's Records page, over this window.
    void ShowRecords();
    // Enter while typing: adds or renames; a refused name stays to be mended.
    void FinishTyping();
    // Yes to the question: the chosen player goes. Deleting the current
    // player makes the next in the list current, or the default player.
    void ConfirmDelete();
    // Escape: back to the list from typing or the question.
    void BackToList();

    Mode CurrentMode() const { return mode_; }
    int Selected() const { return selected_; }
    const std::string& Typed() const { return typed_; }
    const std::string& Message() const { return message_; }
    // The on-screen keyboard while a name is typed and a direction brought it up.
    const OnScreenKeyboard* Keyboard() const { return keyboardShown_ ? keyboard_.get() : nullptr; }
    const PlayerRegistry& Registry() const { return registry_; }

    BitmapFont* font = nullptr;  // borrowed: the main window's window font
    // The buttons; adopted by this window, null before the first Open.
    LClipButton* playButton = nullptr;
    LClipButton* addButton = nullptr;
    LClipButton* renameButton = nullptr;
    LClipButton* deleteButton = nullptr;
    LClipButton* backButton = nullptr;
    LClipButton* recordsButton = nullptr;
    LClipButton* yesButton = nullptr;
    LClipButton* noButton = nullptr;
    std::unique_ptr<GWndRecords> records;  // owned; attached over this window while shown

private:
    // Draws the page again: the list, the typed name, the message.
    void Repaint();
    void DrawList();
    void DrawTyping();
    // The typed name with its caret, cut at the front to fit a row.
    std::string TypedTail() const;
    // text cut at the end (with "...") to fit width pixels.
    std::string Fitted(const std::string& text, int width) const;
    // A new keyboard for the language now in use; hidden until a direction.
    void NewKeyboard();
    // The on-screen keyboard's key under the highlight.
    void PressKeyboard();
    void ShowMessage(const char* english);

    PlayerRegistry registry_;
    Mode mode_ = kList;
    bool renaming_ = false;  // typing a new name for the chosen player
    int selected_ = 0;
    int firstShown_ = 0;  // the list's scroll
    std::string typed_;
    std::string message_;  // already translated
    std::unique_ptr<OnScreenKeyboard> keyboard_;
    bool keyboardShown_ = false;
};

#endif  // WINDOWS_GWNDPLAYERS_H
