// The terminal front-end as a user meets it: a driver program under a pseudo-terminal,
// its output read by libvterm; every way out gives the terminal back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include "tests/terminal/pty_session.h"
#include "tests/terminal/test_pattern.h"

namespace {

using namespace std::chrono_literals;

// Each entry of `environment` replaces a base entry of the same name: "COLORTERM=" removes
// "COLORTERM=truecolor" and leaves the variable empty.
PtySession::Options terminalOptions(std::vector<std::string> environment = {},
                                    int rows = 25,
                                    int columns = 80) {
    PtySession::Options options;
    options.rows = rows;
    options.columns = columns;
    options.environment = {"TERM=xterm-256color", "COLORTERM=truecolor"};
    for (std::string& variable : environment) {
        // The name keeps its '=', so that "TERM=" does not match "TERMINAL_DRIVER_COLOURS=256". An
        // entry must have an '=': without one, find() gives npos, adding 1 wraps to 0, and the
        // empty name would match every entry.
        const std::string name = variable.substr(0, variable.find('=') + 1);
        std::erase_if(options.environment, [&](const std::string& v) { return v.starts_with(name); });
        options.environment.push_back(std::move(variable));
    }
    return options;
}

// The first element goes to execve, which does not search PATH, so TERMINAL_DRIVER has to be a
// path to the program.
std::vector<std::string> driver(const std::string& scene = "show") { return {TERMINAL_DRIVER, scene}; }

// The pattern is up once its last cell is, at the page's place.
bool patternShown(const PtySession& session, int top = 0, int left = 0) {
    // The page is 25 by 80, so its last cell is 24 rows and 79 columns from its corner; centred at
    // (2, 10) it is cell (26, 89).
    return session.screen().cell(top + 24, left + 79).glyph == U'╧';
}

void expectPattern(const PtySession& session, const VideoAdapter& video, int top = 0, int left = 0) {
    // Differences are counted and checked once, since a wrongly placed page could otherwise give
    // nearly 2000 separate failures.
    int wrong = 0;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            if (row == blinkRow && column == blinkColumn) continue;  // its phase depends on the time
            const ExpectedCell want = expectedCell(video, row, column, true);
            const VTermModel::Cell got = session.screen().cell(top + row, left + column);
            // A blank shows no foreground, so the terminal may hold any foreground colour there.
            if (got.glyph != want.glyph || got.bg != want.bg || (want.glyph != U' ' && got.fg != want.fg))
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "cells that differ from the adapter's";
}

// Gives a wait status as text that the tests compare, such as "exit 2" or "signal Terminated"; the
// signal's words are those of strsignal.
std::string describe(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
}

TEST(TerminalFrontend, DrawsTheAdaptersPage) {
    PtySession session(driver(), terminalOptions());
    ASSERT_TRUE(session.waitFor([&] { return patternShown(session); }));
    VideoAdapter video;
    drawTestPattern(video);
    expectPattern(session, video);
    EXPECT_TRUE(session.screen().altScreen());
    EXPECT_EQ(session.screen().scrolledLines(), 0);
    // The adapter's cursor, shown at its cell.
    EXPECT_TRUE(session.screen().cursorVisible());
    EXPECT_EQ(session.screen().cursorRow(), 12);
    EXPECT_EQ(session.screen().cursorColumn(), 40);

    // A faded palette.
    session.send("f");
    // The test's own adapter goes through the same fade as the driver's, so its colours are the
    // ones to expect on the screen.
    fadeToHalf(video);
    const Rgb fadedBlue = video.colour(1);
    // The fade leaves the glyphs as they were, so patternShown would hold at once; the last cell's
    // new foreground tells that the faded frame has arrived.
    ASSERT_TRUE(session.waitFor([&] {
        const VTermModel::Cell c = session.screen().cell(24, 79);
        return c.fg == fadedBlue;
    }));
    expectPattern(session, video);

    // Both blink phases of the bit-7 cell show in time, its background in 8 colours.
    const Rgb fadedRed = video.colour(4);
    // Blank, then B, then blank again: whichever phase is showing at the start, the cell must
    // change both ways to pass.
    for (const char32_t glyph : {U' ', U'B', U' '}) {
        EXPECT_TRUE(session.waitFor([&] {
            return session.screen().cell(blinkRow, blinkColumn).glyph == glyph;
        })) << "blink phase "
            << static_cast<int>(glyph);
        // The background must stay the same in both phases; only the glyph comes and goes.
        EXPECT_EQ(session.screen().cell(blinkRow, blinkColumn).bg, fadedRed);
    }
    session.send("q");
    const auto status = session.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe(*status), "exit 0");
}

