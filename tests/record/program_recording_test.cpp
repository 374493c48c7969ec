// Recordings of whole program runs: the header, events a strict reader and a terminal
// accept, the final page, the same bytes for the same keys, complete files however the
// run ends (Ctrl+C in the terminal too), failed destinations, a real player, and minutes
// of the movies themselves replayed against the snapshots of the same run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/clock.h"
#include "tests/raster/png_reader.h"
#include "tests/record/cast_file.h"
#include "tests/record/driver_screen.h"
#include "tests/record/page_differences.h"
#include "tests/support/run_program.h"
#include "tests/terminal/pty_session.h"

namespace {

namespace fs = std::filesystem;

const std::string driver = "tests/record/record_driver";

class ProgramRecording : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    const fs::path dir_ = fs::temp_directory_path() / ("recording-" + std::to_string(getpid()));
};

// The page a .bin snapshot holds, in the colours a mode set leaves.
VideoAdapter pageOf(const std::string& bin) {
    VideoAdapter video;
    EXPECT_EQ(bin.size(), video.cells.size());
    std::copy_n(bin.begin(), std::min(bin.size(), video.cells.size()), video.cells.begin());
    return video;
}

void expectHeadlessHeader(const JsonValue& header, const std::string& title) {
    const auto number = [&header](const char* key) {
        const JsonValue* value = header.find(key);
        return value != nullptr && value->kind == JsonValue::Kind::number ? value->number : -1;
    };
    EXPECT_EQ(number("version"), 2);
    EXPECT_EQ(number("width"), 80);
    EXPECT_EQ(number("height"), 25);
    EXPECT_EQ(header.find("timestamp"), nullptr) << "a headless file must not depend on the wall clock";
    ASSERT_NE(header.find("title"), nullptr);
    EXPECT_EQ(header.find("title")->text, title);
    const JsonValue* env = header.find("env");
    ASSERT_NE(env, nullptr);
    ASSERT_NE(env->find("TERM"), nullptr);
    EXPECT_EQ(env->find("TERM")->text, "xterm-256color");
    const JsonValue* theme = header.find("theme");
    ASSERT_NE(theme, nullptr);
    ASSERT_NE(theme->find("palette"), nullptr);
    EXPECT_EQ(theme->find("fg")->text, "#aaaaaa");
    EXPECT_EQ(theme->find("bg")->text, "#000000");
    EXPECT_EQ(theme->find("palette")->text,
              "#000000:#aa0000:#00aa00:#aa5500:#0000aa:#aa00aa:#00aaaa:#aaaaaa:"
              "#555555:#ff5555:#55ff55:#ffff55:#5555ff:#ff55ff:#55ffff:#ffffff");
}

// Output events in time order, at beat times (the last may be the exit's), drawing only
// the page: nothing of a terminal session around it.
void expectPageEvents(const Cast& cast) {
    ASSERT_FALSE(cast.events.empty());
    EXPECT_EQ(cast.events.front().time, 0);
    for (std::size_t i = 0; i < cast.events.size(); ++i) {
        const CastEvent& event = cast.events[i];
        EXPECT_EQ(event.code, "o");
        if (i > 0) {
            EXPECT_GE(event.time, cast.events[i - 1].time);
        }
        if (i + 1 < cast.events.size()) {
            const auto beat = static_cast<std::uint64_t>(std::llround(event.time * 70.086));
            EXPECT_NEAR(event.time, toSeconds(beatTime(beat)), 1e-6) << "event " << i;
        }
        for (const std::string_view session : {"\x1b[?1049",
                                               "\x1b[?2026",
                                               "\x1b[?7",
                                               "\x1b[?2004",
                                               "$p",
                                               "\x1b[c",
                                               "\x1b[>",
                                               "\x1b]",
                                               "\x1bP"}) {
            EXPECT_EQ(event.data.find(session), std::string::npos)
                << "event " << i << " sends " << session.substr(1);
        }
    }
}

