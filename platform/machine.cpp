// The emulated PC's services and its clock: beats, scripted keys, busy polling, exit.
#include "platform/machine.h"

#include "engine/machine.h"
#include "platform/crc32.h"
#include "platform/output_file.h"

#include <algorithm>

namespace {

Machine* current = nullptr;

}  // namespace

// The engine's view of the page: the current machine's adapter memory, set with the machine.
std::uint8_t* cellMemory = nullptr;

Machine& currentMachine() { return *current; }

void setCurrentMachine(Machine* machine) {
    current = machine;
    cellMemory = machine != nullptr ? machine->video.cells.data() : nullptr;
}

Machine::Machine(Frontend& frontend, Settings settings)
    : frontend_(frontend),
      settings_(std::move(settings)),
      clock_(frontend.realTime()),
      typist_(std::move(settings_.keys)) {}

template <class Call>
void Machine::notify(Call call) {
    try {
        for (MachineObserver* observer : observers_) call(*observer);
    } catch (const OutputError& error) {
        end({1, error.what()});
    }
}

void Machine::emit(const MachineEvent& event) {
    notify([&](MachineObserver& observer) { observer.onEvent(now(), event); });
}

std::optional<Nanos> Machine::nextAlarm() const {
    std::optional<Nanos> soonest;
    for (const MachineObserver* observer : observers_) {
        const std::optional<Nanos> alarm = observer->nextAlarm();
        if (alarm && (!soonest || *alarm < *soonest)) soonest = alarm;
    }
    return soonest;
}

void Machine::typeScriptedKey() {
    const PcKey key = typist_.type(now());
    const bool kept = keyboard.push(key);
    emit({"key_typed", "code", key.ascii, "scan", key.scan});
    if (!kept) emit({"key_dropped", "code", key.ascii, "scan", key.scan});
}

// Nothing the engine draws shows before it calls the machine again, so within one
// advance only the blink phase can change after the first beat presented: a screen
// then sleeps from one blink edge to the next instead of waking at every beat. The
// observers still hear of every beat.
Nanos Machine::nextStop(Nanos t, bool presented) const {
    constexpr std::uint64_t blinkEdge = VideoAdapter::blinkHalfPeriodBeats;
    std::uint64_t wakeBeat = clock_.nextBeat();
    if (presented && frontend_.realTime())
        wakeBeat = (clock_.nextBeat() + blinkEdge - 1) / blinkEdge * blinkEdge;
    Nanos step = std::min(t, beatTime(wakeBeat));
    if (const auto key = typist_.nextTime(now())) step = std::min(step, *key);
    if (const auto alarm = nextAlarm()) step = std::min(step, std::max(*alarm, now()));
    if (settings_.timeLimit) step = std::min(step, *settings_.timeLimit);
    return step;
}

// On a screen, real time passes until movie time `until`, keys arriving meanwhile.
void Machine::waitOnScreen(Nanos until) {
    if (!frontend_.realTime()) return;
    try {
        frontend_.waitUntil(until, keyboard);
    } catch (const SignalExit& signal) {
        end({128 + signal.signal, "", signal.signal});
    } catch (const ViewerQuit&) {
        end({0, "", 0});
    }
}

// Every beat up to now to the observers, and the last of them to the front-end: whether
// one was presented.
bool Machine::passBeats() {
    std::optional<std::uint64_t> lastPassed;
    while (clock_.beatDue()) {
        notify([this](MachineObserver& observer) { observer.onBeat(video, clock_.nextBeat()); });
        lastPassed = clock_.passBeat();
    }
    if (!lastPassed) return false;
    try {
        frontend_.present(video, *lastPassed);
    } catch (const SignalExit& signal) {
        end({128 + signal.signal, "", signal.signal});
    }
    return true;
}

void Machine::ringAlarms() {
    notify([this](MachineObserver& observer) {
        if (const auto alarm = observer.nextAlarm(); alarm && *alarm <= now()) observer.onAlarm(video, now());
    });
}

void Machine::advanceTo(Nanos t) {
    const std::optional<Nanos> limit = settings_.timeLimit;
    bool presented = false;
    for (;;) {
        const Nanos step = nextStop(t, presented);
        waitOnScreen(step);
        clock_.moveTo(step);
        if (passBeats()) presented = true;
        while (typist_.nextTime(now()) == now()) typeScriptedKey();
        ringAlarms();
        if (limit && now() >= *limit && t > *limit)
            end({3, "the time limit of " + secondsText(*limit) + " s passed"});
        if (now() >= t && beatTime(clock_.nextBeat()) > t) return;
    }
}

void Machine::setVideoMode(std::uint8_t mode) {
    leaveBusyLoops();
    video.setMode(mode);
    emit({"mode_set", "mode", mode});
}

void Machine::setCursorType(std::uint8_t start, std::uint8_t end) {
    leaveBusyLoops();
    video.cursorStart = start;
    video.cursorEnd = end;
    emit({"cursor_shape", "start", start, "end", end});
}

