// The keys of a run in the order they were typed, each with its movie time and where it
// came from: what a seek replays to rebuild an earlier moment of the run.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/keyscript.h"

struct LoggedKey {
    Nanos time;
    PcKey key;
    // viewer: typed on the screen; timed, asked: from the key script, with a time or
    // typed when the movie asked for a key.
    enum class Source { viewer, timed, asked } source;
    bool fromScript() const { return source != Source::viewer; }
};

class KeyLog {
public:
    KeyLog() { keys_.reserve(1024); }  // a run allocates nothing once it plays
    void add(const LoggedKey& key) { keys_.push_back(key); }
    // Forgets the keys typed after `time`: the run goes on from there anew.
    void dropAfter(Nanos time);
    const std::vector<LoggedKey>& keys() const { return keys_; }
    // How many keys of the key script have been typed.
    std::size_t scriptKeys() const;

private:
    std::vector<LoggedKey> keys_;
};
