// A movie program in a terminal: the start-up dialogue answered by keys, then Esc or
// Ctrl+C, and the terminal as it was afterwards. Runs for the programs that are built.
#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>

#include "tests/terminal/pty_session.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> moviePrograms() {
    std::vector<std::string> programs;
#ifdef BRASSMOOR_PROGRAM
    programs.push_back(BRASSMOOR_PROGRAM);
#endif
#ifdef QUILLHAVEN_PROGRAM
    programs.push_back(QUILLHAVEN_PROGRAM);
#endif
    return programs;
}

bool screenShows(const PtySession& session, std::string_view text) {
    for (int row = 0; row < session.screen().rows(); ++row) {
        if (session.screen().rowText(row).find(text) != std::string::npos) return true;
    }
    return false;
}

struct WayOut {
    const char* what;
    std::string key;
    bool (*statusIsRight)(int);
};

void playAndLeave(const std::string& program, const WayOut& way) {
    SCOPED_TRACE(program + ", " + way.what);
    PtySession::Options options;
    options.rows = 30;
    options.columns = 100;
    options.environment = {"TERM=xterm-256color", "COLORTERM=truecolor"};
    PtySession session({program}, options);
    ASSERT_TRUE(session.waitFor([&] { return screenShows(session, "[y/N]"); }, 20s));
    EXPECT_TRUE(session.screen().altScreen());
    // No effects, so no font question; the style typed at once cuts the samples short.
    session.send("y1");
    ASSERT_TRUE(session.waitFor([&] { return screenShows(session, "[1/2/3]: Typewriter"); }, 20s));
    session.send(way.key);
    const auto status = session.waitForExit(60s);
    ASSERT_TRUE(status) << "still playing";
    EXPECT_TRUE(way.statusIsRight(*status)) << *status;
    EXPECT_EQ(session.modes(), session.modesAtStart());
    EXPECT_FALSE(session.screen().altScreen());
    EXPECT_NE(session.output().rfind("\x1b[?1049l"), std::string::npos);
}

TEST(MoviePrograms, PlayInTheTerminalAndGiveItBack) {
    if (moviePrograms().empty()) GTEST_SKIP() << "no movie program is built";
    const WayOut ways[] = {
        {"Esc", "\x1b", [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }},
        {"Ctrl+C", "\x03", [](int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGINT; }},
    };
    for (const std::string& program : moviePrograms()) {
        for (const WayOut& way : ways) playAndLeave(program, way);
    }
}

}  // namespace
