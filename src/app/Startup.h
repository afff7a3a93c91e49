// The program's start-up and shutdown and the shell's two windows: the
// loading screen and then the main game window, one after the other. The
// entry point runs StartUp, the main loop and ShutDown (RunGame); tests run
// the same steps one by one. Main thread only.
#ifndef APP_STARTUP_H
#define APP_STARTUP_H

#include <memory>
#include <string>
#include <vector>

#include "app/MainLoop.h"

class GMainWindow;
class GWndIntro;

// The shell's window sequence. The main loop asks it for the next window
// whenever no window is current: after the loading window closed it creates
// the main window; after the main window closed it ends the loop.
class ShellSequence final : public ShellWindowSequence {
public:
    static constexpr int kLoading = 1;  // the loading window is up
    static constexpr int kPlaying = 2;  // the main window is up

    ShellSequence();
    ShellSequence(const ShellSequence&) = delete;
    ShellSequence& operator=(const ShellSequence&) = delete;
    // Deletes any shell window still alive.
    ~ShellSequence() override;

    // Creates the loading window (800 x 600 at 0, 0 on the loop's screen),
    // attaches it to windows (it becomes the current window there) and
    // enters the loading state.
    void StartLoading(WindowStack& windows);

    // Loading state: deletes the loading window and attaches a new main window
    // to windows (paused when the application is inactive); true. Playing
    // state: deletes the main window (its game saved first, see
    // SaveFailure); false, the loop ends.
    bool Next(WindowStack& windows) override;
    std::vector<LEngine*> ShellWindows() override;

    // Deletes both windows (null afterwards), the main window's game saved
    // first. The loop must not run after this without a new StartLoading.
    void DeleteWindows();

    int State() const { return state_; }
    GWndIntro* LoadingWindow() const { return loading_.get(); }
    GMainWindow* MainWindow() const { return main_.get(); }
    // Why the game could not be saved when the main window went; empty when
    // it was saved or there was none.
    const std::string& SaveFailure() const { return saveFailure_; }

private:
    void DeleteMainWindow();

    int state_ = kLoading;
    // Reset by hand (DeleteWindows, from the destructor's body) rather than
    // left to the members' destruction, so the main window's game is saved
    // before either window goes.
    std::unique_ptr<GWndIntro> loading_;
    std::unique_ptr<GMainWindow> main_;  // the game's main window
    std::string saveFailure_;
};

// Runs the start-up up to the point where the main loop takes over: the run
// folder's lock (another copy of the game running in this folder is asked to
// raise its window, and this one ends with exit code 0), cipher key,
// folders, pack (RAINTREE_PACK, else data.dat), logs, text resources, settings, SDL video, audio and
// game controllers (the pads present are opened), icon, caption, video mode,
// random seed, clip library, halo table, the SDL and desktop services
// (SdlServices.h), the loading window (on the stack of TheMainLoop()) and
// sound and music. Returns true when
// the loop should run; false with the process's exit code in exitCode when
// the program ends here (0: another copy holds the folder; 1: no video
// subsystem, no video mode or no clip library). Without
// a usable audio device the warning is logged and the game runs silent: the
// sound and music services stay inert for this run and the settings keep
// what the player chose. Without game controllers the warning is logged and
// the game runs on keys and mouse.
bool StartUp(ShellSequence& sequence, int& exitCode);

// After the loop: deletes the shell windows, saves the settings, releases the
// sound, music and clip images and stops SDL. A game or settings file that
// could not be written is told to the player in a message box (only in the
// log when a stop signal ended the game: nobody may be there to answer).
// Then it writes the exit banner to the log and uninstalls the services.
// Returns the exit code: 1 when the video mode was lost in play, else 0.
int ShutDown(ShellSequence& sequence);

// The shell's choices that the player keeps (full screen or the window, and
// where the window stands) go to the settings, to be saved with them.
void KeepShellChoices();

// StartUp, the main loop, ShutDown. The exit code of the program.
int RunGame();

#endif
