// Whole movies run as a viewer runs them, headless on the virtual clock: a key script
// in, the exit code, the trace and screen snapshots at chosen movie times out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/console.h"
#include "platform/trace_reader.h"

// The 4000 cell bytes of the screen at one moment; positions are 1-based.
class Screen {
public:
    explicit Screen(std::string bytes) : bytes_(std::move(bytes)) {}
    bool complete() const { return bytes_.size() == screenBytes; }
    std::uint8_t ch(int column, int row) const { return byte(column, row, 0); }
    std::uint8_t attribute(int column, int row) const { return byte(column, row, 1); }
    std::string text(int row, int first = 1, int last = 80) const;
    std::string trimmedText(int row) const;  // the row without its trailing blanks

private:
    std::uint8_t byte(int column, int row, int which) const;
    std::string bytes_;
};

// A run of consecutive delays of one length; any other event ends it.
struct DelayRun {
    double start = 0;  // milliseconds
    long ms = 0;
    int count = 0;
    double end() const { return start + ms * count; }
};

struct MovieRun {
    int exitCode = -1;
    std::string err;
    std::vector<TraceEvent> trace;
    std::vector<Screen> snapshots;  // in the order asked for
    Screen end{""};

    std::vector<TraceEvent> events(const std::string& name) const;
    std::vector<DelayRun> delayRuns(double fromMs = 0) const;
    // The start (ms) of the first run of at least `count` delays of `ms` after fromMs.
    double loopStart(int ms, double fromMs, int count = 2) const;
    double exitTime() const;
};

// The movie plays until its end, Esc or the time limit (exit code 3).
MovieRun playHeadless(const std::string& program,
                      const std::string& keys,
                      const std::vector<double>& snapshotSeconds = {},
                      double maxSeconds = 3600);

// A key script item typed at a movie time given in milliseconds.
std::string keyAt(const std::string& key, double ms);

// The answers of the start-up dialogue: no-effects mode or not, the style, and the
// normal font when the font question is asked (effects on).
std::string startupKeys(bool effects, int style);
std::size_t startupKeyCount(bool effects);

std::string textOf(const Text& text);