TEST(TerminalFrontend, CentresThePageInALargerTerminal) {
    // The spare room is halved: (30 - 25) / 2 gives row 2 and (100 - 80) / 2 gives column 10. The
    // page therefore covers rows 2 to 26 and columns 10 to 89, and the cursor at (12, 40) moves to
    // (14, 50).
    PtySession session(driver(), terminalOptions({}, 30, 100));
    ASSERT_TRUE(session.waitFor([&] { return patternShown(session, 2, 10); }));
    VideoAdapter video;
    drawTestPattern(video);
    expectPattern(session, video, 2, 10);
    // One or more cells on each side of the page: two above it, one below, one to the left and one
    // to the right.
    for (const auto& [row, column] : {std::pair{0, 0}, {1, 99}, {29, 50}, {15, 5}, {15, 95}}) {
        EXPECT_EQ(session.screen().cell(row, column).bg, (Rgb{0, 0, 0})) << row << "," << column;
        EXPECT_EQ(session.screen().cell(row, column).glyph, U' ');
    }
    EXPECT_EQ(session.screen().cursorRow(), 14);
    EXPECT_EQ(session.screen().cursorColumn(), 50);
}

TEST(TerminalFrontend, ChoosesTheColourDepthTheTerminalHas) {
    struct Case {
        std::vector<std::string> environment;
        bool indexed;
        // In 256 colours, 19 is the cube entry 16 + 3, whose blue of 175 is the closest to the
        // adapter's 170. In 16 colours it is 4, because ANSI order has blue at 4 where the PC has
        // it at 1.
        int blueIndex;  // PC blue as the palette colour chosen for it
    };
    const Case cases[] = {
        {{"TERM=xterm-256color", "COLORTERM="}, false, 0},  // libvterm answers the 24-bit query
        {{"TERMINAL_DRIVER_COLOURS=256"}, true, 19},
        {{"TERMINAL_DRIVER_COLOURS=16"}, true, 4},
    };
    for (const Case& c : cases) {
        // The environment of a case replaces only the names it gives, so the two limited cases
        // still run with COLORTERM=truecolor and show that the driver's own variable wins.
        PtySession session(driver(), terminalOptions(c.environment));
        ASSERT_TRUE(session.waitFor([&] { return patternShown(session); }));
        const VTermModel::Cell blueOnRed = session.screen().cell(24, 79);  // attribute 41h
        EXPECT_EQ(blueOnRed.fgIndexed, c.indexed);
        if (c.indexed) {
            EXPECT_EQ(blueOnRed.fgIndex, c.blueIndex);
        } else {
            EXPECT_EQ(blueOnRed.fg, (Rgb{0, 0, 170}));
        }
        session.send("q");
        EXPECT_TRUE(session.waitForExit());
    }
}

