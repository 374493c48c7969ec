// The scripted keys' times: at a movie time, after the previous key, or when asked.
#include "platform/typist.h"

#include <algorithm>

std::optional<Nanos> KeyTypist::nextTime(Nanos now) const {
    if (ranOut()) return std::nullopt;
    const ScriptedKey& key = keys_[next_];
    switch (key.when) {
        case ScriptedKey::When::at: return std::max(key.time, now);
        case ScriptedKey::When::after: return std::max(lastTyped_ + key.time, now);
        case ScriptedKey::When::asked: break;
    }
    return std::nullopt;
}

PcKey KeyTypist::type(Nanos now) {
    lastTyped_ = now;
    return keys_[next_++].key;
}
