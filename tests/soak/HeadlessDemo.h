// The real game run headless, in its demonstration or in a game of the
// player's, frame by frame on simulated time: the program's own start-up in a scratch run folder (its own
// save/ and savep/, with ../_800 and, on request, data.dat linked to the
// built data), every clip row loaded at once instead of over the intro, the
// main window attached and the demonstration requested through its button's
// path (or, on request, the player's first game is left to start on its own).
// Each Frame() is one pass of the main loop at 20 ms on the loop's window
// stack: tick, the music player's update, CollectDirty with rendering, and
// presentation. Shared by
// the soak test (tests/soak) and bench/frame_cost. Main thread only; one
// instance at a time (the game's state is process-wide).
#ifndef TESTS_SOAK_HEADLESSDEMO_H
#define TESTS_SOAK_HEADLESSDEMO_H

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "TestKit.h"
#include "engine/ClipLib.h"
#include "engine/EngineConstants.h"
#include "engine/LEngine.h"
#include "engine/WindowResults.h"
#include "engine/WindowStack.h"
#include "game/Game.h"
#include "resources/LMusic.h"
#include "windows/Globals.h"
#include "app/MainLoop.h"
#include "app/Startup.h"
#include "windows/GMainWindow.h"
#include "windows/GWndIntro.h"
#include "platform/Random.h"

class HeadlessDemo {
public:
    HeadlessDemo() = default;
    HeadlessDemo(const HeadlessDemo&) = delete;
    HeadlessDemo& operator=(const HeadlessDemo&) = delete;
    ~HeadlessDemo() { Stop(); }

    // Starts the game from runDir (the build's game folder) and, unless
    // requestDemo is false, requests the demonstration. Music stays off so the
    // mixer thread only mixes effects; the help page does not open by itself.
    // The main window goes on windows (null: the main loop's stack), which
    // must outlive Stop. False with a reason in error.
    bool Start(const std::string& runDir, bool withPack, std::string& error, bool requestDemo = true,
               WindowStack* windows = nullptr)
    {
        windows_ = windows != nullptr ? windows : &TheMainLoop().Windows();
        testkit::UseDummyDrivers();
        if (!MakeRunFolder(runDir, withPack, error)) {
            return false;
        }
        if (getcwd(previousDir_, sizeof previousDir_) == nullptr || chdir((root_ + "/game").c_str()) != 0) {
            error = "cannot enter " + root_ + "/game";
            return false;
        }
        Globals.MusicOn = false;
        Globals.DontShowBeginHelp = true;
        int exitCode = 0;
        if (!StartUp(sequence_, exitCode)) {
            error = "start-up ended with exit code " + std::to_string(exitCode);
            return false;
        }
        started_ = true;
        if (!testkit::LoadRemainingClipRows()) {
            error = "a clip row failed to load";
            return false;
        }
        // The loading window closes as it does after its 3 s; the sequence
        // then attaches the main window, which makes its first game.
        sequence_.LoadingWindow()->Close(1, 0);
        if (seedBeforeGame_ != 0) {
            SeedRandom(seedBeforeGame_);  // the game draws as it is made
        }
        if (Windows().Top() != nullptr || !sequence_.Next(Windows())) {
            error = "the main window did not follow the loading window";
            return false;
        }
        window_ = static_cast<GMainWindow*>(sequence_.MainWindow());
        TheMainLoop().State().needFullRedraw = false;
        window_->SetTarget(TheMainLoop().State().screen);
        window_->FullRedraw();
        Windows().DirtyRects().clear();
        SeedRandom(20240601);
        if (requestDemo) {
            window_->RequestDemo();
        }
        return true;
    }

    // One frame at 20 ms. Returns the clip count of the dirty collection (NClp).
    int Frame()
    {
        WindowStack& windows = Windows();
        windows.Top()->Tick(kFrameMs, kFrameMs);
        LMusic::Update();
        int clipCount = 0;
        windows.CollectDirty(clipCount);
        TheMainLoop().Present(windows.DirtyRects(), windows.Top()->RenderMode());
        windows.DirtyRects().clear();
        ++frames_;
        return clipCount;
    }

    // Repaints the whole screen as after a video-mode change: every window
    // from the current one down to the main window, then presents it all.
    void FullRedrawFrame()
    {
        WindowStack& windows = Windows();
        for (LEngine* w = windows.Top(); w != nullptr; w = w->Parent()) {
            w->FullRedraw();
        }
        TheMainLoop().Present(windows.DirtyRects(), windows.Top()->RenderMode());
        windows.DirtyRects().clear();
    }

    // Closes every window above the main window as their OK buttons do (the
    // level map of a new game, for one). False when none was open.
    bool CloseChildWindows()
    {
        bool closed = false;
        while (Windows().Top() != nullptr && Windows().Top() != window_) {
            LEngine* child = Windows().Top();
            child->Close(kResultOk, 0);
            if (Windows().Top() == child) {
                break;  // it refused to close
            }
            closed = true;
        }
        return closed;
    }

    // Start seeds the game's random sequence with seed (0: not) just before
    // the main window makes its game, so that two starts in one process
    // draw alike whatever the start-up drew before.
    void SeedBeforeGame(unsigned seed) { seedBeforeGame_ = seed; }

    // Asks for a new demonstration as the demonstration button does: the game
    // runs to a stable state, is saved and starts over.
    void RestartDemo() { window_->RequestDemo(); }

    // True while the main window is current and its game runs the demonstration.
    bool DemoRunning() const
    {
        return window_ != nullptr && Windows().Top() == window_ && window_->game != nullptr &&
               window_->game->IsDemo() && !window_->demoRequested;
    }

    GMainWindow* Window() const { return window_; }
    // The stack the game's windows are on.
    WindowStack& Windows() const { return *windows_; }
    long Frames() const { return frames_; }

    // Shuts the game down as the program does and removes the run folder.
    void Stop()
    {
        if (started_) {
            ShutDown(sequence_);
            started_ = false;
            window_ = nullptr;
        }
        if (previousDir_[0] != '\0') {
            if (chdir(previousDir_) != 0) {
                std::perror("chdir");
            }
            previousDir_[0] = '\0';
        }
        scratch_.reset();
        root_.clear();
    }

private:
    bool MakeRunFolder(const std::string& runDir, bool withPack, std::string& error)
    {
        scratch_.reset(new testkit::ScratchDir("/tmp", "demo"));
        if (scratch_->Path().empty()) {
            error = "no scratch folder";
            return false;
        }
        root_ = scratch_->Path();
        mkdir((root_ + "/game").c_str(), 0755);
        if (symlink((runDir + "/../_800").c_str(), (root_ + "/_800").c_str()) != 0 ||
            (withPack && symlink((runDir + "/data.dat").c_str(), (root_ + "/game/data.dat").c_str()) != 0)) {
            error = "cannot link the data into " + root_;
            return false;
        }
        return true;
    }

    ShellSequence sequence_;
    WindowStack* windows_ = &TheMainLoop().Windows();  // not owned
    GMainWindow* window_ = nullptr;                    // owned by sequence_
    bool started_ = false;
    unsigned seedBeforeGame_ = 0;
    long frames_ = 0;
    std::unique_ptr<testkit::ScratchDir> scratch_;  // removed by Stop
    std::string root_;                              // the scratch run folder
    char previousDir_[4096] = {0};
};

#endif  // TESTS_SOAK_HEADLESSDEMO_H
