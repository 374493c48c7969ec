// What the host charges for wake-ups alone: a bare loop that sleeps to evenly spaced
// deadlines at the rate the program was found to wake, and does nothing else.
#include <poll.h>

#include <algorithm>
#include <chrono>

#include "bench/whole/whole_runs.h"
#include "platform/clock.h"

int idleWakeups(double seconds, double rate) {
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [start] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
            .count();
    };
    const Nanos end = static_cast<Nanos>(seconds * nanosPerSecond);
    // At no wake-ups at all the loop sleeps once, to the end.
    const Nanos period = rate > 0 ? static_cast<Nanos>(nanosPerSecond / rate) : end;
    for (Nanos deadline = std::min(period, end); elapsed() < end;
         deadline = std::min(deadline + period, end)) {
        const Nanos wait = std::max<Nanos>(deadline - elapsed(), 0);
        const timespec timeout{static_cast<time_t>(wait / nanosPerSecond),
                               static_cast<long>(wait % nanosPerSecond)};
        ppoll(nullptr, 0, &timeout, nullptr);
    }
    return 0;
}