TEST(TerminalFrontend, UsesSynchronizedOutputOnlyWhereTheTerminalHasIt) {
    for (const bool supported : {false, true}) {
        PtySession::Options options = terminalOptions();
        if (supported) {
            // Without this, libvterm's own answer goes through, saying that it does not know the
            // mode.
            options.rewriteReplies = claimSynchronizedOutput;
        }
        PtySession session(driver(), options);
        ASSERT_TRUE(session.waitFor([&] { return patternShown(session); }));
        // Tested in both directions: the opening sequence must be there when the mode is claimed
        // and must not appear at all when it is not.
        EXPECT_EQ(session.output().find("\x1b[?2026h") != std::string::npos, supported);
        session.send("q");
        EXPECT_TRUE(session.waitForExit());
        if (supported) {
            EXPECT_GT(session.output().rfind("\x1b[?2026l"), session.output().rfind("\x1b[?2026h"))
                << "the last update is closed";
        }
        EXPECT_EQ(session.terminalModes(), PtySession::freshTerminalModes());
    }
}

// A file the driver logs the codes it reads to, one a line.
class KeyLog {
public:
    KeyLog() {
        // mkstemp writes the chosen name into path_ itself, so the array must be writable; the
        // name and its final zero take 26 of the 32 bytes. The file is made here, empty, so
        // codes() can read it before the driver logs anything.
        const int fd = mkstemp(path_);
        close(fd);
    }
    ~KeyLog() { std::remove(path_); }
    std::string variable() const { return std::string("TERMINAL_DRIVER_KEYLOG=") + path_; }
    std::string codes() const {
        // Opened afresh on each call, so a test can poll the log while the driver is still writing
        // it.
        std::ifstream log(path_);
        std::stringstream text;
        text << log.rdbuf();
        return text.str();
    }

private:
    char path_[32] = "/tmp/terminal_keys_XXXXXX";
};

TEST(TerminalFrontend, ReadsKeysAndNeverTheTerminalsReplies) {
    // Declared before the session so that it is destroyed after it: the driver has ended by the
    // time the file is removed.
    KeyLog log;
    PtySession session(driver(), terminalOptions({log.variable()}));
    ASSERT_TRUE(session.waitFor([&] { return patternShown(session); }));
    session.send("\x1b[A");
    session.send("\x1b[1;5D");
    session.send("\x1bn");
    session.send("\x1b[200~pasted\x1b[201~");
    session.send("\xc3\xa9");
    session.send("q");
    ASSERT_TRUE(session.waitForExit());
    // Extended keys log a 0 and then a scan code: Up is 0 72, Ctrl+Left 0 115, Alt+n 0 49. The
    // bracketed paste logs nothing, é comes as its code page 437 value 130, and q as 113. The
    // terminal's answers arrive on the same input, so one taken for a key would add lines here.
    EXPECT_EQ(log.codes(), "0\n72\n0\n115\n0\n49\n130\n113\n");
    // No key was echoed onto the screen's text.
    EXPECT_EQ(session.output().find("pasted"), std::string::npos);
}

TEST(TerminalFrontend, ReadsKeysFromTheTerminalWhenStdinIsRedirected) {
    PtySession::Options options = terminalOptions();
    // With nothing to read on stdin, the q sent below can only reach the driver if it reads the
    // terminal itself.
    options.stdinFromNull = true;
    PtySession session(driver(), options);
    ASSERT_TRUE(session.waitFor([&] { return patternShown(session); }));
    session.send("q");
    const auto status = session.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe(*status), "exit 0");
    EXPECT_TRUE(session.output().ends_with("The end, as promised.\r\n"));
    EXPECT_EQ(session.modes(), session.modesAtStart());
}