TEST_F(ProgramRecording, AHeadlessRunReplaysToItsFinalSnapshot) {
    // Any key ends the driver normally; Esc takes its other way out.
    for (const char* keys : {"x", "Esc"}) {
        SCOPED_TRACE(keys);
        const ProgramRun run = runProgram(driver,
                                          {"--headless",
                                           "--keys",
                                           keys,
                                           "--record",
                                           file("run.cast"),
                                           "--snapshot",
                                           "end=" + file("end.bin")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Cast cast = parseCast(readFile(file("run.cast")));
        expectHeadlessHeader(cast.header, driverTitle);
        expectPageEvents(cast);
        VTermModel terminal(25, 80);
        replay(cast, terminal);
        EXPECT_EQ(pageDifferences(terminal, pageOf(readFile(file("end.bin"))), 0), "");
        EXPECT_TRUE(terminal.cursorVisible());
        EXPECT_EQ(terminal.cursorRow(), driverCursorRow);
        EXPECT_EQ(terminal.cursorColumn(), driverCursorColumn);
        EXPECT_EQ(terminal.scrolledLines(), 0);
    }
}

TEST_F(ProgramRecording, TheSameKeysGiveTheSameBytes) {
    std::string first;
    for (const char* name : {"a.cast", "b.cast"}) {
        const ProgramRun run = runProgram(driver, {"--headless", "--keys", "x", "--record", file(name)});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        if (first.empty()) first = readFile(file(name));
    }
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(readFile(file("b.cast")) == first);
}

TEST_F(ProgramRecording, ARunStoppedByItsTimeLimitLeavesACompleteFile) {
    const double limit = driverFirstKeyWait / 2;
    const ProgramRun run = runProgram(
        driver, {"--headless", "--max-seconds", std::to_string(limit), "--record", file("stopped.cast")});
    ASSERT_EQ(run.exitCode, 3) << run.err;
    const Cast cast = parseCast(readFile(file("stopped.cast")));
    expectPageEvents(cast);
    EXPECT_LE(cast.events.back().time, limit);
    EXPECT_TRUE(fs::is_directory(dir_));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "a partial file is left";
}

// A chase nobody ends records about half a megabyte a movie second: at the limit the
// recording and the trace end there, complete, each told of on stderr, and the run goes
// on to its time limit.
TEST_F(ProgramRecording, AStuckChaseEndsItsRecordingAndTraceAtTheLimit) {
    constexpr std::size_t limit = 100 * 1024;
    const ProgramRun run = runProgram("brassmoor",
                                      {"--headless",
                                       "--keys",
                                       "n 2 n d g y s",
                                       "--max-seconds",
                                       "300",
                                       "--record",
                                       file("chase.cast"),
                                       "--trace",
                                       file("chase.jsonl"),
                                       "--record-limit",
                                       "100K"});
    ASSERT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("brassmoor: " + file("chase.cast") + " ends at "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("brassmoor: " + file("chase.jsonl") + " ends at "), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with("brassmoor: the time limit of 300 s passed\n")) << run.err;
    const std::string cast = readFile(file("chase.cast")), trace = readFile(file("chase.jsonl"));
    EXPECT_LE(cast.size(), limit);
    EXPECT_GT(cast.size(), limit - 32 * 1024) << "cut long before the limit";
    expectPageEvents(parseCast(cast));
    EXPECT_LE(trace.size(), limit);
    EXPECT_TRUE(trace.ends_with("}\n"));
    EXPECT_EQ(trace.find("\"ev\":\"exit\""), std::string::npos) << "the trace ended before the run";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2)
        << "a partial file is left";
}

// Whether `terminal` shows `video`, its blinking cell in either phase.
bool shows(const VTermModel& terminal, const VideoAdapter& video) {
    return pageDifferences(terminal, video, 0).empty() ||
           pageDifferences(terminal, video, VideoAdapter::blinkHalfPeriodBeats).empty();
}

// On a screen the recording runs on the real clock; Ctrl+C ends the program by its
// signal and leaves a complete file that ends on the page the terminal showed.
TEST_F(ProgramRecording, CtrlCInTheTerminalLeavesACompleteFileOfWhatItShowed) {
    VideoAdapter waiting;  // the driver's page while it waits for its key
    drawDriverPage(waiting.cells.data(), 0);
    std::fill_n(waiting.dac.begin() + 3 * driverFadedEntry, 3, 0);
    PtySession::Options options;
    options.environment = {"TERM=xterm-256color", "COLORTERM=truecolor"};
    PtySession session({buildPath(driver), "--record", file("live.cast")}, options);
    ASSERT_TRUE(
        session.waitFor([&] { return shows(session.screen(), waiting) && !session.screen().cursorVisible(); },
                        std::chrono::seconds(20)))
        << pageDifferences(session.screen(), waiting, 0);
    session.send("\x03");
    const std::optional<int> status = session.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT) << *status;

    const Cast cast = parseCast(readFile(file("live.cast")));
    expectPageEvents(cast);
    const JsonValue* timestamp = cast.header.find("timestamp");
    ASSERT_NE(timestamp, nullptr);
    EXPECT_GT(timestamp->number, 1.6e9);
    VTermModel replayed(25, 80);
    replay(cast, replayed);
    EXPECT_TRUE(shows(replayed, waiting)) << pageDifferences(replayed, waiting, 0);
    EXPECT_FALSE(replayed.cursorVisible());
}

