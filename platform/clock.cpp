// The retrace beat's arithmetic and the real clock.
#include "platform/clock.h"

#include "platform/adapter.h"

#include <cmath>
#include <limits>

namespace {
// One beat is 1e12 / 70086 ns; products are taken in 128 bits so that long runs stay exact.
__extension__ using Wide = unsigned __int128;
constexpr Wide picoPerSecondScaled = Wide(1'000'000'000) * 1000;
constexpr Wide rate = VideoAdapter::frameRateMilliHz;
}  // namespace

Nanos beatTime(std::uint64_t frame) {
    // Adding rate - 1 makes the division round up: beat 1 is 14268184.8 ns and so starts at
    // 14268185.
    return static_cast<Nanos>((Wide(frame) * picoPerSecondScaled + rate - 1) / rate);
}

std::uint64_t beatAt(Nanos t) {
    if (t <= 0) return 0;
    // Beat k has started by t exactly when k * 1e12 / 70086 <= t, so rounding down here agrees
    // with beatTime's rounding up.
    std::uint64_t frame = static_cast<std::uint64_t>(Wide(t) * rate / picoPerSecondScaled);
    while (beatTime(frame + 1) <= t) ++frame;
    while (frame > 0 && beatTime(frame) > t) --frame;
    return frame;
}

std::string secondsText(Nanos t) {
    std::string text = std::to_string(t / nanosPerSecond);
    Nanos fraction = t % nanosPerSecond;
    if (fraction == 0) return text;
    // The added second keeps the fraction's leading zeros: 50000000 gives 1050000000, then
    // 050000000, then 05.
    std::string digits = std::to_string(nanosPerSecond + fraction).substr(1);
    digits.erase(digits.find_last_not_of('0') + 1);
    return text + "." + digits;
}

Nanos retraceLength() { return beatTime(1) * 2 / 449; }

Nanos steadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Nanos RealClock::now() const {
    if (holds_ != 0) return anchorTime_;
    const auto wall = std::chrono::steady_clock::now() - anchor_;
    const auto passed = std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count();
    return anchorTime_ + static_cast<Nanos>(static_cast<double>(passed) * speed_);
}

Nanos RealClock::wallTimeUntil(Nanos movieTime) const {
    const Nanos left = movieTime - now();
    if (left <= 0) return 0;
    // Rounded up so that a wait of this length does not end early: 3 ns left at speed 2 is 2 ns.
    const double wall = std::ceil(static_cast<double>(left) / speed_);
    return wall < static_cast<double>(std::numeric_limits<Nanos>::max()) ? static_cast<Nanos>(wall)
                                                                         : std::numeric_limits<Nanos>::max();
}

void RealClock::hold(unsigned reason, bool on) {
    if (((holds_ & reason) != 0) == on) return;
    // Must come before holds_ changes: a first hold freezes the time reached, and the last release
    // counts on from this moment, leaving the held time out.
    setNow(now());
    holds_ = on ? holds_ | reason : holds_ & ~reason;
}

void RealClock::setSpeed(double speed) {
    // Anchored at the old speed first; otherwise 10 s already run at speed 1 would read as 20 s at
    // speed 2.
    setNow(now());
    speed_ = speed;
}

void RealClock::setNow(Nanos movieTime) {
    anchorTime_ = movieTime;
    anchor_ = std::chrono::steady_clock::now();
}
