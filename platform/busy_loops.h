// A program spinning on the keyboard poll or on the retrace status bit: what its spins
// cost on the clock, so that a busy loop takes the time it took on a period PC.
#pragma once

#include "platform/clock.h"

class BusyLoops {
public:
    // A keyboard poll: the first of a run costs nothing, each next one 1/300 s (the
    // remainder carried, so that 300 polls are one second).
    Nanos keyPoll();
    // A read of the status port answering `inRetrace`: true when it repeats the previous
    // read's answer, that is when the program spins on the bit.
    bool statusSpin(bool inRetrace) const { return lastWasStatusRead_ && inRetrace == lastStatusInRetrace_; }
    void statusRead(bool inRetrace);
    // Anything else the program does ends both loops.
    void leave() { lastWasPoll_ = lastWasStatusRead_ = false; }

private:
    bool lastWasPoll_ = false;
    Nanos pollRemainder_ = 0;
    bool lastWasStatusRead_ = false;
    bool lastStatusInRetrace_ = false;
};
