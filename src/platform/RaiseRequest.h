// A second start of the game in a run folder that a running game holds
// (InstanceLock.h) asks that game to bring its window to the front, with
// SIGUSR1. The handler only raises a flag that the main loop reads.
#ifndef PLATFORM_RAISEREQUEST_H
#define PLATFORM_RAISEREQUEST_H

#include <sys/types.h>

#include <string>

// Installs the handler and clears the flag. Before the run folder's lock is
// taken, and for the rest of the process: the signal's default action would
// end a game that holds the lock.
void InstallRaiseRequestHandler();

// True once for every request that came since the last call.
bool TakeRaiseRequest();

// Sends the request to the game with process id pid. False, with the
// system's reason, when the signal could not be sent.
bool AskToRaise(pid_t pid, std::string& reason);

#endif  // PLATFORM_RAISEREQUEST_H
