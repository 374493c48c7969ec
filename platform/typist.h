// The viewer's keys: those of the key script, each typed when its time comes or when the
// program waits for a key, and the log of every key typed, which a restarted run types
// again to rebuild an earlier moment.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/keyscript.h"
#include "platform/player/key_log.h"

class KeyTypist {
public:
    explicit KeyTypist(std::vector<ScriptedKey> keys) : keys_(std::move(keys)) {}

    bool ranOut() const { return nextReplay_ >= replay_.size() && next_ >= keys_.size(); }
    // When the next key is typed by itself (never before `now`); none when it waits to
    // be asked for, or none is left.
    std::optional<Nanos> nextTime(Nanos now) const;
    bool nextAsked() const;
    // The next key, typed at `now`; there must be one.
    PcKey type(Nanos now);
    // A key the viewer typed on a screen, counted at `now`.
    void typedByViewer(Nanos now, PcKey key) { log_.add({now, key, LoggedKey::Source::viewer}); }

    // The run starts again from its beginning: the keys logged up to `time` come again,
    // at their times (or when asked, as they came), the later ones are forgotten, and
    // the key script goes on after the last of its keys that came again.
    void restart(Nanos time);

private:
    std::vector<ScriptedKey> keys_;
    std::size_t next_ = 0;  // the next key of the script to type
    Nanos lastTyped_ = 0;   // when the previous key of the script was typed
    KeyLog log_;
    std::vector<LoggedKey> replay_;  // after a restart: the logged keys, typed first
    std::size_t nextReplay_ = 0;
};
