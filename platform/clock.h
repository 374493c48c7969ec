// Movie time and the 70.086 Hz retrace beat: frame k starts at k / 70.086 s. Times are
// whole nanoseconds since program start so that headless runs repeat to the bit.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

using Nanos = std::int64_t;

inline constexpr Nanos nanosPerSecond = 1'000'000'000;
inline constexpr Nanos nanosPerMilli = 1'000'000;

// Start of beat `frame` (rounded up to the next nanosecond).
Nanos beatTime(std::uint64_t frame);
// The last beat that has started at `t` (beatTime(result) <= t < beatTime(result + 1)).
std::uint64_t beatAt(Nanos t);
// Length of the vertical retrace pulse at the start of each beat (2 of 449 lines).
Nanos retraceLength();

inline double toSeconds(Nanos t) { return static_cast<double>(t) / nanosPerSecond; }

// Seconds in their shortest exact form, for messages: "10800", "3.05".
std::string secondsText(Nanos t);

// Monotonic time from an arbitrary start, for timeouts and key timing.
Nanos steadyNow();

// The real clock a screen paces the movie by: monotonic time since start, run at the
// player's speed, less the time the program was stopped or the viewer paused it; a seek
// sets it to the movie time it lands on.
class RealClock {
public:
    RealClock() : anchor_(std::chrono::steady_clock::now()) {}
    Nanos now() const;
    // Wall-clock time until the clock reads `movieTime` (0 if it has), at the present speed.
    Nanos wallTimeUntil(Nanos movieTime) const;
    // Time from now on is not counted until `resume` (the program was stopped by Ctrl+Z).
    void pause() { hold(stopped, true); }
    void resume() { hold(stopped, false); }
    void pauseForViewer(bool paused) { hold(viewer, paused); }
    bool pausedByViewer() const { return (holds_ & viewer) != 0; }
    void setSpeed(double speed);
    void setNow(Nanos movieTime);
    bool paused() const { return (holds_ & stopped) != 0; }

private:
    static constexpr unsigned stopped = 1, viewer = 2;
    void hold(unsigned reason, bool on);

    std::chrono::steady_clock::time_point anchor_;  // when the clock last read anchorTime_
    Nanos anchorTime_ = 0;
    double speed_ = 1;
    unsigned holds_ = 0;
};
