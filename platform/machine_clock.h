// The machine's own time: movie time now, the next retrace beat to pass, where in the
// beat the retrace pulse is, and the time of day the run started at.
#pragma once

#include <cstdint>

#include "platform/clock.h"

class MachineClock {
public:
    // A screen's run starts at the local time of day; a headless one at 20:00, every run.
    explicit MachineClock(bool realTime);

    Nanos now() const { return now_; }
    // Time only runs forward.
    void moveTo(Nanos t) {
        if (t > now_) now_ = t;
    }

    // The run starts again at its beginning; the time of day it started at stays.
    void restart() { now_ = 0, nextBeat_ = 0; }

    std::uint64_t nextBeat() const { return nextBeat_; }  // the first beat not yet passed
    bool beatDue() const { return beatTime(nextBeat_) <= now_; }
    std::uint64_t passBeat() { return nextBeat_++; }

    std::uint64_t frame() const { return beatAt(now_); }  // the beat now is in
    bool inRetrace() const { return now_ - beatTime(frame()) < retraceLength(); }

    std::uint32_t timeOfDayHundredths() const;  // since midnight

private:
    Nanos now_ = 0;
    std::uint64_t nextBeat_ = 0;
    std::uint32_t startOfDay_;  // in hundredths
};
