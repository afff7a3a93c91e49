// Requests to end the program that come from outside: the desktop logging
// out or shutting down (SIGTERM, SIGHUP) and Ctrl+C (SIGINT). The first one
// only raises a flag that the main loop reads, so the game closes as the
// player's own quit does (saved, settings written, exit code 0). A second
// one ends the process at once, as if no handler were installed.
#ifndef PLATFORM_STOPSIGNALS_H
#define PLATFORM_STOPSIGNALS_H

// Installs the handlers for SIGTERM, SIGHUP and SIGINT and clears the flag.
void InstallStopSignalHandlers();

// Puts the default actions back and clears the flag.
void RemoveStopSignalHandlers();

// True once one of the signals has arrived (since the handlers were installed).
bool StopRequested();

// The signal that raised the flag, 0 when none has.
int StopSignal();

#endif
