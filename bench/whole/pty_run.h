// A program run under a pseudo-terminal of 80x25 for the real-time measurements: its
// queries answered as a terminal with synchronized output would answer them, keys typed
// at chosen movie times, its output timestamped and cut into frames at the
// synchronized-output marks, its CPU time sampled as it runs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"

struct PtyRunOptions {
    std::vector<std::string> argv;
    std::vector<std::string> environment;             // NAME=value; the whole environment
    std::vector<std::pair<Nanos, std::string>> keys;  // bytes typed at these movie times
    int relayFd = -1;                                 // also copy the output here (a tmux pane)
    // Movie time 0 is when the terminal's answers went out; a program that asks nothing
    // (a tmux client) starts it at once.
    bool asksFeatures = true;
    Nanos timeout = 300 * nanosPerSecond;
};

// Times are offsets from movie time 0: the moment the program was told the terminal's
// answers, after which it starts its clock.
struct PtyFrame {
    Nanos start, end;   // the chunks holding the frame's first and last byte
    std::size_t bytes;  // between the marks, the marks left out
};

struct CpuSample {
    Nanos at;
    Nanos cpu;  // the program's CPU time so far
};

struct PtyRunResult {
    int status = -1;  // as from waitpid
    Nanos userCpu = 0, systemCpu = 0;
    long maxResidentKb = 0;
    std::vector<PtyFrame> frames;
    std::vector<CpuSample> cpu;    // every 50 ms
    std::vector<Nanos> keysTyped;  // when each key of the options went out
    Nanos givenBack = -1;          // when the terminal was given back (the end)
    std::size_t outputBytes = 0;

    // The program's CPU use over [from, to], as a share of one core (interpolated).
    double cpuShare(Nanos from, Nanos to) const;
};

// Throws std::runtime_error when no pty can be had or the program does not end in time.
PtyRunResult runInPty(const PtyRunOptions& options);

// The result as text and back, for a run made in a relay inside tmux.
std::string resultText(const PtyRunResult& result);
PtyRunResult parseResult(const std::string& text);
