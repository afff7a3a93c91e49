#include "platform/StopSignals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t stopSignal = 0;

const int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};

void OnStopSignal(int signalNumber)
{
    stopSignal = signalNumber;
    // The first request is the polite one; from now on each of the three
    // signals does what it does to any program.
    for (int s : kStopSignals) {
        std::signal(s, SIG_DFL);
    }
}

}  // namespace

void InstallStopSignalHandlers()
{
    stopSignal = 0;
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kStopSignals) {
        sigaddset(&action.sa_mask, s);  // two at once: the second waits for the first handler
    }
    action.sa_flags = SA_RESTART;
    for (int s : kStopSignals) {
        sigaction(s, &action, nullptr);
    }
}

void RemoveStopSignalHandlers()
{
    for (int s : kStopSignals) {
        std::signal(s, SIG_DFL);
    }
    stopSignal = 0;
}

bool StopRequested()
{
    return stopSignal != 0;
}

int StopSignal()
{
    return static_cast<int>(stopSignal);
}
