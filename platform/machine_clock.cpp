// The machine's time of day: the start's, read once, plus movie time.
#include "platform/machine_clock.h"

#include <ctime>

namespace {

constexpr std::uint32_t headlessStartOfDay = 20 * 360000;  // 20:00:00.00, the same every run

std::uint32_t localTimeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return static_cast<std::uint32_t>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100 +
                                      now.tv_nsec / 10'000'000);
}

}  // namespace

MachineClock::MachineClock(bool realTime) : startOfDay_(realTime ? localTimeOfDay() : headlessStartOfDay) {}

std::uint32_t MachineClock::timeOfDayHundredths() const {
    constexpr std::uint32_t day = 24 * 360000;
    return static_cast<std::uint32_t>((startOfDay_ + now_ / 10'000'000) % day);
}
