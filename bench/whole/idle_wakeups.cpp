// What the host charges for wake-ups alone: a bare loop that sleeps to every retrace
// beat and every tenth of a second, the deadlines of a wait that wakes at each beat,
// and does nothing else.
#include <poll.h>

#include <algorithm>
#include <chrono>

#include "bench/whole/whole_runs.h"
#include "platform/clock.h"

int idleWakeups(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [start] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
            .count();
    };
    const Nanos end = static_cast<Nanos>(seconds * nanosPerSecond);
    constexpr Nanos tenth = nanosPerSecond / 10;
    std::uint64_t beat = 1;
    Nanos nextTenth = tenth;
    while (elapsed() < end) {
        const Nanos deadline = std::min(beatTime(beat), nextTenth);
        const Nanos wait = std::max<Nanos>(deadline - elapsed(), 0);
        const timespec timeout{static_cast<time_t>(wait / nanosPerSecond),
                               static_cast<long>(wait % nanosPerSecond)};
        ppoll(nullptr, 0, &timeout, nullptr);
        if (deadline == beatTime(beat)) ++beat;
        if (deadline == nextTenth) nextTenth += tenth;
    }
    return 0;
}
