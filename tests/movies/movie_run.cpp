// Running a movie program headless and reading back its trace and snapshots.
#include "tests/movies/movie_run.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "tests/support/run_program.h"

// Plays a movie program with a key script and turns the files it leaves into values a test can
// query. playHeadless passes the script, time limit and output paths as arguments, then loads the
// trace and snapshots into a MovieRun before deleting their directory. Screen finds characters and
// attributes in the raw cell bytes, while MovieRun searches the trace in its recorded order. Trace
// times are in milliseconds, but the program's arguments take seconds.
std::string Screen::text(int row, int first, int last) const {
    std::string text;
    for (int column = first; column <= last; ++column) text += static_cast<char>(ch(column, row));
    return text;
}

std::string Screen::trimmedText(int row) const {
    std::string line = text(row);
    // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole line is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::uint8_t Screen::byte(int column, int row, int which) const {
    // A cell is two bytes, character then attribute, in rows of 80: the attribute at column 3, row
    // 2 is byte 2 * (80 + 2) + 1 = 165.
    const int at = 2 * ((row - 1) * 80 + (column - 1)) + which;
    return at >= 0 && static_cast<std::size_t>(at) < bytes_.size()
               ? static_cast<std::uint8_t>(bytes_[static_cast<std::size_t>(at)])
               : 0;
}

std::vector<TraceEvent> MovieRun::events(const std::string& name) const { return eventsNamed(trace, name); }

std::vector<DelayRun> MovieRun::delayRuns(double fromMs) const {
    std::vector<DelayRun> runs;
    // True only while the last run can still grow, which also keeps runs.back() from being called
    // on an empty list.
    bool open = false;
    for (const TraceEvent& event : trace) {
        // Earlier events are skipped whole, so a run already under way at fromMs is counted only
        // from its first delay at or after it.
        if (event.t < fromMs) continue;
        if (event.ev != "delay") {
            open = false;
        } else if (open && runs.back().ms == event.ms) {
            ++runs.back().count;
        } else {
            runs.push_back({event.t, event.ms, 1});
            open = true;
        }
    }
    return runs;
}

double MovieRun::loopStart(int ms, double fromMs, int count) const {
    for (const DelayRun& run : delayRuns(fromMs)) {
        if (run.ms == ms && run.count >= count) return run.start;
    }
    return -1;
}

double MovieRun::exitTime() const {
    const std::vector<TraceEvent> exits = events("exit");
    return exits.empty() ? -1 : exits.back().t;
}

namespace {

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

}  // namespace

MovieRun playHeadless(const std::string& program,
                      const std::string& keys,
                      const std::vector<double>& snapshotSeconds,
                      double maxSeconds) {
    // mkdtemp writes the unique name into this array, so it must be writable; each run gets its
    // own directory.
    char pattern[] = "/tmp/movie-run-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    std::vector<std::string> args{"--headless",
                                  "--keys",
                                  keys,
                                  "--max-seconds",
                                  seconds(maxSeconds),
                                  "--trace",
                                  (dir / "trace.jsonl").string(),
                                  "--snapshot",
                                  "end=" + (dir / "end.bin").string()};
    for (std::size_t i = 0; i < snapshotSeconds.size(); ++i) {
        args.push_back("--snapshot");
        // Files are named by index, so reading them back by index keeps the order asked for: a
        // first time of 2.5 gives "2.5000=" and the path of 0.bin.
        args.push_back(seconds(snapshotSeconds[i]) + "=" + (dir / (std::to_string(i) + ".bin")).string());
    }
    const ProgramRun ran = runProgram(program, args);
    MovieRun run;
    run.exitCode = ran.exitCode;
    run.err = ran.err;
    run.trace = readTrace((dir / "trace.jsonl").string());
    for (std::size_t i = 0; i < snapshotSeconds.size(); ++i) {
        run.snapshots.emplace_back(readFile((dir / (std::to_string(i) + ".bin")).string()));
    }
    run.end = Screen(readFile((dir / "end.bin").string()));
    std::filesystem::remove_all(dir);
    return run;
}

std::string keyAt(const std::string& key, double ms) { return key + "@" + seconds(ms / 1000); }

std::string startupKeys(bool effects, int style) {
    // The first answer is inverted, as the question is about no-effects mode: effects with style 2
    // give "n 2 n", without them "y 2". startupKeyCount must match these three or two keys.
    return std::string(effects ? "n " : "y ") + std::to_string(style) + (effects ? " n" : "");
}

std::size_t startupKeyCount(bool effects) { return effects ? 3 : 2; }

std::string textOf(const Text& text) { return {reinterpret_cast<const char*>(text.chars), text.length}; }
