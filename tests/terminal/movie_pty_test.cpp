// A movie program in a terminal: the start-up dialogue answered by keys, then Esc or
// Ctrl+C, and the terminal as it was afterwards. Runs for the programs that are built.
#include <gtest/gtest.h>

#include <csignal>
#include <regex>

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

// The frames a terminal with synchronized output was sent, each as it came.
std::vector<std::string> framesOf(const std::string& output) {
    std::vector<std::string> frames;
    for (std::size_t at = 0; (at = output.find("\x1b[?2026h", at)) != std::string::npos;) {
        const std::size_t end = output.find("\x1b[?2026l", at);
        if (end == std::string::npos) break;
        frames.push_back(output.substr(at + 8, end - at - 8));
        at = end;
    }
    return frames;
}

// The colour table of the fade-in's step `step` of 50, from black to the mode's colours
// (the movie's fade rounds each level, halves upward), as the terminal's palette holds it.
std::array<Rgb, 16> fadeStep(int step) {
    VideoAdapter video;
    for (std::uint8_t& component : video.dac)
        component = static_cast<std::uint8_t>((2 * component * step + 50) / 100);
    return adapterColoursInAnsiOrder(video);
}

// Movie one's first text page fades in at 16 colours through the terminal's palette: each
// beat of the fade is nothing but the palette entries that changed, the colours of that
// step, and the terminal gets its own colours back at the end.
TEST(MoviePrograms, FadeInThroughTheTerminalsPaletteAtSixteenColours) {
#ifndef BRASSMOOR_PROGRAM
    GTEST_SKIP() << "brassmoor is not built";
#else
    PtySession::Options options;
    options.environment = {"TERM=xterm"};  // 16 colours, no COLORTERM
    options.palette = terminalTheme;
    options.rewriteReplies = claimSynchronizedOutput;
    PtySession session({BRASSMOOR_PROGRAM}, options);
    ASSERT_TRUE(session.waitFor([&] { return screenShows(session, "[y/N]"); }, 20s));
    session.send("n");
    ASSERT_TRUE(session.waitFor([&] { return screenShows(session, "[1/2/3]"); }, 20s));
    session.send("2");
    ASSERT_TRUE(session.waitFor([&] { return screenShows(session, "[1/2/N]"); }, 20s));
    session.send("n");
    ASSERT_TRUE(session.waitFor([&] { return screenShows(session, "Just say NO to the drugs!"); }, 30s));
    ASSERT_TRUE(session.waitFor([&] { return session.screen().palette() == fadeStep(50); }, 10s));
    session.send("\x1b");  // Esc while the page is held ends the movie
    const auto status = session.waitForExit(20s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_EQ(session.screen().palette(), terminalTheme);

    // The frames again, one at a time, from the one that drew the page (all black) on.
    VTermModel terminal(25, 80);
    terminal.honourPalette(terminalTheme);
    const std::regex paletteOnly("(\x1b\\]4;[0-9]+;rgb:[0-9a-f]{2}/[0-9a-f]{2}/[0-9a-f]{2}\x1b\\\\)+");
    bool pageDrawn = false;
    int lastStep = 0, steps = 1;
    std::size_t largest = 0;
    for (const std::string& frame : framesOf(session.output())) {
        terminal.feed(frame);
        if (!pageDrawn) {
            for (int row = 0; row < 25 && !pageDrawn; ++row)
                pageDrawn = terminal.rowText(row).find("Just say NO to the drugs!") != std::string::npos;
            if (pageDrawn) {
                EXPECT_EQ(terminal.palette(), fadeStep(0)) << "drawn in black";
            }
            continue;
        }
        EXPECT_TRUE(std::regex_match(frame, paletteOnly)) << testing::PrintToString(frame.substr(0, 80));
        largest = std::max(largest, frame.size() + 16);  // with its two synchronized-output marks
        int step = lastStep + 1;
        while (step <= 50 && terminal.palette() != fadeStep(step)) ++step;
        ASSERT_LE(step, 50) << "a frame whose colours are no step of the fade after step " << lastStep;
        lastStep = step;
        ++steps;
        if (step == 50) break;
    }
    EXPECT_EQ(lastStep, 50);
    EXPECT_LE(largest, 400u);
    // A beat is dropped only when the machine is too busy to send it in time.
    RecordProperty("fade_steps_shown", steps);
    RecordProperty("largest_fade_frame_bytes", static_cast<int>(largest));
    std::cout << "fade-in: " << steps << " distinct steps shown, largest frame " << largest << " bytes\n";
#endif
}

}  // namespace
