// The log of a run's keys.
#include "platform/player/key_log.h"

#include <algorithm>

void KeyLog::dropAfter(Nanos time) {
    // A key at exactly `time` stays; the rest keep their order.
    std::erase_if(keys_, [time](const LoggedKey& key) { return key.time > time; });
}

// Counted afresh each call, so it follows dropAfter.
std::size_t KeyLog::scriptKeys() const {
    return static_cast<std::size_t>(
        std::count_if(keys_.begin(), keys_.end(), [](const LoggedKey& key) { return key.fromScript(); }));
}
