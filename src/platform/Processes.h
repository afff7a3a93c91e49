#ifndef PLATFORM_PROCESSES_H
#define PLATFORM_PROCESSES_H

#include <string>
#include <vector>

// Starting other programs: argv[0] is looked up in PATH and started with
// fork/exec, never through a shell.

// Starts the program as a process of its own and does not wait for it.
// Returns true when the program was started (its exec succeeded); no zombie
// is left behind.
bool SpawnDetached(const std::vector<std::string>& argv);

// Starts the program and waits until it ends. Returns its exit status, or -1
// when it could not be started.
int RunAndWait(const std::vector<std::string>& argv);

#endif