// Every way out: the pty's modes as they were, the restoring sequences last (before the
// closing line of a normal end), and the exit status telling how it ended.
TEST(TerminalFrontend, GivesTheTerminalBackOnEveryWayOut) {
    struct Way {
        std::string what;
        std::function<void(PtySession&)> trigger;
        std::vector<std::string> environment;
        std::string status;
        std::string after;  // what follows the restoring sequences
    };
    // Both helpers return functions that hold their own copies of the bytes or the signal number,
    // since they are called long after the helper has returned.
    const auto key = [](const std::string& bytes) { return [bytes](PtySession& s) { s.send(bytes); }; };
    const auto signal = [](int sig) { return [sig](PtySession& s) { s.signal(sig); }; };
    // Where a signal ends the program, or a key stands for one, the wait status must name that
    // signal rather than an exit code, so that a shell sees the same as without any cleaning up.
    // The exception counts as an abort because an uncaught one ends in std::terminate.
    std::vector<Way> ways = {
        {"the movie's end", key("q"), {}, "exit 0", "The end, as promised.\r\n"},
        {"Esc", key("\x1b"), {}, "exit 0", ""},
        {"Ctrl+C", key("\x03"), {}, "signal Interrupt", ""},
        {"Ctrl+\\", key("\x1c"), {}, "signal Quit", ""},
        {"SIGTERM", signal(SIGTERM), {}, "signal Terminated", ""},
        {"SIGHUP", signal(SIGHUP), {}, "signal Hangup", ""},
        {"SIGQUIT", signal(SIGQUIT), {}, "signal Quit", ""},
        {"SIGINT", signal(SIGINT), {}, "signal Interrupt", ""},
        {"a crash", key("c"), {"TERMINAL_DRIVER_CRASH=segv"}, "signal Segmentation fault", ""},
        {"an abort", key("c"), {"TERMINAL_DRIVER_CRASH=abort"}, "signal Aborted", ""},
        {"an exception", key("c"), {"TERMINAL_DRIVER_CRASH=throw"}, "signal Aborted", ""},
        {"exit() from elsewhere", key("c"), {"TERMINAL_DRIVER_CRASH=exit"}, "exit 4", ""},
    };
    // Every other signal whose default action ends the process ends it the same way.
    for (const int sig :
         {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGSYS, SIGTRAP, SIGRTMIN + 2})
        ways.push_back({strsignal(sig), signal(sig), {}, std::string("signal ") + strsignal(sig), ""});
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        PtySession::Options options = terminalOptions(way.environment);
        options.palette = terminalTheme;  // the terminal's palette is set, and must come back
        PtySession session(driver(), options);
        ASSERT_TRUE(session.waitFor([&] { return patternShown(session); }));
        // If the modes were the same while the driver runs, the comparison after its end would
        // prove nothing; the palette check below serves the same purpose for the colours.
        EXPECT_NE(session.modes(), session.modesAtStart()) << "raw mode while running";
        EXPECT_EQ(session.screen().palette(), adapterColoursInAnsiOrder(VideoAdapter()));
        way.trigger(session);
        const auto status = session.waitForExit();
        // A failed ASSERT returns from the whole test, and the session's destructor then kills the
        // program that is still running.
        ASSERT_TRUE(status) << "still running";
        EXPECT_EQ(describe(*status), way.status);
        // The session holds its own descriptor of the slave, so the modes can still be read with
        // the program gone.
        EXPECT_EQ(session.modes(), session.modesAtStart());
        EXPECT_TRUE(session.output().ends_with(way.after))
            << "ends with: " << testing::PrintToString(session.output().substr(session.output().size() - 60));
        EXPECT_EQ(session.terminalModes(), PtySession::freshTerminalModes());
        EXPECT_EQ(session.screen().palette(), terminalTheme);
    }
}

TEST(TerminalFrontend, ASecondCtrlCEndsAStuckProgram) {
    KeyLog log;
    PtySession session(driver(), terminalOptions({"TERMINAL_DRIVER_CRASH=hang", log.variable()}));
    ASSERT_TRUE(session.waitFor([&] { return patternShown(session); }));
    session.send("c");
    // 99 is the code of c. Waiting for it in the log makes sure that the driver has read the key
    // before the first Ctrl+C comes.
    ASSERT_TRUE(session.waitFor([&] { return log.codes() == "99\n"; }));
    session.send("\x03");
    // An empty result means that time ran out with the program still alive, which is what is
    // wanted here; the same session is then waited for again.
    EXPECT_FALSE(session.waitForExit(200ms)) << "one Ctrl+C waits for the program to answer it";
    session.send("\x03");
    const auto status = session.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe(*status), "signal Interrupt");
    EXPECT_EQ(session.modes(), session.modesAtStart());
    EXPECT_EQ(session.terminalModes(), PtySession::freshTerminalModes());
}

