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
#include "platform/quiet_wait.h"
#include "platform/typist.h"

class Player;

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

// Where a seek goes: a movie time, or the start of a scene (its number in the run, from
// 1, or its name), or both (a scene already passed, at the time it began).
struct SeekTarget {
    std::optional<Nanos> time;
    int sceneNumber = 0;  // 0: none
    std::string sceneName;
    bool scene() const { return sceneNumber != 0 || !sceneName.empty(); }
};

// A scene as the run passed it.
struct SceneMark {
    int number;        // from 1
    const char* name;  // the script's own text
    Nanos time;
};

// Thrown out of the movie by a seek back: the movie plays again from its top (see
// playMovie), the machine replaying the keys logged up to the target.
struct Rewind {
    SeekTarget target;
    Nanos from;
};

class Machine {
public:
    struct Settings {
        std::vector<ScriptedKey> keys;   // what the viewer types, given in advance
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

    // Seeking. Forward, the run goes on with nothing shown, no observer told and no time
    // waited for, until it reaches the target, or the movie waits for a key that nobody
    // has typed, or it ends; there it lands (the player hears where). Back, the movie is
    // thrown out (Rewind) and `restart` begins the run again from power-on.
    void seekForward(const SeekTarget& target);
    [[noreturn]] void seekBack(const SeekTarget& target);
    void restart(const Rewind& rewind);
    void allowRewinds() { rewindable_ = true; }
    bool rewindable() const { return rewindable_; }
    bool seeking() const { return seek_.has_value(); }

    void setPlayer(Player* player) { player_ = player; }
    void typeByViewer(PcKey key);  // a key typed on the screen, during a wait
    void report(const MachineEvent& event) { emit(event); }
    void present();  // the screen shows the adapter now (after a seek, the help)

    void beginScene(const char* name);
    const std::vector<SceneMark>& scenes() const { return scenes_; }

    // The movie waits `length` at most, polling the keyboard until a key is waiting.
    void beginKeyCutWait(Nanos length) { quiet_.begin(now() + length); }
    // The screen's sleep through a quiet wait ends early: the viewer typed, or the screen
    // must be drawn again.
    bool sleepInterrupted() const;

private:
    template <class Call>
    void notify(Call call);
    void emit(const MachineEvent& event);
    std::optional<Nanos> nextAlarm() const;
    Nanos nextStop(Nanos t, bool presented) const;
    std::optional<Nanos> seekTime() const;
    void land(bool waitingForKey);
    Nanos sleepEnd(Nanos step) const;
    void waitOnScreen(Nanos step);
    void releaseTypedKeys();
    bool passBeats();
    void presentFrame(std::uint64_t frame);
    void ringAlarms();
    void typeScriptedKey();
    void waitForKey();
    void leaveBusyLoops() { busyLoops_.leave(); }

    Frontend& frontend_;
    Settings settings_;
    std::vector<MachineObserver*> observers_;
    MachineClock clock_;
    Player* player_ = nullptr;
    VideoAdapter powerOn_;  // the adapter as the run found it, for a restart
    struct Seek {
        SeekTarget target;
        Nanos from;
    };
    std::optional<Seek> seek_;
    bool rewindable_ = false;
    Nanos waitEnd_ = 0;          // the deadline of the screen's wait: keys typed in it count by then
    bool sleepingLong_ = false;  // the screen's wait sleeps past the movie's next stop
    QuietWait quiet_;
    std::vector<SceneMark> scenes_;
    KeyTypist typist_;
    BusyLoops busyLoops_;
    std::optional<std::uint8_t> pendingScan_;
    bool dacWritten_ = false, dacRead_ = false;
    bool ending_ = false;
};

// The machine the engine's services reach; set by the program's start or by a test.
Machine& currentMachine();
void setCurrentMachine(Machine* machine);
