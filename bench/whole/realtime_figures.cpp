// Real time in a pseudo-terminal: the 60-second wait against the monotonic clock, a still
// picture's bytes and CPU, a message character's bytes, and both chase loops' pace.
#include <cmath>
#include <cstdlib>
#include <future>
#include <stdexcept>

#include "bench/whole/scene_run.h"
#include "bench/whole/stats.h"

namespace {

// Runs behind each median; an odd number makes the median one of the measured values, not an
// average of two.
constexpr int repeats = 3;
constexpr double waitLimitMs = 10;
// The chase's ending key is typed at this time, and asciinemaCpu puts its recording's key at the
// same moment, so both CPU shares come from a chase of equal length.
constexpr Nanos chaseLength = 10 * nanosPerSecond;

// Dividing as double keeps the fraction, and the result can be set against a trace event's t,
// which is in milliseconds too.
double ms(Nanos t) { return static_cast<double>(t) / nanosPerMilli; }

// The runs go one after another, unlike those in waitRows, so they do not compete for the
// processor while pace and CPU are measured.
std::vector<SceneRun> sceneRuns(const WholeRunPaths& paths,
                                const std::string& scene,
                                const std::vector<std::pair<Nanos, std::string>>& keys = {}) {
    std::vector<SceneRun> runs;
    for (int i = 0; i < repeats; ++i) runs.push_back(runScene(paths, scene, keys));
    return runs;
}

// The reference points into run.trace, so the run must outlive it. A missing event throws, so no
// figure is worked out from an absent mark.
const TraceEvent& firstNamed(const SceneRun& run, const std::string& name) {
    for (const TraceEvent& event : run.trace) {
        if (event.ev == name) return event;
    }
    throw std::runtime_error("no " + name + " event in the scene's trace");
}

// Bytes of every frame after the first (the picture itself).
std::size_t bytesAfterFirstFrame(const PtyRunResult& run) {
    std::size_t bytes = 0;
    // With no frame, or the first one alone, the loop does not run and the sum is 0.
    for (std::size_t i = 1; i < run.frames.size(); ++i) bytes += run.frames[i].bytes;
    return bytes;
}

// A share below 1% gets three decimals so that it does not round away: 0.00234 gives 0.234%, while
// 0.123 gives 12.3%.
std::string percent(double share) { return fixed(100 * share, share < 0.01 ? 3 : 1) + "%"; }

}  // namespace

std::vector<ResultRow> waitRows(const WholeRunPaths& paths) {
    // The three waits run side by side: each sleeps nearly all of its minute.
    std::vector<std::future<SceneRun>> started;
    for (int i = 0; i < repeats; ++i) {
        // The async policy gives each wait its own thread; a deferred one would start only at
        // get(), one wait after another. runScene numbers its files per run, so the three do not
        // share a trace.
        started.push_back(std::async(std::launch::async, [&paths] { return runScene(paths, "wait"); }));
    }
    std::vector<double> lateness, traceError, stillBytes;
    for (std::future<SceneRun>& future : started) {
        // An exception thrown by runScene in the thread comes out here.
        const SceneRun run = future.get();
        const std::vector<TraceEvent> delays = eventsNamed(run.trace, "delay");
        // The sums below take the wait to be 60000 ms, made of 600 delays; any other count would
        // make them meaningless.
        if (delays.size() != 600)
            throw std::runtime_error("the wait made " + std::to_string(delays.size()) + " delays");
        // Lateness is the wall time of the end less waitStart + 60000: a wait starting at 500 ms
        // with the terminal given back at 60503 ms is 3 ms late.
        const double waitStart = delays.front().t;
        // An event's t is taken as the delay's start, so the last one's length is added. With 100
        // ms delays from 500 ms, the last starts at 60400 and ends at 60500, a trace error of 0.
        const double waitEnd = delays.back().t + static_cast<double>(delays.back().ms);
        traceError.push_back(waitEnd - waitStart - 60000);
        // The scene ends at once after the wait: the terminal given back is its end on the wall.
        lateness.push_back(ms(run.pty.givenBack) - (waitStart + 60000));
        stillBytes.push_back(static_cast<double>(bytesAfterFirstFrame(run.pty)));
    }
    // The median lateness is judged by its absolute value, so ending more than 10 ms early misses
    // as well. The still picture is judged by its largest run: one byte sent in a single run is a
    // miss.
    const double late = median(lateness);
    return {
        {"waitTenths(600) in a pty: its end on the monotonic clock after the 60 s it should last",
         fixed(late, 2) + " ms late (median of " + std::to_string(repeats) + ", worst " +
             fixed(largest(lateness), 2) + " ms); trace length off by " + fixed(largest(traceError), 3) +
             " ms",
         "within " + fixed(waitLimitMs, 0) + " ms",
         ratioText(late, waitLimitMs),
         std::abs(late) <= waitLimitMs ? "met" : "missed",
         sceneCommand("wait")},
        {"still picture (M1-05) in a pty: bytes sent during the 60 s wait after its first frame",
         fixed(largest(stillBytes), 0) + " bytes",
         "0 bytes",
         "-",
         largest(stillBytes) == 0 ? "met" : "missed",
         sceneCommand("wait")},
    };
}