// A file-size limit is a write error for the outputs, never the end of the program.
TEST(TerminalFrontend, IgnoresTheFileSizeSignal) {
    PtySession session(driver(), terminalOptions());
    ASSERT_TRUE(session.waitFor([&] { return patternShown(session); }));
    // The default action of SIGXFSZ ends a process, so living on for 200 ms shows that the driver
    // does not leave it at that; the q afterwards shows that it still answers keys.
    session.signal(SIGXFSZ);
    EXPECT_FALSE(session.waitForExit(200ms));
    session.send("q");
    const auto status = session.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe(*status), "exit 0");
}

TEST(TerminalFrontend, LeavesIgnoredSignalsIgnored) {
    PtySession::Options options = terminalOptions();
    // Ignored before exec, as nohup does. Had the driver put a handler of its own in place, the
    // status would name the hang-up instead of "exit 0".
    options.ignoredSignals = {SIGHUP};
    PtySession session(driver(), options);
    ASSERT_TRUE(session.waitFor([&] { return patternShown(session); }));
    session.signal(SIGHUP);
    session.send("q");
    const auto status = session.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe(*status), "exit 0");
}

TEST(TerminalFrontend, WritesNothingWhileThePictureIsStill) {
    PtySession session(driver("still"), terminalOptions());
    ASSERT_TRUE(session.waitFor([&] { return patternShown(session); }));
    // A condition that never holds makes waitFor read output for the whole time given, and its
    // false result is expected.
    session.waitFor([] { return false; }, 50ms);  // the first frame's last bytes
    const std::size_t shown = session.output().size();
    session.waitFor([] { return false; }, 500ms);
    // Half a second without a single new byte: a frame equal to the last one must not even send
    // cursor moves or mode changes.
    EXPECT_EQ(session.output().size(), shown);
    session.signal(SIGTERM);
    EXPECT_TRUE(session.waitForExit());
}

// A terminal that stops reading for most of a fade, or that takes 32 KB a second: the
// fade ends on time all the same, frames the terminal could not take are dropped, and
// once it has caught up it shows the newest.
TEST(TerminalFrontend, DropsFramesForASlowTerminalRatherThanWaitingForIt) {
    enum class Link { fast, stalled, slow };
    // Indexed by Link, so 0 is the fast terminal, which the other two are measured against.
    std::size_t bytes[3] = {};
    for (const Link link : {Link::fast, Link::stalled, Link::slow}) {
        SCOPED_TRACE(static_cast<int>(link));
        PtySession session(driver("fade"), terminalOptions());
        ASSERT_TRUE(session.waitFor([&] { return patternShown(session); }));
        // For 1.5 seconds nothing is read at all, so the pty's buffer fills and the driver finds
        // that it cannot write.
        if (link == Link::stalled) session.stall(1500ms);
        if (link == Link::slow) session.limitReading(32 * 1024);
        // The fade is over when the driver shows its cursor for the keys.
        ASSERT_TRUE(session.waitFor([&] { return session.screen().cursorVisible(); }));
        // The limit is lifted and reading goes on for 100 ms, so that whatever is still waiting in
        // the pty reaches the screen before it is compared.
        session.limitReading(0);
        session.waitFor([] { return false; }, 100ms);
        VideoAdapter video;
        drawTestPattern(video);
        // The adapter here is not faded, so the last picture must be the pattern in its full
        // colours, on a slow link too.
        expectPattern(session, video);
        bytes[static_cast<int>(link)] = session.output().size();
        session.send("q");
        EXPECT_TRUE(session.waitForExit());
    }
    // At least a quarter of the bytes must be saved: if the fast terminal took 400000, each of the
    // others must take fewer than 300000.
    EXPECT_LT(bytes[1], bytes[0] * 3 / 4) << "a stalled terminal is sent fewer frames";
    EXPECT_LT(bytes[2], bytes[0] * 3 / 4) << "a slow terminal is sent fewer frames";
}

