// Both programs from the command line: usage, exit codes, outputs and their failures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Runs each program as a child process and checks what its caller can see: the exit code, both
// output streams and the files left behind. The test parameter is the program's name, used both to
// start it and as the prefix its messages must carry. Every test gets a scratch directory before
// it starts and loses it afterwards, and file() names paths inside it. The codes expected are 0
// for success, 1 for an output that cannot be written, 2 for a usage error or no display, and 3
// for a run stopped by its keys or its time limit.
class CommandLine : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("cli-" + GetParam() + "-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    ProgramRun run(const std::vector<std::string>& args) const { return runProgram(GetParam(), args); }

    fs::path dir_;
};

// Counts newline characters, so a last line without one is not counted and the exact counts below
// also demand the final newline.
int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST_P(CommandLine, HelpAndVersion) {
    const ProgramRun help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // rfind from position 0 can match only at the very start, which makes it a prefix test.
    EXPECT_EQ(help.out.rfind("Usage: " + GetParam(), 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    const ProgramRun version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, GetParam() + " " MOVIES_VERSION "\n");
}

TEST_P(CommandLine, UsageErrorsExitTwoWithOneLineAndTheHelpHint) {
    // The third case would be a valid run with --headless, as the run-out test below shows, so the
    // missing option is the error.
    const std::vector<std::vector<std::string>> bad = {{"--bogus"},
                                                       {"--headless", "--keys", "n Foo"},
                                                       {"--keys", "n"},
                                                       {"--headless", "--snapshot", "x=y.png"},
                                                       {"--scale", "99"}};
    for (const auto& args : bad) {
        const ProgramRun r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_EQ(lines(r.err), 2) << r.err;
        EXPECT_EQ(r.err.rfind(GetParam() + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos);
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_P(CommandLine, NotATerminalPointsToHeadlessAndWindowWithoutAnEscapeByte) {
    // With no arguments the program needs a terminal, and here its output is captured instead.
    const ProgramRun r = run({});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--window"), std::string::npos) << r.err;
    EXPECT_EQ((r.out + r.err).find('\x1b'), std::string::npos);
}

// SDL2 is no library of the program's own: only a run that opens a window loads it, from
// the window module, which must then load and reach SDL's own reason for failing.
TEST_P(CommandLine, OnlyAWindowRunLoadsSdl) {
    const auto [needed, status] = runShell("readelf -d " + buildPath(GetParam()) + " 2>&1");
    ASSERT_EQ(status, 0) << needed;
    // An empty or foreign listing would also contain no SDL, so this first proves that readelf
    // listed real dependencies.
    EXPECT_NE(needed.find("(NEEDED)"), std::string::npos) << needed;
    EXPECT_EQ(needed.find("SDL"), std::string::npos) << needed;

    // The child inherits these. With no display named SDL cannot open a window, and a driver
    // preset in the tester's environment might let it succeed.
    setenv("DISPLAY", "", 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    const ProgramRun r = run({"--window"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.rfind(GetParam() + ": cannot open a window: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find("module"), std::string::npos) << r.err;
}

TEST_P(CommandLine, AHeadlessRunOutOfKeysStopsWithCodeThreeAndSaysWhere) {
    const ProgramRun r = run({"--headless", "--keys", "n"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("key script ran out"), std::string::npos) << r.err;
    // One line and not two, since this is no usage error and carries no --help hint.
    EXPECT_EQ(lines(r.err), 1) << r.err;
}

TEST_P(CommandLine, TheTimeLimitStopsWithCodeThree) {
    const ProgramRun r = run({"--headless", "--keys", "n 2 n", "--max-seconds", "20"});
    EXPECT_EQ(r.exitCode, 3);
    // Running out of keys also exits with 3, so only the message tells the two stops apart.
    EXPECT_NE(r.err.find("time limit"), std::string::npos) << r.err;
}

TEST_P(CommandLine, AnUnwritableOutputExitsOneAndLeavesNoFile) {
    // A missing parent directory makes the open fail even for root, which a read-only file would
    // not.
    const std::string missingDir = file("no/such/dir/t.jsonl");
    const ProgramRun r = run({"--headless", "--keys", "n 2 n", "--trace", missingDir});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    const ProgramRun snapshot = run({"--headless", "--keys", "y 1", "--snapshot", "1=" + file("none/s.bin")});
    EXPECT_EQ(snapshot.exitCode, 1) << snapshot.err;
    EXPECT_FALSE(fs::exists(file("none")));
}

TEST_P(CommandLine, TheTraceAndATimedSnapshotOfTheDialogue) {
    const ProgramRun r = run({"--headless",
                              "--keys",
                              "y 2",
                              "--max-seconds",
                              "12",
                              "--trace",
                              file("t.jsonl"),
                              "--snapshot",
                              "1.5=" + file("s.bin"),
                              "--snapshot",
                              "1.5=" + file("s.png")});
    EXPECT_EQ(r.exitCode, 3) << r.err;
    const std::string trace = readFile(file("t.jsonl"));
    // 121 is 'y' and 21 its scan code, 0x15. The prefix test also fixes the order: typed, then
    // read, with no event before them.
    EXPECT_EQ(trace.rfind("{\"t\":0,\"ev\":\"key_typed\",\"code\":121,\"scan\":21}\n"
                          "{\"t\":0,\"ev\":\"key_read\",\"code\":121}\n",
                          0),
              0u)
        << trace.substr(0, 200);
    EXPECT_NE(trace.find("\"ev\":\"cursor_shape\",\"start\":32,\"end\":32"), std::string::npos);
    EXPECT_NE(trace.find("\"ev\":\"exit\",\"code\":3"), std::string::npos);
    const std::string cells = readFile(file("s.bin"));
    // 80 columns by 25 rows, two bytes a cell for character and attribute: 80 * 25 * 2 = 4000.
    ASSERT_EQ(cells.size(), 4000u);
    const std::string png = readFile(file("s.png"));
    // The first byte of a PNG signature is not text, so the letters start at index 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(BothMovies, CommandLine, testing::Values("brassmoor", "quillhaven"));

}  // namespace
