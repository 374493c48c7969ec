// What shows the machine to a person (a terminal, a window) or to a file (recorders,
// snapshots, the trace): the small interfaces the machine drives as its clock runs.
#pragma once

#include <cstdint>

#include "platform/adapter.h"

class KeyboardBuffer;

// One thing the machine did, with up to two named whole-number fields:
// {"ev":"delay","ms":100}, {"ev":"cursor_shape","start":32,"end":32}.
struct MachineEvent {
    const char* name;
    const char* field1 = nullptr;
    std::int64_t value1 = 0;
    const char* field2 = nullptr;
    std::int64_t value2 = 0;
};

// The display side. The machine calls `present` once at every retrace beat its clock
// passes; a front-end sends a frame only when something visible changed, and may drop
// beats when its output is slow (the movie clock never waits for it).
class Frontend {
public:
    virtual ~Frontend() = default;

    virtual void present(const VideoAdapter& video, std::uint64_t frame) = 0;

    // Wait on the real clock until `deadline` (seconds since program start, monotonic
    // minus any time the program was stopped) or until input arrives; deliver typed
    // keys into `keys`. Returns at once when there is nothing to wait for (headless).
    virtual void waitUntil(double deadline, KeyboardBuffer& keys) = 0;

    virtual void beep() {}

    // Movie time is real time on a screen, virtual time headless.
    virtual bool realTime() const = 0;
};

// A listener of what the machine does: trace lines, recordings, snapshots.
class MachineObserver {
public:
    virtual ~MachineObserver() = default;

    // Every retrace beat the clock passes, with the adapter as it stood then.
    virtual void onBeat(const VideoAdapter& /*video*/, std::uint64_t /*frame*/, double /*time*/) {}

    virtual void onEvent(double /*time*/, const MachineEvent& /*event*/) {}

    // The program ends with `code` at `time`, with the adapter as it stands.
    virtual void onExit(const VideoAdapter& /*video*/, double /*time*/, int /*code*/) {}
};
