// Figures held against a floor measured in the same run: wake-ups on a still page counted
// by strace, --version against a hello world, and a PNG snapshot against ansilove.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "bench/support/rgb_png.h"
#include "bench/whole/scene_run.h"
#include "bench/whole/stats.h"
#include "platform/png.h"
#include "platform/raster.h"

namespace {

// hyperfine's median of each command, in milliseconds, the commands run interleaved.
std::vector<double> hyperfineMedians(const WholeRunPaths& paths, const std::vector<std::string>& commands) {
    // Both callers in this file share this one report path. The report is read back before the
    // function returns, so a later call may overwrite it.
    const std::string json = paths.scratch + "/hyperfine.json";
    std::string line = "hyperfine -N --style none --warmup 20 --runs 300 --export-json " + json;
    // The single quotes keep a command and its arguments together as one hyperfine argument, so a
    // command must not contain a single quote itself. Under -N there is no shell around it either,
    // so redirections inside a command would not work.
    for (const std::string& command : commands) line += " '" + command + "'";
    line += " >/dev/null 2>&1";
    if (std::system(line.c_str()) != 0) throw std::runtime_error("hyperfine failed (is it installed?)");
    const std::string text = readWhole(json);
    std::vector<double> medians;
    // The report is searched as plain text, not parsed as JSON. The key with its quotes and colon
    // is 9 characters long, so at + 9 points just past the colon, and atof skips the space.
    // hyperfine reports seconds: 0.0123 becomes 12.3 ms.
    for (std::size_t at = text.find("\"median\":"); at != std::string::npos;
         at = text.find("\"median\":", at + 1)) {
        medians.push_back(1000 * std::atof(text.c_str() + at + 9));
    }
    // Callers index the result by the position of their command, so there must be exactly one
    // median for each.
    if (medians.size() != commands.size()) throw std::runtime_error("hyperfine's report has no medians");
    return medians;
}

// The calls that put the process to sleep until a deadline or input, from strace -c.
double sleepingCalls(const std::string& summary) {
    double calls = 0;
    std::istringstream lines(summary);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) fields.push_back(word);
        // A row of the summary reads: % time, seconds, usecs/call, calls, errors, syscall. The
        // errors column is blank when there were none, so a row has five or six words. The count
        // is therefore taken from the front (fields[3]) and the name from the back.
        if (fields.size() < 5) continue;
        const std::string& name = fields.back();
        if (name == "clock_nanosleep" || name == "nanosleep" || name == "poll" || name == "ppoll" ||
            name == "select" || name == "pselect6" || name == "epoll_wait" || name == "epoll_pwait") {
            calls += std::atof(fields[3].c_str());
        }
    }
    return calls;
}

}  // namespace

// The still scene (one picture, waitTenths(100), no cursor, no blink) under strace; the
// wake rate found sets the bare loop that stillRows holds the CPU against.
std::vector<ResultRow> wakeupRows(const WholeRunPaths& paths, double& wakeRate) {
    // Must agree with the scene's waitTenths(100), that is 100 tenths or 10 s, and with the "runs
    // of 10 s" in the row's text. strace counts over the whole process, so sleeps during start-up
    // and exit are divided by it too.
    constexpr double seconds = 10;
    std::vector<double> rates;
    for (int i = 0; i < 3; ++i) {
        const std::string summary = paths.scratch + "/strace-" + std::to_string(i) + ".txt";
        const SceneRun run =
            runScene(paths, "still", {}, SceneTerminal::pty, {"/usr/bin/strace", "-f", "-c", "-o", summary});
        rates.push_back(sleepingCalls(readWhole(summary)) / seconds);
    }
    // Set only once all three runs have succeeded; if one throws, the caller keeps the rate it
    // passed in. With 10 s runs, a median of 4 calls gives 0.4 and meets the limit of 0.5, while 5
    // calls give 0.5 and miss it.
    wakeRate = median(rates);
    return {{"wake-ups a second on a still page (no cursor, no blink; sleeping calls counted by strace -c)",
             fixed(wakeRate, 1) + " a second (median of 3 runs of 10 s)",
             "0 a second (nothing is due before the wait's end)",
             "-",
             wakeRate < 0.5 ? "met" : "missed: the key-cut wait sleeps each tenth and each beat apart",
             "build/bench/whole_runs --only wakeups"}};
}

