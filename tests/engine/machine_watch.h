// Test observers on the headless machine: the colour table after every transfer, the
// screen and colours at chosen movie times, and a short form of the trace.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/test_machine.h"

using DacTable = std::array<std::uint8_t, paletteBytes>;
using Cell = std::pair<std::uint8_t, std::uint8_t>;  // (character, attribute)

// Every colour-table write as the adapter holds it right after the transfer.
struct DacWrites : MachineObserver {
    std::vector<DacTable> tables;

    explicit DacWrites(TestMachine& m) : machine_(m.machine()) { machine_.addObserver(*this); }
    void onEvent(Nanos /*time*/, const MachineEvent& event) override {
        if (std::string_view(event.name) == "dac_write") tables.push_back(machine_.video.dac);
    }

private:
    Machine& machine_;
};

// The cells and the colour table at each of the given movie times (milliseconds,
// ascending), taken as the clock passes them.
struct ScreenSamples : MachineObserver {
    struct Sample {
        std::array<std::uint8_t, screenBytes> cells;
        DacTable dac;
        std::pair<std::uint8_t, std::uint8_t> cell(int row, int column) const {
            const int at = 2 * ((row - 1) * 80 + (column - 1));
            return {cells[at], cells[at + 1]};
        }
    };
    std::vector<Sample> samples;

    ScreenSamples(TestMachine& m, std::vector<double> timesMs) : times_(std::move(timesMs)) {
        m.machine().addObserver(*this);
    }
    std::optional<Nanos> nextAlarm() const override {
        if (samples.size() >= times_.size()) return std::nullopt;
        return static_cast<Nanos>(times_[samples.size()] * nanosPerMilli);
    }
    void onAlarm(const VideoAdapter& video, Nanos /*time*/) override {
        samples.push_back({video.cells, video.dac});
    }

private:
    std::vector<double> times_;
};

// Lengths of the runs of transfers made on consecutive retrace beats.
inline std::vector<int> consecutiveBeatRuns(const std::vector<TestMachine::Event>& transfers) {
    std::vector<int> runs;
    for (std::size_t i = 0; i < transfers.size(); ++i) {
        if (i == 0 || transfers[i].v1 != transfers[i - 1].v1 + 1) runs.push_back(0);
        ++runs.back();
    }
    return runs;
}

// The trace as a short string of what the code under test did: "wait1000" for delays
// back to back (their milliseconds summed), "R" for a colour-table read, "W62" for
// writes back to back, "M" for a mode set, "K27" for a key read.
inline std::string traceSignature(const std::vector<TestMachine::Event>& events) {
    std::string out;
    long waited = 0;
    int writes = 0;
    const auto flush = [&] {
        if (waited > 0) out += " wait" + std::to_string(waited);
        if (writes > 0) out += " W" + std::to_string(writes);
        waited = 0;
        writes = 0;
    };
    for (const TestMachine::Event& e : events) {
        if (e.name == "delay") {
            if (writes > 0) flush();
            waited += static_cast<long>(e.v1);
        } else if (e.name == "dac_write") {
            if (waited > 0) flush();
            ++writes;
        } else if (e.name == "dac_read" || e.name == "mode_set" || e.name == "key_read") {
            flush();
            out += e.name == "dac_read" ? " R" : e.name == "mode_set" ? " M" : " K" + std::to_string(e.v1);
        }
    }
    flush();
    return out.empty() ? out : out.substr(1);
}
