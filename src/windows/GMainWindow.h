// The window the game is played in: the decorative frame around the play
// area, the side buttons (new game, options, demonstration, help, quit and
// two links to the maker's site), the one running Game and the modal child
// windows it opens (options, help, level map, the "Start new game?"
// question). It turns the engine's input and ticks into calls on the game,
// pauses it (SPACE, losing the focus, any child window; any key or mouse
// button ends the pause) and carries out the demonstration and quit requests
// once the game has run to a stable state.
#ifndef WINDOWS_GMAINWINDOW_H
#define WINDOWS_GMAINWINDOW_H

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/BitmapFont.h"
#include "content/ClipId.h"
#include "engine/LClipButton.h"
#include "engine/LEngine.h"
#include "game/GameHost.h"
#include "resources/PlayerStats.h"

class Game;
class GWndHelp;
class GWndMap;
class GWndMessage;
class GWndOptions;
class GWndPlayers;

class GMainWindow : public LEngine, public GameHost {
public:
    // Clip ids of the frame pictures, first to last (bg_0_0 … bg_598_318).
    static constexpr int kFrameCount = kClipFrameLast - kClipFrameFirst + 1;
    // Clip ids of the buttons.
    // The window font ("FontForWindows.tga") and the pause text.

    // The buttons, in the order they are created (`buttons`).
    enum ButtonIndex { kLogo, kSiteLink, kNewGame, kOptions, kDemo, kHelp, kQuit, kPlayers, kButtonCount };
    static const int kButtonClip[kButtonCount];

    // Sizes of the child windows, pixels.
    static constexpr int kOptionsW = 400, kOptionsH = 500;
    static constexpr int kMessageW = 400, kMessageH = 250;
    // The play area the options window is centred in.
    static constexpr int kPlayAreaX = 15, kPlayAreaY = 0, kPlayAreaW = 570, kPlayAreaH = 600;

    // The main window of w × h at (px, py) drawing onto screen (borrowed); the
    // shell uses (its screen, 0, 0, 800, 600). Adds the frame pictures,
    // the pause text and the buttons and builds the window font and the
    // child windows. The game comes with Attach.
    GMainWindow(SDL_Surface* screen, int px, int py, int pw, int ph);
    // Destroys the buttons and the child windows, lets the game run to a stable
    // state, saves and destroys it, releases the halo ball pool bound to this
    // window, then the window font.
    ~GMainWindow() override;

    // --- engine slots ---

    // Moves and animates the window's clips unless paused, carries out a
    // pending demonstration or quit request, then ticks the game unless paused.
    void OnTimer(int elapsedMs, int frameMs) override;
    // Paused, nothing is due; a pending request is due at once; else the
    // nearer of the clips' and the game's MsUntilDue.
    int MsUntilDue() const override;
    LClipControl* OnMouseMove(int mx, int my) override;
    // The right or left button ends a pause (and goes nowhere else); otherwise
    // the left button goes to the controls first and then to the game.
    int OnRightDown(int mx, int my) override;
    LClipControl* OnLeftDown(int mx, int my) override;
    // Any key ends a pause and goes nowhere else; otherwise Tab and Shift+Tab
    // move the keyboard focus over the buttons and Enter presses the focused
    // one, SPACE pauses, F1 asks the game for the help page, and the key
    // reaches the game (the arrows and Enter of play take the keyboard focus
    // away from the buttons).
    int OnKeyDown(int key, int modifiers) override;
    // Losing the focus pauses the game.
    void OnActivate(bool gained) override;
    void OnControlClick(LClipControl* c) override;
    // Base Attach, then a new Game (an old one is saved and destroyed), which
    // restores the saved game or starts a new one and opens the help page.
    // Starts paused when startPaused is set.
    void Attach(WindowStack& stack) override;
    // Ends the pause; tells the game that the help page (its box read back
    // into the setting unless it was cancelled) or the level map closed,
    // applies the options after OK (or gives the music back its saved volume
    // otherwise) and starts a new game after "Start new game?" was answered Yes.
    void OnChildClosed(LEngine* child, int result, int param) override;

