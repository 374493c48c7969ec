// A headless machine for tests: the engine runs on the virtual clock with a key script,
// and the test reads the trace, the cells and the colour table at exact movie times.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/headless.h"
#include "platform/machine.h"

class TestMachine {
public:
    struct Event {
        double t;          // milliseconds of movie time
        std::string name;  // "delay", "dac_write", ...
        std::int64_t v1, v2;
    };

    // A fresh machine, with the engine reset as a program starts it (resetEngine), typing `keys`, stopping after `limitSeconds` of movie time.
    explicit TestMachine(std::string_view keys = "", std::optional<double> limitSeconds = 7200);
    ~TestMachine();
    TestMachine(const TestMachine&) = delete;
    TestMachine& operator=(const TestMachine&) = delete;

    // Runs `body` as the program would: -1 when it returns, else the run's exit code.
    int run(const std::function<void()>& body);
    const MachineExit& exit() const { return exit_; }

    std::vector<Event> events(std::string_view name) const;
    const std::vector<Event>& allEvents() const { return observer_.events; }

    std::pair<std::uint8_t, std::uint8_t> cell(int row, int column) const;  // (char, attribute), 1-based
    std::string rowText(int row) const;                                     // the row's 80 characters
    const std::array<std::uint8_t, paletteBytes>& dac() const { return machine_.video.dac; }
    double nowMs() const { return static_cast<double>(machine_.now()) / nanosPerMilli; }
    Machine& machine() { return machine_; }

private:
    struct Recorder : MachineObserver {
        std::vector<Event> events;
        void onEvent(Nanos time, const MachineEvent& event) override;
    };

    HeadlessFrontend frontend_;
    Machine machine_;
    Recorder observer_;
    MachineExit exit_{-1, ""};
};
