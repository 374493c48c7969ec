// The emulated PC's services and its clock: beats, scripted keys, busy polling, exit.
#include "platform/machine.h"

#include "engine/machine.h"
#include "platform/crc32.h"
#include "platform/output_file.h"
#include "platform/player/player.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

Machine* current = nullptr;
constexpr std::size_t scenesReserved = 64;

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
      powerOn_(video),
      typist_(std::move(settings_.keys)) {
    scenes_.reserve(scenesReserved);  // a run allocates nothing once it plays
}

// While a seek runs, nobody hears of the run: the outputs go on from where it lands.
template <class Call>
void Machine::notify(Call call) {
    if (seek_) return;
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

// A key counts from when it came, or the end of the wait it came in if that is sooner: a
// wait's overrun is no later than the wait.
void Machine::typeByViewer(PcKey key) {
    const RealClock* clock = frontend_.movieClock();
    quiet_.hold(clock != nullptr ? std::min(clock->now(), waitEnd_) : waitEnd_, key);
}

void Machine::releaseTypedKeys() {
    quiet_.release(now(), [this](PcKey key) {
        keyboard.push(key);
        typist_.typedByViewer(now(), key);
    });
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
    if (presented && frontend_.realTime() && !seek_)
        wakeBeat = (clock_.nextBeat() + blinkEdge - 1) / blinkEdge * blinkEdge;
    Nanos step = std::min(t, beatTime(wakeBeat));
    if (const auto key = typist_.nextTime(now())) step = std::min(step, *key);
    if (const auto seek = seekTime()) step = std::min(step, std::max(*seek, now()));
    if (const auto alarm = nextAlarm(); alarm && !seek_) step = std::min(step, std::max(*alarm, now()));
    if (settings_.timeLimit) step = std::min(step, *settings_.timeLimit);
    return step;
}

// Once a quiet wait's page is on the screen, the screen sleeps past the movie's next stop:
// to the wait's end, or to what must be seen or done in time (a blink edge that shows,
// the next scripted key, the time limit). A key typed, a player key or a screen that must
// be drawn again ends the sleep early.
Nanos Machine::sleepEnd(Nanos step) const {
    if (player_ == nullptr || !frontend_.wakesForKeys() || frontend_.owesFrame() || !quiet_.still(now()) ||
        quiet_.holding() || pendingScan_ || !keyboard.empty())
        return step;
    Nanos end = quiet_.until();
    if (frontend_.showsBlink(video)) {
        constexpr std::uint64_t blinkEdge = VideoAdapter::blinkHalfPeriodBeats;
        end = std::min(end, beatTime((beatAt(now()) / blinkEdge + 1) * blinkEdge));
    }
    if (const auto key = typist_.nextTime(now())) end = std::min(end, *key);
    if (settings_.timeLimit) end = std::min(end, *settings_.timeLimit);
    return std::max(step, end);
}

bool Machine::sleepInterrupted() const {
    return sleepingLong_ && (quiet_.holding() || frontend_.owesFrame());
}

// On a screen, real time passes until the movie's next stop, `step`, or past it through a
// quiet wait; keys arriving meanwhile count from when they came. The player's keys end
// the wait early. A seek waits for nothing.
void Machine::waitOnScreen(Nanos step) {
    if (!frontend_.realTime() || seek_) return;
    waitEnd_ = sleepEnd(step);
    sleepingLong_ = waitEnd_ > step;
    try {
        if (player_) {
            frontend_.waitUntil(waitEnd_, *player_);
        } else {
            frontend_.waitUntil(waitEnd_, keyboard);
        }
    } catch (const SignalExit& signal) {
        end({128 + signal.signal, "", signal.signal});
    } catch (const ViewerQuit&) {
        end({0, "", 0});
    }
    if (std::exchange(sleepingLong_, false)) quiet_.slept(frontend_.movieClock()->now());
}

// Every beat up to now to the observers, and the last of them to the front-end: whether
// one was presented.
bool Machine::passBeats() {
    std::optional<std::uint64_t> lastPassed;
    while (clock_.beatDue()) {
        notify([this](MachineObserver& observer) { observer.onBeat(video, clock_.nextBeat()); });
        lastPassed = clock_.passBeat();
    }
    if (!lastPassed || seek_) return false;
    presentFrame(*lastPassed);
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
        // The player's keys wait while the movie's clock catches up with a sleep.
        if (player_ && !seek_ && !quiet_.catchingUp(now()))
            player_->act();  // may start a seek, or throw Rewind
        const Nanos step = nextStop(t, presented);
        waitOnScreen(step);
        clock_.moveTo(step);
        releaseTypedKeys();
        if (passBeats()) presented = true;
        while (typist_.nextTime(now()) == now()) typeScriptedKey();
        ringAlarms();
        if (const auto seek = seekTime(); seek && now() >= *seek) land(false);
        if (limit && now() >= *limit && t > *limit)
            end({3, "the time limit of " + secondsText(*limit) + " s passed"});
        if (now() >= t && beatTime(clock_.nextBeat()) > t) return;
    }
}

