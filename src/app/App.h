#ifndef APP_APP_H
#define APP_APP_H

#include "app/MainLoop.h"
#include "app/SdlServices.h"
#include "app/SdlShellServices.h"
#include "platform/InstanceLock.h"

class ShellSequence;

// The shell's objects that live as long as the process, in one record: the
// SDL implementations of the installed services, the services the loop runs
// on, the loop itself (which owns the window stack and the run-time state),
// the run folder's lock, and the start-up sequence while the game runs.
struct App {
    SdlServices services;
    SdlShellServices shellServices;
    MainLoop loop{&shellServices};
    // Held from the start-up to the end of the process: one copy per run folder.
    InstanceLock runFolderLock;
    // The shell of the running game, for the last save when the display goes.
    ShellSequence* runningSequence = nullptr;
    // The display-lost handler has begun saving; a second call only leaves.
    bool leavingDisplay = false;
};

// The one record, made at its first use.
App& TheApp();

#endif  // APP_APP_H
