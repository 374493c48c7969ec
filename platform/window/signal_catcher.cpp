// Signal handlers that only record: the window's wait acts on what they caught.
#include "platform/window/signal_catcher.h"

namespace {

constexpr int caughtSignals[5] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

volatile std::sig_atomic_t endingSignal = 0;
volatile std::sig_atomic_t stopRequested = 0;

void record(int signal) {
    if (signal == SIGTSTP) {
        stopRequested = 1;
    } else if (endingSignal == 0) {
        endingSignal = signal;
    }
}

}  // namespace

SignalCatcher::SignalCatcher() {
    struct sigaction action {};
    action.sa_handler = record;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 5; ++i) sigaction(caughtSignals[i], &action, &previous_[i]);
}

SignalCatcher::~SignalCatcher() {
    for (int i = 0; i < 5; ++i) sigaction(caughtSignals[i], &previous_[i], nullptr);
}

int SignalCatcher::takeEnding() {
    const int signal = endingSignal;
    endingSignal = 0;
    return signal;
}

bool SignalCatcher::takeStop() {
    const bool stop = stopRequested != 0;
    stopRequested = 0;
    return stop;
}

void SignalCatcher::stopNow() {
    // SIGSTOP cannot be caught, so the process stops here; the shell's fg continues it.
    std::raise(SIGSTOP);
}
