// Both movies headless from start to end: the key script found as a viewer would play
// (menu and choice answered, the chase ended after a little while, the gallery left
// after five seconds), then timed runs without a trace for the CPU and memory counts.
#include <cstdio>
#include <stdexcept>

#include "bench/whole/child_process.h"
#include "bench/whole/stats.h"
#include "bench/whole/whole_runs.h"
#include "platform/trace_reader.h"

namespace {

constexpr int timedRuns = 5;
constexpr double cpuLimitSeconds = 0.5;

struct Movie {
    std::string name;
    std::string startKeys;  // the dialogue (effects on, Typewriter, normal font) and the story's own answers
    bool chaseHasDelays;    // movie one's chase waits 10 ms a step; movie two's leaves no trace
};

std::string seconds(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", ms / 1000);
    return text;
}

std::vector<TraceEvent> traceOf(const WholeRunPaths& paths,
                                const Movie& movie,
                                const std::string& keys,
                                double maxSeconds) {
    const std::string trace = paths.scratch + "/" + movie.name + "-headless.jsonl";
    runToEnd({paths.build + "/" + movie.name,
              "--headless",
              "--keys",
              keys,
              "--max-seconds",
              std::to_string(maxSeconds),
              "--trace",
              trace});
    return readTrace(trace);
}

// The start of the first run of at least two delays of `ms` after `from`.
double delayRunStart(const std::vector<TraceEvent>& trace, long ms, double from) {
    for (std::size_t i = 0; i + 1 < trace.size(); ++i) {
        if (trace[i].t >= from && trace[i].ev == "delay" && trace[i].ms == ms && trace[i + 1].ev == "delay" &&
            trace[i + 1].ms == ms) {
            return trace[i].t;
        }
    }
    throw std::runtime_error("no run of " + std::to_string(ms) + " ms delays in the trace");
}

// A chase of back-to-back steps leaves nothing in the trace: a run stopped in it ends
// with the chase's start, the end of the last delay or colour write.
double silentLoopStart(const std::vector<TraceEvent>& trace) {
    for (auto event = trace.rbegin(); event != trace.rend(); ++event) {
        if (event->ev == "delay") return event->t + static_cast<double>(event->ms);
        if (event->ev == "dac_write") return event->t;
    }
    throw std::runtime_error("an empty trace");
}

double lastKeyRead(const std::vector<TraceEvent>& trace) {
    const std::vector<TraceEvent> reads = eventsNamed(trace, "key_read");
    return reads.empty() ? 0 : reads.back().t;
}

struct WholeRun {
    std::string keys;
    double movieSeconds;
};

WholeRun wholeRunOf(const WholeRunPaths& paths, const Movie& movie) {
    std::vector<TraceEvent> trace = traceOf(paths, movie, movie.startKeys, 2400);
    const double chase =
        movie.chaseHasDelays ? delayRunStart(trace, 10, lastKeyRead(trace)) : silentLoopStart(trace);
    std::string keys = movie.startKeys + " Esc@" + seconds(chase + 2000);
    trace = traceOf(paths, movie, keys, 3600);
    const double gallery = delayRunStart(trace, 250, chase);
    keys += " Space@" + seconds(gallery + 5000);
    trace = traceOf(paths, movie, keys, 3600);
    const std::vector<TraceEvent> exits = eventsNamed(trace, "exit");
    if (exits.empty() || exits.back().code != 0)
        throw std::runtime_error(movie.name + " did not play to its end");
    return {keys, exits.back().t / 1000};
}

}  // namespace

std::vector<ResultRow> headlessMovieRows(const WholeRunPaths& paths) {
    const Movie movies[] = {{"brassmoor", "n 1 n D G Y S", true}, {"quillhaven", "n 1 n 1", false}};
    std::vector<ResultRow> rows;
    for (const Movie& movie : movies) {
        const WholeRun run = wholeRunOf(paths, movie);
        std::vector<double> cpu;
        long peakKb = 0;
        for (int i = 0; i < timedRuns; ++i) {
            const ChildUsage usage =
                runToEnd({paths.build + "/" + movie.name, "--headless", "--keys", run.keys});
            if (usage.exitCode != 0) throw std::runtime_error(movie.name + " headless run failed");
            cpu.push_back(usage.cpuSeconds);
            peakKb = std::max(peakKb, usage.maxResidentKb);
        }
        const double cpuSeconds = median(cpu);
        const double movieMinutes = run.movieSeconds / 60;
        const std::string command =
            "/usr/bin/time -v build/" + movie.name + " --headless --keys '" + run.keys + "'";
        rows.push_back(
            {movie.name + " headless whole run (" + fixed(movieMinutes, 1) + " min of movie time): host CPU",
             fixed(cpuSeconds, 3) + " s (median of " + std::to_string(timedRuns) + ")",
             fixed(cpuLimitSeconds, 1) + " s a whole run",
             ratioText(cpuSeconds, cpuLimitSeconds),
             cpuSeconds < cpuLimitSeconds ? "met" : "missed",
             command});
        rows.push_back({movie.name + " headless: host CPU per minute of movie time",
                        fixed(cpuSeconds / movieMinutes, 4) + " s",
                        "-",
                        "-",
                        "-",
                        command});
        rows.push_back({movie.name + " headless: peak memory (maximum resident set)",
                        fixed(static_cast<double>(peakKb) / 1024, 1) + " MiB",
                        "-",
                        "-",
                        "-",
                        command});
    }
    return rows;
}
