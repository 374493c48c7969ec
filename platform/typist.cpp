// The scripted keys' times (at a movie time, after the previous key, or when asked) and
// the replay of the logged keys after a restart.
#include "platform/typist.h"

#include <algorithm>

// Replayed keys come before the script, which is not consulted until they run out. A time already
// past becomes `now`: with the last script key at 5000 and a delay of 200, the key is due at 5200,
// or at 6000 if `now` is 6000.
std::optional<Nanos> KeyTypist::nextTime(Nanos now) const {
    if (nextReplay_ < replay_.size()) {
        const LoggedKey& key = replay_[nextReplay_];
        if (key.source == LoggedKey::Source::asked) return std::nullopt;
        return std::max(key.time, now);
    }
    if (next_ >= keys_.size()) return std::nullopt;
    const ScriptedKey& key = keys_[next_];
    switch (key.when) {
        case ScriptedKey::When::at: return std::max(key.time, now);
        case ScriptedKey::When::after: return std::max(lastTyped_ + key.time, now);
        case ScriptedKey::When::asked: break;
    }
    return std::nullopt;
}

bool KeyTypist::nextAsked() const {
    if (nextReplay_ < replay_.size()) return replay_[nextReplay_].source == LoggedKey::Source::asked;
    return next_ < keys_.size() && keys_[next_].when == ScriptedKey::When::asked;
}

PcKey KeyTypist::type(Nanos now) {
    if (nextReplay_ < replay_.size()) {
        // A replayed key is not logged again, since `restart` kept it in the log.
        const LoggedKey& logged = replay_[nextReplay_++];
        // The viewer's own keys leave the delays of the script's "after" keys alone.
        if (logged.fromScript()) lastTyped_ = now;
        return logged.key;
    }
    const ScriptedKey& key = keys_[next_++];
    lastTyped_ = now;
    const bool asked = key.when == ScriptedKey::When::asked;
    log_.add({now, key.key, asked ? LoggedKey::Source::asked : LoggedKey::Source::timed});
    return key.key;
}

void KeyTypist::restart(Nanos time) {
    // Later keys must go first, as both the replay list and the script position are taken from
    // what remains in the log.
    log_.dropAfter(time);
    replay_ = log_.keys();
    nextReplay_ = 0;
    next_ = log_.scriptKeys();
    lastTyped_ = 0;
}