    // Slot 28. With a game: it shows its saving text and runs to a stable
    // state, and the window closes with -1 once it is ready (OnTimer). Without
    // a game the window closes at once with value.
    virtual void Quit(int value);

    // --- GameHost ---
    // Nothing when p is the current state, when there is no game or while the
    // game is closing.
    void SetPaused(bool p) override;
    // The help page, the map, the options and the question open on top of
    // the stack this window is attached to; before the first Attach they
    // do not open.
    void ShowHelp() override;
    void ShowLevelMap(int level) override;

    // --- the buttons' actions (each opening pauses the game first) ---
    void ShowOptions();
    // Shows the short note that the web site is being opened, over the site
    // button, for kSiteNoteMs: the browser may take a while to come up.
    void ShowSiteNote();
    // Called after OK in the options when the language setting changed: the
    // shell makes the new language the game's (texts and pictures).
    std::function<void()> languageChanged;
    void AskNewGame();
    // The game is saved and put away (DropGame) and the Players window
    // opens; when it closes, the current player's game starts.
    void ShowPlayers();
    // The game runs to a stable state, is saved, and the demonstration starts.
    void RequestDemo();

    // Runs the game to a stable state (as quitting does), saves and destroys
    // it, if any. The shell calls it before it deletes the window, to learn
    // whether the game was saved (SaveFailure).
    void DropGame();
    // Why the last game this window dropped could not be saved; empty when it
    // was saved (or there was nothing to save).
    const std::string& SaveFailure() const { return saveFailure_; }

    // Places child (at its own size) centred in the play area (inPlayArea) or
    // on the screen, never left of or above 0.
    void CentreWindow(LEngine* child, bool inPlayArea) const;

    // --- state (read by tests and tools) ---
    bool IsPaused() const { return paused; }

    std::unique_ptr<Game> game;              // owned; null until attached
    PlayerStats stats;                       // the current player's records, lent to the game
    bool paused = false;                     // the window paused the game
    bool startPaused = false;                // set by the shell: the application is inactive
    bool demoRequested = false;              // waiting for the game to be ready for the demonstration
    bool quitRequested = false;              // waiting for the game to be ready to close
    LClip* pauseText = nullptr;              // adopted by this window; shown while paused
    std::unique_ptr<BitmapFont> windowFont;  // owned; lent to the options and message windows
    std::unique_ptr<LClip> siteNote;         // owned, lent to this window: "Opening the web site..."
    int siteNoteMs = 0;                      // how long the site note stays up yet
    GWndOptions* options = nullptr;          // the child windows, owned through children_
    GWndHelp* help = nullptr;
    GWndMap* map = nullptr;
    GWndMessage* message = nullptr;
    GWndPlayers* players = nullptr;
    LClip* namePlate = nullptr;               // adopted by this window; the current player's name on a plate
    LClipButton* buttons[kButtonCount] = {};  // adopted by this window
    LClip* frame[kFrameCount] = {};           // adopted by this window

private:
    std::unique_ptr<LEngine> children_[5];  // options, help, map, message, players

    // Writes Globals.PlayerName on a fresh copy of the name plate.
    void ShowPlayerName();

    // A new Game for the current player (Globals.PlayerName), with the
    // player's records read from the saved game.
    void StartPlayerGame();
    // Applies the options window's values after OK.
    void ApplyOptions();
    // A game taken away without the quit handshake (the window closed by
    // Alt+F4, or a game replaced) first runs fast to a stable state, at most
    // kSettleFrames frames: a save taken on the won screens would otherwise
    // mark the game finished and the next start would begin at the first
    // level, and one taken halfway through a move would restore it halfway.
    void SettleGame();
    static constexpr int kSettleFrames = 3000;
    static constexpr int kSettleFrameMs = 20;
    std::string saveFailure_;
};

#endif  // WINDOWS_GMAINWINDOW_H