// Each still run is followed by a run of a bare loop that wakes as often as the program
// (`wakeRate`, counted by strace), so that both see the machine in the same state: the
// loop is what the host charges for the wake-ups alone, the floor of the program's CPU.
std::vector<ResultRow> stillRows(const WholeRunPaths& paths, double wakeRate) {
    // The bare loop's length, which its sampling window below is cut from.
    constexpr double seconds = 10;
    std::vector<double> shares, floor;
    for (int i = 0; i < repeats; ++i) {
        const SceneRun run = runScene(paths, "still");
        const TraceEvent& wait = firstNamed(run, "delay");
        // From just after the picture's first frame to the end of the ten seconds.
        const Nanos from = static_cast<Nanos>(wait.t * nanosPerMilli) + 100 * nanosPerMilli;
        // The window starts 100 ms after the wait begins and stops 10 ms before the terminal is
        // given back, which keeps the drawing of the picture and the scene's ending out of the
        // share.
        shares.push_back(run.pty.cpuShare(from, run.pty.givenBack - 10 * nanosPerMilli));

        // The loop is a process of its own under the same pty runner, so its CPU is sampled and
        // interpolated just as the scene's is.
        PtyRunOptions idle{{paths.self, "idle", fixed(seconds, 0), fixed(wakeRate, 2)}, {}, {}};
        idle.asksFeatures = false;
        const PtyRunResult bare = runInPty(idle);
        // Same starting offset as the scene's window, and the same 10 ms cut from the end.
        floor.push_back(
            bare.cpuShare(from, static_cast<Nanos>(seconds * nanosPerSecond) - 10 * nanosPerMilli));
    }
    // The limit is applied to the two medians: against a floor of 0.2%, a share of 0.3% is still
    // met and 0.31% is not.
    const double share = median(shares);
    const double bare = median(floor);
    return {{"terminal front-end CPU during a 10-second wait on a still picture (M1-05)",
             percent(share) + " of one core (median of " + std::to_string(repeats) + ")",
             "a bare loop waking as often (" + fixed(wakeRate, 1) + " a second) takes " + percent(bare) +
                 "; limit 1.5x",
             ratioText(share, bare),
             share <= 1.5 * bare ? "met" : "missed: the program does more than wake",
             sceneCommand("still")}};
}

std::vector<ResultRow> messageRows(const WholeRunPaths& paths) {
    std::vector<double> perCharacter, largestFrame;
    for (const SceneRun& run : sceneRuns(paths, "message")) {
        std::vector<double> frames;
        // Frame 0 is the picture, so counting it would swamp the few bytes a character takes. The
        // median hides a rare big frame, which is why the largest is kept beside it.
        for (std::size_t i = 1; i < run.pty.frames.size(); ++i)
            frames.push_back(static_cast<double>(run.pty.frames[i].bytes));
        perCharacter.push_back(median(frames));
        largestFrame.push_back(largest(frames));
    }
    return {{"a message character in a pty (Typewriter caption on M1-05): bytes per frame",
             fixed(median(perCharacter), 0) + " byte(s) (median frame; largest " +
                 fixed(largest(largestFrame), 0) + ")",
             "-",
             "-",
             "-",
             sceneCommand("message")}};
}