TEST(TerminalFrontend, EndsWhenTheTerminalHangsUp) {
    PtySession session(driver(), terminalOptions());
    ASSERT_TRUE(session.waitFor([&] { return patternShown(session); }));
    session.closeMaster();
    const auto status = session.waitForExit(2s);
    ASSERT_TRUE(status) << "still running after the hang-up";
    EXPECT_EQ(describe(*status), "signal Hangup");
}

TEST(TerminalFrontend, RefusesAStdoutThatIsNotATerminal) {
    PtySession::Options options = terminalOptions();
    options.stdoutToFile = true;
    PtySession session(driver(), options);
    // The driver is expected to end by itself, so there is no page to wait for and no key to send.
    const auto status = session.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe(*status), "exit 2");
    // The refusal must come before the first escape sequence, whether in the redirected file or on
    // the terminal; the explanation goes to stderr, which the session keeps in a file of its own.
    EXPECT_EQ(session.stdoutFile().find('\x1b'), std::string::npos);
    EXPECT_EQ(session.output().find('\x1b'), std::string::npos);
    EXPECT_NE(session.stderrText().find("needs a terminal"), std::string::npos) << session.stderrText();
    EXPECT_EQ(session.modes(), session.modesAtStart());
}

TEST(TerminalFrontend, RefusesATerminalWithoutEscapeSequences) {
    // Takes the place of the usual TERM entry; COLORTERM=truecolor stays and must not change the
    // outcome.
    PtySession::Options options = terminalOptions({"TERM=dumb"});
    PtySession session(driver(), options);
    const auto status = session.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe(*status), "exit 2");
    EXPECT_EQ(session.output().find('\x1b'), std::string::npos);
    EXPECT_EQ(session.modes(), session.modesAtStart());
}

TEST(TerminalFrontend, StopsOnCtrlZAndTakesTheTerminalAgainOnContinue) {
    PtySession::Options options = terminalOptions();
    options.palette = terminalTheme;
    PtySession session(driver(), options);
    ASSERT_TRUE(session.waitFor([&] { return patternShown(session); }));
    // Kept to compare with after SIGCONT: the driver must set exactly the same raw modes again.
    const std::string rawModes = session.modes();
    session.send("\x1a");
    ASSERT_TRUE(session.waitForStop());
    // Checked while the program is stopped, since this is the state in which the user's shell
    // would get the terminal.
    EXPECT_EQ(session.modes(), session.modesAtStart());
    EXPECT_EQ(session.terminalModes(), PtySession::freshTerminalModes());
    EXPECT_EQ(session.screen().palette(), terminalTheme) << "the shell sees the terminal's own colours";

    const std::size_t before = session.output().size();
    session.signal(SIGCONT);
    // The stop has left the alternate screen, so altScreen() holds again only when the driver has
    // taken the terminal back.
    ASSERT_TRUE(session.waitFor([&] { return session.screen().altScreen() && patternShown(session); }));
    // The page has 2000 cells, so 4000 bytes is two for each; a driver that sent only what had
    // changed since the stop would stay below that.
    EXPECT_GT(session.output().size(), before + 4000) << "the whole page drawn again";
    EXPECT_EQ(session.screen().palette(), adapterColoursInAnsiOrder(VideoAdapter())) << "and its colours";
    EXPECT_EQ(session.modes(), rawModes);
    session.send("q");
    const auto status = session.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe(*status), "exit 0");
    EXPECT_EQ(session.modes(), session.modesAtStart());
}