void Machine::seekForward(const SeekTarget& target) {
    const Nanos from = seek_ ? seek_->from : now();
    seek_ = Seek{target, from};
}

void Machine::seekBack(const SeekTarget& target) { throw Rewind{target, now()}; }

// The run from power-on, with the same time of day (so the same random seed); the keys
// logged up to the target are typed again at their times, those after it are forgotten.
void Machine::restart(const Rewind& rewind) {
    typist_.restart(rewind.target.time.value_or(0));
    busyLoops_ = BusyLoops{};
    video = powerOn_;
    keyboard.clear();
    clock_.restart();
    quiet_.clear();
    pendingScan_.reset();
    dacWritten_ = dacRead_ = false;
    scenes_.clear();
    seek_ = Seek{rewind.target, rewind.from};
}

// A seek by time lands there; one to a scene lands at the scene's mark.
std::optional<Nanos> Machine::seekTime() const {
    if (!seek_ || seek_->target.scene()) return std::nullopt;
    return seek_->target.time;
}

void Machine::land(bool waitingForKey) {
    const Seek seek = *seek_;
    seek_.reset();
    if (RealClock* clock = frontend_.movieClock()) clock->setNow(now());
    emit({"seek", "from", seek.from / nanosPerMilli, "to", now() / nanosPerMilli});
    present();
    if (player_) player_->landed(seek.target, waitingForKey);
}

void Machine::present() {
    if (frontend_.realTime()) presentFrame(beatAt(now()));
}

// A signal that arrives while the front-end draws ends the run by that signal.
void Machine::presentFrame(std::uint64_t frame) {
    try {
        frontend_.present(video, frame);
    } catch (const SignalExit& signal) {
        end({128 + signal.signal, "", signal.signal});
    }
    quiet_.shown(now());
}

void Machine::beginScene(const char* name) {
    scenes_.push_back({static_cast<int>(scenes_.size()) + 1, name, now()});
    if (!seek_) return;
    const SeekTarget& target = seek_->target;
    if (target.sceneNumber == scenes_.back().number ||
        (!target.sceneName.empty() && target.sceneName == std::string_view(name)))
        land(false);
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

// A key waiting ends a key-cut wait: what the movie does next may change the page.
bool Machine::keyPressed() {
    if (const Nanos cost = busyLoops_.keyPoll(); cost > 0) advanceTo(now() + cost);
    const bool waiting = pendingScan_.has_value() || !keyboard.empty();
    if (waiting) quiet_.end();
    return waiting;
}

// A key the script types when asked comes at once; a seek stops where nobody has typed
// the key the movie waits for.
void Machine::waitForKey() {
    if (typist_.nextAsked()) {
        typeScriptedKey();
        return;
    }
    const std::optional<Nanos> at = typist_.nextTime(now());
    if (seek_) {
        if (at) {
            advanceTo(*at);
        } else {
            land(true);
        }
        return;
    }
    if (frontend_.realTime()) {
        advanceTo(beatTime(clock_.nextBeat()));
        return;
    }
    if (!at)
        end({3, "the key script ran out at " + secondsText(now()) + " s, where the movie waited for a key"});
    advanceTo(*at);
}

std::uint8_t Machine::readKey() {
    leaveBusyLoops();
    std::uint8_t code;
    if (pendingScan_) {
        code = *pendingScan_;
        pendingScan_.reset();
    } else {
        // Until a key comes the page stays as it is: a quiet wait.
        if (keyboard.empty()) quiet_.begin(QuietWait::forever);
        while (keyboard.empty()) waitForKey();
        quiet_.end();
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
    if (seek_) land(false);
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