// The chase segment recorded headless and played by asciinema in a pty: the CPU a
// player of the same frames takes, the peer of our front-end's CPU in the chase.
double asciinemaCpu(const WholeRunPaths& paths, const std::string& scene) {
    const std::string cast = paths.scratch + "/" + scene + "-peer.cast";
    // The key argument comes out as x@10, ending the recorded chase where the measured one ends.
    const std::string record = paths.build + "/bench/bench_scene " + scene + " --headless --keys x@" +
                               fixed(static_cast<double>(chaseLength) / nanosPerSecond, 0) + " --record " +
                               cast;
    // The shell discards the recorder's output; any status but 0 stops here, before a missing or
    // partial cast can be played.
    if (std::system((record + " >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("no recording of " + scene);
    PtyRunOptions play{{"/usr/bin/asciinema", "play", cast}, {"TERM=xterm-256color", "HOME=/tmp"}, {}};
    play.asksFeatures = false;
    const PtyRunResult run = runInPty(play);
    // The first and last second are left out, so of a 10-second chase the share covers seconds 1
    // to 9, without the player's start and finish.
    return run.cpuShare(nanosPerSecond, chaseLength - nanosPerSecond);
}

// Only the chase whose scene name matches is run; an unknown name gives no rows.
std::vector<ResultRow> chaseRows(const WholeRunPaths& paths, const std::string& scene) {
    struct Chase {
        std::string scene, movie;
        double stepsPerSecond;  // what the loop should make
        std::string pace;
    };
    // The expected rate follows from the pace: a 10 ms delay a step makes 1000 / 10 = 100 steps a
    // second.
    const Chase chases[] = {{"chase1", "movie one", 100, "its 10 ms delay a step"},
                            {"chase2", "movie two", 300, "the emulated 300 polls a second set it"}};
    constexpr double chaseBytesLimit = 1100;
    std::vector<ResultRow> rows;
    for (const Chase& chase : chases) {
        if (chase.scene != scene) continue;
        std::vector<double> byTrace, byWall, keyLag, cpu, frameBytes, largestFrame;
        for (const SceneRun& run : sceneRuns(paths, chase.scene, {{chaseLength, "x"}})) {
            const TraceEvent& read = firstNamed(run, "key_read");
            // The chase's start is marked by a different event in each movie: the first delay in
            // chase1, the first cursor shape in chase2.
            const double start = firstNamed(run, chase.scene == "chase1" ? "delay" : "cursor_shape").t;
            // runScene leaves -1 or 0 when the step report is missing or unreadable, and both are
            // caught here.
            if (run.steps <= 0) throw std::runtime_error(chase.scene + " reported no steps");
            // Trace times are milliseconds: 1000 steps between 50 and 10050 make 1000 / 10 = 100
            // steps a second.
            byTrace.push_back(static_cast<double>(run.steps) / ((read.t - start) / 1000));
            // On the wall: from the first chase frame on the terminal to the key typed.
            if (run.pty.frames.size() < 3) throw std::runtime_error(chase.scene + " showed no chase frames");
            // Frame 0 is what was shown before the chase, so the wall clock starts at frame 1; the
            // size check above guarantees that it exists.
            const Nanos firstFrame = run.pty.frames[1].start;
            byWall.push_back(static_cast<double>(run.steps) /
                             (static_cast<double>(run.pty.keysTyped.front() - firstFrame) / nanosPerSecond));
            // Both are milliseconds from movie time 0; a positive lag means the read's movie time
            // is later than the typing.
            keyLag.push_back(read.t - ms(run.pty.keysTyped.front()));
            // Starts 100 ms into the chase and stops when the key is typed, so neither the opening
            // nor the ending counts.
            cpu.push_back(run.pty.cpuShare(static_cast<Nanos>(start * nanosPerMilli) + 100 * nanosPerMilli,
                                           run.pty.keysTyped.front()));
            std::vector<double> frames;
            for (std::size_t i = 1; i < run.pty.frames.size(); ++i)
                frames.push_back(static_cast<double>(run.pty.frames[i].bytes));
            frameBytes.push_back(median(frames));
            largestFrame.push_back(largest(frames));
        }
        // The limit holds on both sides: 98.5 steps against 100 is met, 97.5 and 102.5 are missed.
        const double wall = median(byWall);
        rows.push_back({chase.movie + "'s chase loop in a pty: steps a second on the wall clock (first chase "
                                      "frame to the key)",
                        fixed(wall, 1) + " steps/s",
                        fixed(chase.stepsPerSecond, 0) + " steps/s, " + chase.pace + "; limit within 2%",
                        ratioText(wall, chase.stepsPerSecond),
                        std::abs(wall / chase.stepsPerSecond - 1) <= 0.02 ? "met" : "missed",
                        sceneCommand(chase.scene)});
        const double trace = median(byTrace);
        rows.push_back({chase.movie +
                            "'s chase: steps a second by the trace's movie time (consistency check, "
                            "not a measurement: each step advances movie time by its delay)",
                        fixed(trace, 1) + " steps/s",
                        fixed(chase.stepsPerSecond, 0) + " steps/s",
                        ratioText(trace, chase.stepsPerSecond),
                        std::abs(trace / chase.stepsPerSecond - 1) <= 0.01 ? "consistent" : "inconsistent",
                        sceneCommand(chase.scene)});
        // The single largest frame of all the runs is judged, so one frame of 1101 bytes is enough
        // to miss.
        const double bytes = largest(largestFrame);
        rows.push_back(
            {chase.movie + "'s chase in a pty: bytes a frame (the terminal moves the bands)",
             fixed(median(frameBytes), 0) + " bytes (median frame; largest " + fixed(bytes, 0) + ")",
             "limit " + fixed(chaseBytesLimit, 0) +
                 " for the largest; the least, with editing and "
                 "cell by cell, are in the micro benchmarks' chase row",
             ratioText(bytes, chaseBytesLimit),
             bytes <= chaseBytesLimit ? "met" : "missed",
             sceneCommand(chase.scene)});
        rows.push_back(
            {chase.movie + "'s chase: the ending key's read in movie time less its typing on the wall clock",
             fixed(median(keyLag), 2) + " ms",
             "-",
             "-",
             "-",
             sceneCommand(chase.scene)});
        const double ours = median(cpu);
        // The player is measured once, after the chase's own runs, and held against their median.
        const double peer = asciinemaCpu(paths, chase.scene);
        rows.push_back({chase.movie + "'s chase: terminal front-end CPU",
                        percent(ours) + " of one core",
                        "asciinema play of the same chase recorded takes " + percent(peer) + "; limit 1.5x",
                        ratioText(ours, peer),
                        ours <= 1.5 * peer ? "met" : "missed",
                        sceneCommand(chase.scene)});
    }
    return rows;
}
