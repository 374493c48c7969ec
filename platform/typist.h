// The viewer of a headless run: the keys of its key script, each typed when its time
// comes, or when the program waits for a key.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/keyscript.h"

class KeyTypist {
public:
    explicit KeyTypist(std::vector<ScriptedKey> keys) : keys_(std::move(keys)) {}

    bool ranOut() const { return next_ >= keys_.size(); }
    // When the next key is typed by itself (never before `now`); none when it waits to
    // be asked for, or none is left.
    std::optional<Nanos> nextTime(Nanos now) const;
    // The next key, typed at `now`; there must be one.
    PcKey type(Nanos now);

private:
    std::vector<ScriptedKey> keys_;
    std::size_t next_ = 0;  // the next key to type
    Nanos lastTyped_ = 0;   // when the previous key was typed
};
