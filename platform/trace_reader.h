// A program's trace (platform/trace.h) read back, as the tests and the benchmarks read it.
#pragma once

#include <string>
#include <vector>

struct TraceEvent {
    double t = 0;  // milliseconds of movie time
    std::string ev;
    long ms = -1, frame = -1, code = -1;  // the fields of delay, dac_write and key or exit events; -1: none
};

// Throws std::runtime_error when the file cannot be read.
std::vector<TraceEvent> readTrace(const std::string& path);

std::vector<TraceEvent> eventsNamed(const std::vector<TraceEvent>& trace, const std::string& name);