void Machine::setCursorPosition(std::uint8_t row, std::uint8_t column) {
    video.cursorRow = std::min<std::uint8_t>(row, VideoAdapter::rows - 1);
    video.cursorColumn = std::min<std::uint8_t>(column, VideoAdapter::columns - 1);
}

void Machine::writeCharAndAttribute(std::uint8_t ch, std::uint8_t attribute) {
    const int at = 2 * (video.cursorRow * VideoAdapter::columns + video.cursorColumn);
    video.cells[at] = ch;
    video.cells[at + 1] = attribute;
}

void Machine::loadUserFont(const std::uint8_t* table,
                           std::uint8_t bytesPerGlyph,
                           std::uint16_t count,
                           std::uint16_t firstCode) {
    leaveBusyLoops();
    for (int glyph = 0; glyph < count && firstCode + glyph < 256; ++glyph) {
        for (int row = 0; row < 16; ++row) {
            video.font[16 * (firstCode + glyph) + row] =
                row < bytesPerGlyph ? table[bytesPerGlyph * glyph + row] : 0;
        }
    }
    emit({"font_load",
          "glyphs_crc32",
          static_cast<std::int64_t>(crc32Of(video.font.data(), video.font.size()))});
}

void Machine::beep() {
    frontend_.beep();
    emit({"beep"});
}

bool Machine::keyPressed() {
    if (const Nanos cost = busyLoops_.keyPoll(); cost > 0) advanceTo(now() + cost);
    return pendingScan_.has_value() || !keyboard.empty();
}

void Machine::waitForKey() {
    // The viewer answers with the script's next key when it has no time of its own.
    if (!typist_.ranOut() && !typist_.nextTime(now())) {
        typeScriptedKey();
        return;
    }
    if (frontend_.realTime()) {
        advanceTo(beatTime(clock_.nextBeat()));
        return;
    }
    if (typist_.ranOut()) {
        end({3, "the key script ran out at " + secondsText(now()) + " s, where the movie waited for a key"});
    }
    advanceTo(*typist_.nextTime(now()));
}

std::uint8_t Machine::readKey() {
    leaveBusyLoops();
    std::uint8_t code;
    if (pendingScan_) {
        code = *pendingScan_;
        pendingScan_.reset();
    } else {
        while (keyboard.empty()) waitForKey();
        const PcKey key = keyboard.pop();
        if (key.ascii == 0) pendingScan_ = key.scan;
        code = key.ascii;
    }
    emit({"key_read", "code", code});
    return code;
}

std::uint8_t Machine::inPort(std::uint16_t port) {
    if (port == 0x3C9) {
        leaveBusyLoops();
        dacRead_ = true;
        return video.inDataPort();
    }
    if (port != 0x3DA) return 0xFF;
    bool retrace = clock_.inRetrace();
    if (busyLoops_.statusSpin(retrace)) {
        // A program spinning on the status bit: the clock moves to the bit's next change.
        const std::uint64_t frame = clock_.frame();
        advanceTo(retrace ? beatTime(frame) + retraceLength() : beatTime(frame + 1));
        retrace = clock_.inRetrace();
    }
    busyLoops_.statusRead(retrace);
    return retrace ? 0x09 : 0x00;  // bit 3 vertical retrace, bit 0 display disabled
}

void Machine::outPort(std::uint16_t port, std::uint8_t value) {
    leaveBusyLoops();
    if (port == 0x3C9) dacWritten_ = true;
    video.outPort(port, value);
}

void Machine::disableInterrupts() { dacWritten_ = dacRead_ = false; }

void Machine::enableInterrupts() {
    const auto frame = static_cast<std::int64_t>(clock_.frame());
    if (dacRead_) emit({"dac_read", "frame", frame});
    if (dacWritten_) emit({"dac_write", "frame", frame});
    dacWritten_ = dacRead_ = false;
}

void Machine::delay(std::uint16_t ms) {
    leaveBusyLoops();
    emit({"delay", "ms", ms});
    advanceTo(now() + ms * nanosPerMilli);
}

std::uint32_t Machine::timeOfDayHundredths() const { return clock_.timeOfDayHundredths(); }

void Machine::exitProcess(int code) { end({code, ""}); }

void Machine::end(const MachineExit& reason) {
    MachineExit exit = reason;
    if (!ending_) {
        // An output that fails while the run ends turns the exit into a failure (code 1).
        ending_ = true;
        for (MachineObserver* observer : observers_) {
            try {
                observer->onEvent(now(), {"exit", "code", exit.code});
                observer->onExit(video, now(), exit.code);
            } catch (const OutputError& error) {
                if (exit.code == 0 || exit.code == 3) exit = {1, error.what()};
            }
        }
    }
    if (settings_.programEnd != nullptr) settings_.programEnd->end(exit);
    throw exit;
}
