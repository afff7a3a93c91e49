#include "platform/StopSignals.h"

#include <atomic>
#include <csignal>

namespace {

volatile std::sig_atomic_t stopSignal = 0;
// Set by the first request. The game has threads of its own (sound, saves),
// and two signals sent together can be handled on two threads at once, each
// before the other has put the default actions back: the second one then
// sees the flag set and ends the program as the signal does.
std::atomic_flag requested = ATOMIC_FLAG_INIT;

const int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};

void OnStopSignal(int signalNumber)
{
    if (requested.test_and_set()) {
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);  // delivered when this handler returns
        return;
    }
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
    requested.clear();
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
    requested.clear();
}

bool StopRequested()
{
    return stopSignal != 0;
}

int StopSignal()
{
    return static_cast<int>(stopSignal);
}
