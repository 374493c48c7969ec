// A movie program in a terminal: the start-up dialogue answered by keys, then Esc or
// Ctrl+C, and the terminal as it was afterwards. Runs once the program is built.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "tests/terminal/pty_session.h"

namespace {

#ifdef MOVIE_PROGRAM
using namespace std::chrono_literals;

bool screenShows(const PtySession& session, std::string_view text) {
    for (int row = 0; row < session.screen().rows(); ++row) {
        if (session.screen().rowText(row).find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(MoviePrograms, PlayInTheTerminalAndGiveItBack) {
    struct Way {
        const char* what;
        std::string key;
        bool (*statusIsRight)(int);
    };
    const Way ways[] = {
        {"Esc", "\x1b", [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }},
        {"Ctrl+C", "\x03", [](int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGINT; }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        PtySession::Options options;
        options.rows = 30;
        options.columns = 100;
        options.environment = {"TERM=xterm-256color", "COLORTERM=truecolor"};
        PtySession session({MOVIE_PROGRAM}, options);
        ASSERT_TRUE(session.waitFor([&] { return screenShows(session, "[y/N]"); }, 20s));
        EXPECT_TRUE(session.screen().altScreen());
        session.send("y");  // no effects: the movie starts without a font question
        ASSERT_TRUE(session.waitFor([&] { return screenShows(session, "[1/2/3]"); }, 20s));
        session.send("1");
        ASSERT_TRUE(session.waitFor([&] { return screenShows(session, "[1/2/3]: Typewriter"); }, 20s));
        session.send(way.key);
        const auto status = session.waitForExit(60s);
        ASSERT_TRUE(status) << "still playing";
        EXPECT_TRUE(way.statusIsRight(*status)) << *status;
        EXPECT_EQ(session.modes(), session.modesAtStart());
        EXPECT_FALSE(session.screen().altScreen());
        EXPECT_NE(session.output().rfind("\x1b[?1049l"), std::string::npos);
    }
}
#else
TEST(MoviePrograms, PlayInTheTerminalAndGiveItBack) { GTEST_SKIP() << "the movie programs are not built"; }
#endif

}  // namespace
