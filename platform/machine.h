// The emulated PC: the adapter, the keyboard, the clock (real or virtual) and the
// retrace beat, with the services the engine calls through engine/platform.h.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/adapter.h"
#include "platform/clock.h"
#include "platform/frontend.h"
#include "platform/keyboard.h"
#include "platform/keyscript.h"

// Thrown through the engine when the program ends: by `terminate`, or when a headless
// run stops (exit code 3, with `reason`) or an output fails (exit code 1).
struct MachineExit {
    int code;
    std::string reason;
};

class Machine {
public:
    struct Settings {
        bool realTime = false;              // pace by the real clock (a screen is watching)
        std::vector<ScriptedKey> keys;      // headless: what the viewer types
        std::optional<Nanos> timeLimit;     // headless: stop after this much movie time
        std::uint32_t seedTimeOfDay = 0;    // headless: the virtual time of day at start, in hundredths
    };

    Machine(Frontend& frontend, Settings settings);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    VideoAdapter video;
    KeyboardBuffer keyboard;

    void addObserver(MachineObserver& observer) { observers_.push_back(&observer); }

    Nanos now() const { return now_; }
    std::uint64_t frame() const { return beatAt(now_); }

    // The services of engine/platform.h's namespace machine.
    void setVideoMode(std::uint8_t mode);
    void setCursorType(std::uint8_t start, std::uint8_t end);
    void loadUserFont(const std::uint8_t* table, std::uint8_t bytesPerGlyph, std::uint16_t count,
                      std::uint16_t firstCode);
    void beep();
    bool keyPressed();
    std::uint8_t readKey();
    std::uint8_t inPort(std::uint16_t port);
    void outPort(std::uint16_t port, std::uint8_t value);
    void disableInterrupts();
    void enableInterrupts();
    void delay(std::uint16_t ms);
    std::uint32_t timeOfDayHundredths() const;
    [[noreturn]] void exitProcess(int code);

    // Time runs forward to `t`: every beat passed is presented, scripted keys are typed
    // when their time comes, and real time is waited for when a screen is watching.
    void advanceTo(Nanos t);

    // Ends the run from outside the engine (a signal, a failed output).
    [[noreturn]] void stop(int code, const std::string& reason);

private:
    void emit(const MachineEvent& event);
    void typeKey(const ScriptedKey& key);
    bool typeDueKeys();          // types scripted keys whose time has come
    void waitForScriptedKey();   // readKey on an empty buffer, headless
    void leaveBusyPoll() { lastWasPoll_ = false; lastWasStatusRead_ = false; }

    Frontend& frontend_;
    Settings settings_;
    std::vector<MachineObserver*> observers_;
    Nanos now_ = 0;
    std::uint64_t nextBeat_ = 0;       // the first beat not yet presented
    std::size_t nextKey_ = 0;          // index into settings_.keys
    Nanos lastTyped_ = 0;              // when the previous scripted key was typed
    std::optional<std::uint8_t> pendingScan_;
    bool lastWasPoll_ = false;
    bool lastWasStatusRead_ = false;
    bool interruptsOff_ = false;
    bool dacWritten_ = false, dacRead_ = false;
};

// The machine the engine's services reach; set by the program's start or by a test.
Machine& currentMachine();
void setCurrentMachine(Machine* machine);
