// Both programs in a terminal while a seeded random viewer types anything at any pace:
// keys of every terminal family, broken and over-long sequences, pastes, mouse reports,
// stray replies, UTF-8 whole and broken, floods. Then Ctrl+C. The program ends by that
// (or earlier by an Esc it was typed) and gives the terminal back as it found it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <random>
#include <thread>

#include "tests/support/run_program.h"
#include "tests/terminal/pty_session.h"

namespace {

using namespace std::chrono_literals;

// Pieces a terminal may send; Ctrl+C, Ctrl+\ and Ctrl+Z are left out, as they end or
// stop the program.
const std::vector<std::string> pieces = {
    "a",
    "Z",
    "7",
    " ",
    "\r",
    "\t",
    "\x7f",
    "\x08",
    "\x01",
    "\x1b",
    "\x1b\x1b",
    "\x1b[A",
    "\x1b[1;5D",
    "\x1bOP",
    "\x1b[15;2~",
    "\x1b[[E",
    "\x1b\x1b[11~",
    "\x1bn",
    "\x1b[",
    "\x1b[12",
    "\x1b[99999999999999999999~",
    "\x1b[200~pasted \x1b[A text\x1b[201~",
    "\x1b[200~never ends",
    "\x1b[<0;10;10M",
    "\x1b[I",
    "\x1b[12;40R",
    "\x1b]11;rgb:0000/0000/0000\x07",
    "\x1bP1$r0m\x1b\\",
    "\x1b[?62;22c",
    "\xc3\xa9",
    "\xe2\x96\x91",
    "\xc3",
    "\x80",
    "\xf0\x9f\x98\x80",
    "\xff",
    std::string(40, 'x'),
    std::string(200, '1'),
    "\x1b[" + std::string(100, '7') + "A",
};

void typeAtRandom(const std::string& program, unsigned seed) {
    SCOPED_TRACE(program + ", seed " + std::to_string(seed));
    std::mt19937 random(seed);
    PtySession::Options options;
    options.environment = {"TERM=xterm-256color", "COLORTERM=truecolor"};
    PtySession session({buildPath(program)}, options);
    std::optional<int> status;
    for (int i = 0; i < 60 && !status; ++i) {
        std::string burst;
        for (int n = std::uniform_int_distribution<int>(1, 4)(random); n > 0; --n) {
            burst += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        }
        session.send(burst);
        status =
            session.waitForExit(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 60)(random)));
    }
    if (!status) {
        session.send("\x03");
        status = session.waitForExit(20s);
    }
    ASSERT_TRUE(status) << "still playing after Ctrl+C";
    const bool byEsc = WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
    const bool byCtrlC = WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT;
    EXPECT_TRUE(byEsc || byCtrlC) << "wait status " << *status << "\n" << session.stderrText();
    EXPECT_EQ(session.modes(), session.modesAtStart());
    EXPECT_FALSE(session.screen().altScreen());
    EXPECT_NE(session.output().rfind("\x1b[?1049l"), std::string::npos);
}

class TerminalSoak : public testing::TestWithParam<std::string> {};

TEST_P(TerminalSoak, AnyTypingEndsCleanlyAndGivesTheTerminalBack) {
    for (unsigned seed = 1; seed <= 3; ++seed) typeAtRandom(GetParam(), seed);
}

INSTANTIATE_TEST_SUITE_P(BothMovies, TerminalSoak, testing::Values("brassmoor", "quillhaven"));

}  // namespace