TEST(TerminalFrontend, AsksForRoomWhenTheTerminalIsTooSmall) {
    PtySession session(driver(), terminalOptions({}, 20, 60));
    // Waits for row 0 to begin with the text; the rest of the row is left free. The notice names
    // columns first, while the session's sizes give rows first.
    const auto noticeShown = [&](const char* text) {
        return session.waitFor([&] { return session.screen().rowText(0).starts_with(text); });
    };
    EXPECT_TRUE(noticeShown("needs 80x25, this terminal is 60x20"));
    session.resize(30, 100);
    ASSERT_TRUE(session.waitFor([&] { return patternShown(session, 2, 10); }));
    VideoAdapter video;
    drawTestPattern(video);
    expectPattern(session, video, 2, 10);
    // Only one row short and wide enough, yet the notice must replace the page.
    session.resize(24, 80);
    EXPECT_TRUE(noticeShown("needs 80x25, this terminal is 80x24"));
    session.resize(25, 80);
    ASSERT_TRUE(session.waitFor([&] { return patternShown(session); }));
    expectPattern(session, video);
    session.send("q");
    EXPECT_TRUE(session.waitForExit());
}

TEST(TerminalFrontend, AsksASmallTerminalToGrowAndPutsItBackAtExit) {
    PtySession session(driver(), terminalOptions({}, 24, 80));
    // This sequence asks the terminal to make its text area 25 rows by 80 columns. The model only
    // receives it; the resize below plays the part of a terminal that agrees.
    ASSERT_TRUE(session.waitFor([&] { return session.output().find("\x1b[8;25;80t") != std::string::npos; }));
    session.resize(25, 80);  // this terminal does as it is asked
    ASSERT_TRUE(session.waitFor([&] { return patternShown(session); }));
    session.send("q");
    const auto status = session.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe(*status), "exit 0");
    // The last request must name the 24 rows the terminal had at the start, not the 25 it was
    // given.
    const std::size_t putBack = session.output().rfind("\x1b[8;24;80t");
    ASSERT_NE(putBack, std::string::npos);
    EXPECT_GT(putBack, session.output().rfind("\x1b[?1049l")) << "after the normal screen is back";
}

TEST(TerminalFrontend, SaysWhatToDoWhenTheTerminalStaysTooSmallAndQuitsOnQOrEsc) {
    for (const std::string key : {"q", "\x1b"}) {
        SCOPED_TRACE(testing::PrintToString(key));
        PtySession session(driver(), terminalOptions({}, 24, 80));
        // Here the session never resizes, so the driver's request goes unanswered and the advice
        // must appear under the notice of row 0.
        ASSERT_TRUE(session.waitFor([&] {
            return session.screen().rowText(1).starts_with("make it 25 rows, or run with --window") &&
                   session.screen().rowText(2).starts_with("q or Esc quits");
        }));
        // If x were taken for an answer, the driver would be gone before the real key; the test
        // goes on to expect a normal end with everything restored.
        session.send("x");  // any other key answers nothing
        session.send(key);
        const auto status = session.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_EQ(describe(*status), "exit 0");
        EXPECT_EQ(session.modes(), session.modesAtStart());
        EXPECT_EQ(session.terminalModes(), PtySession::freshTerminalModes());
        EXPECT_EQ(session.output().find("\x1b[8;24;80t"), std::string::npos) << "it never grew";
    }
}

