// The cost of a busy loop's spins on the machine's clock.
#include "platform/busy_loops.h"

namespace {

constexpr int busyPollsPerSecond = 300;  // a period 386/486 PC polling the keyboard

}  // namespace

Nanos BusyLoops::keyPoll() {
    Nanos cost = 0;
    if (lastWasPoll_) {
        pollRemainder_ += nanosPerSecond;
        cost = pollRemainder_ / busyPollsPerSecond;
        pollRemainder_ %= busyPollsPerSecond;
    }
    lastWasStatusRead_ = false;
    lastWasPoll_ = true;
    return cost;
}

void BusyLoops::statusRead(bool inRetrace) {
    lastWasPoll_ = false;
    lastWasStatusRead_ = true;
    lastStatusInRetrace_ = inRetrace;
}
