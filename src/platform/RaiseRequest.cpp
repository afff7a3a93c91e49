/*
 * Turns SIGUSR1 into a flag that is polled and cleared outside the handler, and sends the same
 * signal to another process.
 */
#include "platform/RaiseRequest.h"

#include <signal.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

volatile std::sig_atomic_t raiseRequested = 0;

void OnRaiseRequest(int)
{
    raiseRequested = 1;
}

}  // namespace

void InstallRaiseRequestHandler()
{
    raiseRequested = 0;
    struct sigaction action = {};
    action.sa_handler = OnRaiseRequest;
    sigemptyset(&action.sa_mask);
    // System calls that can be restarted go on after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
}

bool TakeRaiseRequest()
{
    if (raiseRequested == 0) {
        return false;
    }
    raiseRequested = 0;
    return true;
}

bool AskToRaise(pid_t pid, std::string& reason)
{
    // To kill, zero or a negative id means a group of processes, so neither may reach it.
    if (pid <= 0) {
        reason = "the process is not known";
        return false;
    }
    if (kill(pid, SIGUSR1) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}