// A headless run writing a long recording ends by Ctrl+C (SIGINT), a termination or any
// other ending signal too, at its next beat, with the file completed and nothing
// temporary left.
TEST_F(ProgramRecording, ASignalledHeadlessRunLeavesACompleteFile) {
    const std::string program = buildPath(driver), path = file("signalled.cast");
    const auto partialSize = [this] {
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
            if (entry.path().string().find(".partial-") != std::string::npos) return entry.file_size();
        }
        return std::uintmax_t{0};
    };
    // Every signal that would end the program ends it so, not only the usual ones.
    for (const int signal : {SIGINT, SIGTERM, SIGUSR1, SIGALRM, SIGPROF}) {
        SCOPED_TRACE(strsignal(signal));
        const pid_t child = fork();
        if (child == 0) {
            const int null = open("/dev/null", O_RDWR);
            for (const int fd : {0, 1, 2}) dup2(null, fd);
            const std::string keys(1, driverEndlessKey);
            execl(program.c_str(),
                  program.c_str(),
                  "--headless",
                  "--keys",
                  keys.c_str(),
                  "--max-seconds",
                  "100000000",
                  "--record",
                  path.c_str(),
                  nullptr);
            _exit(127);
        }
        // Under way once frames have been written: its handlers are in place by then.
        int status = 0;
        for (int tries = 0; tries < 1000 && partialSize() < 100'000 && waitpid(child, &status, WNOHANG) == 0;
             ++tries) {
            usleep(10'000);
        }
        kill(child, signal);
        for (int tries = 0; tries < 1000 && waitpid(child, &status, WNOHANG) == 0; ++tries) usleep(10'000);
        if (kill(child, 0) == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the run did not end by its signal";
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        const Cast cast = parseCast(readFile(path));
        expectPageEvents(cast);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
            << "a partial file is left";
        fs::remove(path);
    }
}

TEST_F(ProgramRecording, AnUnwritableDestinationExitsOneAndLeavesNoFile) {
    fs::create_directories(file("taken"));
    // A missing folder fails at the start; a folder in the file's place only at the end.
    for (const std::string& target : {file("missing/run.cast"), file("taken")}) {
        SCOPED_TRACE(target);
        const ProgramRun run = runProgram(driver, {"--headless", "--keys", "x", "--record", target});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(fs::is_regular_file(target));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
            << "a partial file is left";
    }
}

TEST_F(ProgramRecording, AsciinemaPlaysTheRecording) {
    if (std::system("command -v asciinema >/dev/null && command -v script >/dev/null") != 0) {
        GTEST_SKIP() << "asciinema or script is not installed";
    }
    const ProgramRun run = runProgram(driver, {"--headless", "--keys", "x", "--record", file("play.cast")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The player wants a terminal for its keys; script gives it one.
    const std::string command = "timeout 60 script -qec 'asciinema play -i 0.05 " + file("play.cast") +
                                "' /dev/null </dev/null >" + file("played") + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readFile(file("played"));
    const Cast cast = parseCast(readFile(file("play.cast")));
    EXPECT_NE(readFile(file("played")).find(cast.events.back().data), std::string::npos);
}

struct MovieCase {
    const char* program;
    const char* title;
    const char* keys;  // the start-up answers, the movie's own questions, then Esc a second later
};

void PrintTo(const MovieCase& movie, std::ostream* out) { *out << movie.program; }

class MovieRecording : public ProgramRecording, public testing::WithParamInterface<MovieCase> {};

// A beat's exact start as a command-line time, so that a snapshot sees what that beat
// recorded.
std::string beatSeconds(std::uint64_t frame) {
    char buffer[32];
    const Nanos t = beatTime(frame);
    std::snprintf(buffer, sizeof buffer, "%" PRId64 ".%09" PRId64, t / nanosPerSecond, t % nanosPerSecond);
    return buffer;
}

std::array<std::uint8_t, screenBytes> cellsOf(const std::string& bin) {
    std::array<std::uint8_t, screenBytes> cells{};
    EXPECT_EQ(bin.size(), cells.size());
    std::copy_n(bin.begin(), std::min(bin.size(), cells.size()), cells.begin());
    return cells;
}

TEST_P(MovieRecording, AReplayShowsEverySnapshotOfTheRunAndTheSameKeysGiveTheSameBytes) {
    const MovieCase& movie = GetParam();
    // Through the dialogue, pictures, fades and messages of the first minutes.
    const std::vector<std::uint64_t> beats = {300, 1400, 3200, 6300, 10500, 16800};
    std::vector<std::string> args = {"--headless",
                                     "--keys",
                                     movie.keys,
                                     "--record",
                                     file("movie.cast"),
                                     "--snapshot",
                                     "end=" + file("end.bin")};
    for (const std::uint64_t beat : beats) {
        const std::string at = beatSeconds(beat) + "=" + file(std::to_string(beat));
        args.insert(args.end(), {"--snapshot", at + ".bin", "--snapshot", at + ".png"});
    }
    const ProgramRun run = runProgram(movie.program, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string bytes = readFile(file("movie.cast"));
    const Cast cast = parseCast(bytes);
    expectHeadlessHeader(cast.header, movie.title);
    expectPageEvents(cast);

    VTermModel terminal(25, 80);
    std::size_t next = 0;
    for (const std::uint64_t beat : beats) {
        for (; next < cast.events.size() && cast.events[next].time < toSeconds(beatTime(beat)) + 1e-6;
             ++next) {
            terminal.feed(cast.events[next].data);
        }
        const std::string name = file(std::to_string(beat));
        EXPECT_EQ(
            pictureDifferences(terminal, cellsOf(readFile(name + ".bin")), readPng(name + ".png"), beat), "")
            << "at " << beatSeconds(beat) << " s";
    }
    for (; next < cast.events.size(); ++next) terminal.feed(cast.events[next].data);
    EXPECT_EQ(pageDifferences(terminal, pageOf(readFile(file("end.bin"))), 0), "");
    EXPECT_EQ(terminal.scrolledLines(), 0);

    const ProgramRun again =
        runProgram(movie.program, {"--headless", "--keys", movie.keys, "--record", file("again.cast")});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_TRUE(readFile(file("again.cast")) == bytes);
}

// Differences between libvterm's page and pyte's replay of the same recording, read from
// tests/record/pyte_screen.py's glyph/fg/bg cells.
std::string pyteDifferences(const VTermModel& terminal, const std::string& cast, double until) {
    const std::string out = cast + ".pyte";
    const std::string command = "/usr/bin/python3 " + sourcePath("tests/record/pyte_screen.py") + " " + cast +
                                " " + std::to_string(until) + " >" + out;
    if (std::system(command.c_str()) != 0)
        return "pyte did not replay the recording (python3-pyte installed?)";
    std::istringstream cells(readFile(out));
    int wrong = 0;
    std::string first;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            std::string cell;
            cells >> cell;
            unsigned glyph = 0;
            char fg[16] = {}, bg[16] = {};
            std::sscanf(cell.c_str(), "%x/%15[^/]/%15s", &glyph, fg, bg);
            const VTermModel::Cell want = terminal.cell(row, column);
            const auto hex = [](const Rgb& c) {
                char text[8];
                std::snprintf(text, sizeof text, "%02x%02x%02x", c.r, c.g, c.b);
                return std::string(text);
            };
            if (glyph != want.glyph || bg != hex(want.bg) || (glyph != U' ' && fg != hex(want.fg))) {
                if (wrong++ == 0) first = std::to_string(row) + "," + std::to_string(column) + ": " + cell;
            }
        }
    }
    return wrong == 0 ? "" : std::to_string(wrong) + " cells differ, first " + first;
}

// Movie one's chase, its bands moved by the terminal's own character editing: the replay
// in libvterm shows the run's snapshot, pyte shows what libvterm shows, and a chase frame
// stays small.
TEST_F(ProgramRecording, TheChaseReplaysExactlyInTwoTerminalModels) {
    constexpr std::uint64_t snapshotBeat = 55228;  // in the chase, after its fade-in
    const std::string at = beatSeconds(snapshotBeat) + "=" + file("chase");
    const ProgramRun run = runProgram("brassmoor",
                                      {"--headless",
                                       "--keys",
                                       "n 1 n D G Y S Esc@788.2198 Space@855.5265",
                                       "--record",
                                       file("chase.cast"),
                                       "--snapshot",
                                       at + ".bin",
                                       "--snapshot",
                                       at + ".png"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Cast cast = parseCast(readFile(file("chase.cast")));
    const double until = toSeconds(beatTime(snapshotBeat)) + 1e-6;
    VTermModel terminal(25, 80);
    double chaseStart = -1;
    std::vector<std::size_t> chaseFrames;
    for (const CastEvent& event : cast.events) {
        if (event.time >= until) break;
        terminal.feed(event.data);
        if (chaseStart < 0 && event.data.find("when you're bored") != std::string::npos)
            chaseStart = event.time;
        // The picture fades in over the first 50 beats; then only the bands move.
        if (chaseStart >= 0 && event.time > chaseStart + 1) chaseFrames.push_back(event.data.size());
    }
    ASSERT_GT(chaseFrames.size(), 50U);
    EXPECT_LE(*std::max_element(chaseFrames.begin(), chaseFrames.end()), 1100U);
    const std::string name = file("chase");
    EXPECT_EQ(
        pictureDifferences(terminal, cellsOf(readFile(name + ".bin")), readPng(name + ".png"), snapshotBeat),
        "");
    EXPECT_EQ(pyteDifferences(terminal, file("chase.cast"), until), "");
}

INSTANTIATE_TEST_SUITE_P(Movies,
                         MovieRecording,
                         testing::Values(MovieCase{"brassmoor", "Brassmoor", "n 2 n D G Y S Esc+1"},
                                         MovieCase{"quillhaven", "Quillhaven", "n 2 n 1 Esc+1"}),
                         [](const testing::TestParamInfo<MovieCase>& info) {
                             return std::string(info.param.program);
                         });

}  // namespace