// Without a UTF-8 locale every byte sent is ASCII: box lines as the terminal's line
// drawing (double ones as single), other glyphs as the nearest ASCII.
TEST(TerminalFrontend, DrawsInLineDrawingAndAsciiWithoutAUtf8Locale) {
    // LC_ALL overrides the LANG=C.UTF-8 that the session puts in its base environment.
    PtySession session(driver(), terminalOptions({"LC_ALL=C"}));
    ASSERT_TRUE(session.waitFor([&] { return session.screen().cell(24, 79).glyph == U'┴'; }));  // ╧
    // `glyph` is what the screen must show, and the comment beside each row is what the adapter
    // has there. libvterm turns line drawing characters back into box glyphs, so they are compared
    // as such although only ASCII was sent.
    const struct {
        int row, column;
        char32_t glyph;
    } cells[] = {
        {2, 36, U'─'},  // ─
        {2, 45, U'─'},  // ═
        {2, 52, U'└'},  // ╘
        {2, 37, U'┼'},  // ┼
        {2, 26, U'│'},  // ║
        {1, 50, U'e'},  // é
        {2, 59, U'#'},  // █
        {0, 65, U'A'},
        {0, 24, U'^'},  // ↑
    };
    for (const auto& c : cells) {
        EXPECT_EQ(session.screen().cell(c.row, c.column).glyph, c.glyph) << c.row << "," << c.column;
    }
    EXPECT_TRUE(std::none_of(session.output().begin(), session.output().end(), [](char c) {
        // The cast matters where char is signed: a byte of E2h would be negative there and never
        // reach 80h.
        return static_cast<unsigned char>(c) >= 0x80;
    }));
    session.send("q");
    ASSERT_TRUE(session.waitForExit());
    EXPECT_EQ(session.terminalModes(), PtySession::freshTerminalModes());
}

// A terminal whose terminfo entry has no colours and no alternate screen gets neither.
TEST(TerminalFrontend, GivesAVt100NoColourAndNoAlternateScreen) {
    PtySession session(driver(), terminalOptions({"TERM=vt100", "COLORTERM="}));
    ASSERT_TRUE(session.waitFor([&] { return patternShown(session); }));
    EXPECT_FALSE(session.screen().altScreen());
    EXPECT_EQ(session.output().find("\x1b[?1049h"), std::string::npos);
    EXPECT_EQ(session.output().find("\x1b]4;"), std::string::npos) << "no palette asked for";
    int coloured = 0;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            const VTermModel::Cell cell = session.screen().cell(row, column);
            // A cell counts as coloured as soon as either its foreground or its background is not
            // the terminal's default.
            if (!cell.fgDefault || !cell.bgDefault) ++coloured;
        }
    }
    EXPECT_EQ(coloured, 0);
    EXPECT_NE(session.output().find("\x1b[?1h\x1b="), std::string::npos)
        << "the keypad mode of its key strings";
    session.send("q");
    const auto status = session.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe(*status), "exit 0");
    EXPECT_EQ(session.terminalModes(), PtySession::freshTerminalModes());
}

// The Linux console takes its palette in its own form, and OSC R puts its own back.
TEST(TerminalFrontend, SetsTheLinuxConsolesPaletteAndResetsItAtExit) {
    PtySession session(driver(), terminalOptions({"TERM=linux", "COLORTERM="}));
    // Entry f is the last of the sixteen, so once it is seen the others have been sent.
    ASSERT_TRUE(session.waitFor([&] { return session.output().find("\x1b]Pf") != std::string::npos; }));
    // The form is P, one hexadecimal digit for the entry and six for red, green and blue. Black
    // goes to entry 0, and PC colour 1, the blue 0000aa, follows it in entry 4, where ANSI order
    // has blue.
    EXPECT_NE(session.output().find("\x1b]P0000000\x1b]P40000aa"), std::string::npos);
    EXPECT_EQ(session.output().find("\x1b]4;"), std::string::npos) << "neither asked nor set the xterm way";
    session.send("q");
    ASSERT_TRUE(session.waitForExit());
    const std::size_t reset = session.output().rfind("\x1b]R");
    ASSERT_NE(reset, std::string::npos);
    // The reset has to come after the last palette entry, or that entry would outlive the program.
    EXPECT_GT(reset, session.output().rfind("\x1b]P"));
}

}  // namespace
