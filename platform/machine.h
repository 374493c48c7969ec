// The emulated PC: the adapter, the keyboard, the clock (real or virtual) and the
// retrace beat, with the services the engine calls through engine/machine.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/adapter.h"
#include "platform/busy_loops.h"
#include "platform/clock.h"
#include "platform/frontend.h"
#include "platform/keyboard.h"
#include "platform/keyscript.h"
#include "platform/machine_clock.h"
#include "platform/typist.h"

// How a run ends: exit code 0 from the movie, 1 for a failed output, 3 when a headless
// run stops (its key script ran out, its time limit passed); or by a signal.
struct MachineExit {
    int code;
    std::string reason;  // empty for the movie's own end
    int signal = 0;      // non-zero: the run ends by this signal
};

// Where a program's run goes when it ends; without one the machine throws MachineExit
// (tests catch it).
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    [[noreturn]] virtual void end(const MachineExit& exit) = 0;
};

class Machine {
public:
    struct Settings {
        std::vector<ScriptedKey> keys;   // headless: what the viewer types
        std::optional<Nanos> timeLimit;  // headless: stop after this much movie time
        ProgramEnd* programEnd = nullptr;
    };

    Machine(Frontend& frontend, Settings settings);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    VideoAdapter video;
    KeyboardBuffer keyboard;

    void addObserver(MachineObserver& observer) { observers_.push_back(&observer); }

    Nanos now() const { return clock_.now(); }

    // The services of engine/machine.h's namespace machine.
    void setVideoMode(std::uint8_t mode);
    void setCursorType(std::uint8_t start, std::uint8_t end);
    void setCursorPosition(std::uint8_t row, std::uint8_t column);
    void writeCharAndAttribute(std::uint8_t ch, std::uint8_t attribute);
    void loadUserFont(const std::uint8_t* table,
                      std::uint8_t bytesPerGlyph,
                      std::uint16_t count,
                      std::uint16_t firstCode);
    void beep();
    bool keyPressed();
    std::uint8_t readKey();
    std::uint8_t inPort(std::uint16_t port);
    void outPort(std::uint16_t port, std::uint8_t value);
    void disableInterrupts();
    void enableInterrupts();
    void delay(std::uint16_t ms);
    std::uint32_t timeOfDayHundredths() const;  // since midnight
    [[noreturn]] void exitProcess(int code);

    // Ends the run from outside the movie (a stopped headless run, a failed output, a
    // signal): observers hear of it, then the program ends.
    [[noreturn]] void end(const MachineExit& exit);

    // Time runs forward to `t`: every beat passed is presented, scripted keys are typed
    // when their time comes, alarms ring, and real time is waited for on a screen.
    void advanceTo(Nanos t);

private:
    template <class Call>
    void notify(Call call);
    void emit(const MachineEvent& event);
    std::optional<Nanos> nextAlarm() const;
    Nanos nextStop(Nanos t, bool presented) const;
    void waitOnScreen(Nanos until);
    bool passBeats();
    void ringAlarms();
    void typeScriptedKey();
    void waitForKey();
    void leaveBusyLoops() { busyLoops_.leave(); }

    Frontend& frontend_;
    Settings settings_;
    std::vector<MachineObserver*> observers_;
    MachineClock clock_;
    KeyTypist typist_;
    BusyLoops busyLoops_;
    std::optional<std::uint8_t> pendingScan_;
    bool dacWritten_ = false, dacRead_ = false;
    bool ending_ = false;
};

// The machine the engine's services reach; set by the program's start or by a test.
Machine& currentMachine();
void setCurrentMachine(Machine* machine);
