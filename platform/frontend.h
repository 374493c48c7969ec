// What shows the machine to a person (a terminal, a window) or to a file (recorders,
// snapshots, the trace): the small interfaces the machine drives as its clock runs.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/adapter.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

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

    // Wait until movie time `deadline` on the front-end's real clock (monotonic time
    // since start, less any time the program was stopped or paused), delivering the keys
    // typed meanwhile into `keys`, or until `keys` is interrupted. Headless front-ends
    // return at once.
    virtual void waitUntil(Nanos deadline, KeySink& keys) = 0;

    // The clock a screen paces by, which the player pauses, speeds and sets; none headless.
    virtual RealClock* movieClock() { return nullptr; }

    // The player's one line beside the page ("paused"), where it covers nothing of the
    // page: below it when the screen has a row there, else in the title. Empty clears it.
    virtual void showStatus(const std::string& /*text*/) {}

    virtual void beep() {}

    // What a quiet page asks of the front-end. Whether it shows the blink phase (a blinking
    // cell, or a cursor it draws itself): then it is woken at blink edges. Whether a key
    // typed ends its wait early. Whether it owes the screen a frame (one was dropped, or the
    // screen was cleared): then it is not left asleep.
    virtual bool showsBlink(const VideoAdapter& video) const {
        return video.cursorVisible() || video.blinkingCells();
    }
    virtual bool wakesForKeys() const { return true; }
    virtual bool owesFrame() const { return false; }

    // The run is over: show the final screen as the program leaves it. A terminal gives
    // itself back here and, after the movie's own end (`movieEnded`), leaves the
    // closing line on the normal screen.
    virtual void close(const VideoAdapter& /*video*/, bool /*movieEnded*/) {}

    // Movie time is real time on a screen, virtual time headless.
    virtual bool realTime() const = 0;
};

// A front-end cannot start (not a terminal, no display): exit code 2 with this message.
struct FrontendError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown out of a front-end's wait when the program must end: by a signal (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, a closed window, a hung-up terminal), re-raised after the
// outputs are finished and the terminal restored.
struct SignalExit {
    int signal;
};

// Thrown out of a front-end's wait when the viewer quits where the movie cannot hear a key
// (the terminal's too-small notice): the run ends as after Esc, with exit code 0.
struct ViewerQuit {};

// A listener of what the machine does: trace lines, recordings, snapshots.
class MachineObserver {
public:
    virtual ~MachineObserver() = default;

    // Every retrace beat the clock passes, with the adapter as it stood then.
    virtual void onBeat(const VideoAdapter& /*video*/, std::uint64_t /*frame*/) {}

    virtual void onEvent(Nanos /*time*/, const MachineEvent& /*event*/) {}

    // A moment the observer asked to see (a snapshot time): the next one, if any, and
    // the call when the clock reaches it.
    virtual std::optional<Nanos> nextAlarm() const { return std::nullopt; }
    virtual void onAlarm(const VideoAdapter& /*video*/, Nanos /*time*/) {}

    // The program ends with `code` at `time`, with the adapter as it stands.
    virtual void onExit(const VideoAdapter& /*video*/, Nanos /*time*/, int /*code*/) {}
};