// Measures both programs in one hyperfine call, so the floor comes from the same machine at nearly
// the same moment. The medians come back in argument order: ms[0] is the hello world, ms[1] is
// ours. A hello world of 0.80 ms would allow 1.20 ms.
std::vector<ResultRow> startupRows(const WholeRunPaths& paths) {
    const std::string hello = paths.build + "/bench/hello";
    const std::string ours = paths.build + "/brassmoor --version";
    const std::vector<double> ms = hyperfineMedians(paths, {hello, ours});
    return {{"brassmoor --version, start to exit (hyperfine -N, median of 300)",
             fixed(ms[1], 2) + " ms",
             "a C++ hello world built here " + fixed(ms[0], 2) + " ms; limit 1.5x",
             ratioText(ms[1], ms[0]),
             ms[1] <= 1.5 * ms[0] ? "met" : "missed",
             "hyperfine -N 'build/bench/hello' 'build/brassmoor --version'"}};
}

// The chase picture as the movie shows it, written as our PNG, as the RGB writer's and
// rendered from its .bin by ansilove (a process of its own, its start-up included).
std::vector<ResultRow> snapshotRows(const WholeRunPaths& paths) {
    // The exported file is used twice: its cells fill the video adapter here, and ansilove renders
    // the same file further down.
    const std::string bin = paths.scratch + "/M1-17.bin";
    const std::string art = std::string(MOVIES_SOURCE_DIR) + "/movies/brassmoor/art/M1-17.art";
    if (std::system((paths.build + "/tools/artconv export " + art + " " + bin + " >/dev/null").c_str()) !=
        0) {
        throw std::runtime_error("artconv could not export M1-17");
    }
    const std::string cells = readWhole(bin);
    VideoAdapter video;
    // A short file would leave part of the screen unset and make the copy read past its end. Bytes
    // beyond the screen's size are ignored.
    if (cells.size() < video.cells.size()) throw std::runtime_error("M1-17.bin is short");
    std::copy_n(cells.begin(), video.cells.size(), video.cells.begin());
    // Rastered once, outside the timed part, so both writers are timed on the same finished image.
    const RgbImage image = rasterImage(video, 0);
    // Gives the median of 60 calls, so a few slow writes hardly move the figure. Each call writes
    // the same path again, and file creation and output are part of the time.
    const auto timeEach = [](auto write) {
        std::vector<double> ms;
        for (int i = 0; i < 60; ++i) {
            const auto start = std::chrono::steady_clock::now();
            write();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        return median(ms);
    };
    const std::string ours = paths.scratch + "/ours.png", rgb = paths.scratch + "/rgb.png";
    // Each round overwrites these, so the first two rounds only warm up caches and the file system
    // for the third.
    double oursMs = 0, rgbMs = 0;
    for (int round = 0; round < 3; ++round) {  // interleaved, the last round counted
        oursMs = timeEach([&] { writePng(ours, image); });
        rgbMs = timeEach([&] { writeRgbPng(rgb, image); });
    }
    const std::string ansilove = "ansilove -q -o " + paths.scratch + "/ansilove.png " + bin;
    // The hello world shows how much of ansilove's time is process start-up. It is printed beside
    // the figure and not subtracted from it.
    const std::vector<double> peer = hyperfineMedians(paths, {paths.build + "/bench/hello", ansilove});
    const double ansiloveMs = peer[1];
    // Reads the size from disk, so it may be called only after the writers have run. 2048 bytes
    // give "2.0 KiB".
    const auto kb = [](const std::string& path) {
        return fixed(static_cast<double>(std::filesystem::file_size(path)) / 1024, 1) + " KiB";
    };
    return {{"PNG snapshot of the chase picture M1-17 (raster done), written to a file",
             fixed(oursMs, 2) + " ms, " + kb(ours) + " (palette image)",
             "RGB writer " + fixed(rgbMs, 2) + " ms, " + kb(rgb) + "; limit 1.0x the RGB writer",
             ratioText(oursMs, rgbMs),
             oursMs <= rgbMs ? "met" : "missed",
             "build/bench/whole_runs --only snapshot"},
            {"PNG snapshot of M1-17 against ansilove rendering the same .bin",
             fixed(oursMs, 2) + " ms in the program",
             "ansilove " + fixed(ansiloveMs, 2) + " ms a run (with its start-up; a hello world takes " +
                 fixed(peer[0], 2) + " ms)",
             ratioText(oursMs, ansiloveMs),
             oursMs <= ansiloveMs ? "met" : "missed",
             "build/bench/whole_runs --only snapshot"}};
}
