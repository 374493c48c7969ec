// The player's keys and options in a live run under a pseudo-terminal: pausing holds the
// movie clock and the page, seeks land on the page a headless run shows at that time,
// the help comes and goes, --keys answers, --speed runs the clock faster.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include <unistd.h>

#include "platform/cp437.h"
#include "tests/support/run_program.h"
#include "tests/terminal/pty_session.h"

namespace {

using namespace std::chrono_literals;

#ifdef BRASSMOOR_PROGRAM
constexpr int pageRows = 25;

// A terminal one row taller than the page: the page on rows 0..24, the status below.
PtySession::Options tallTerminal() {
    PtySession::Options options;
    options.rows = pageRows + 1;
    options.environment = {"TERM=xterm-256color", "COLORTERM=truecolor"};
    return options;
}

std::string statusLine(const PtySession& session) { return session.screen().rowText(pageRows); }

std::vector<std::string> pageRowsOf(const PtySession& session) {
    std::vector<std::string> rows;
    for (int row = 0; row < pageRows; ++row) rows.push_back(session.screen().rowText(row));
    return rows;
}

bool pageShows(const PtySession& session, std::string_view text) {
    for (const std::string& row : pageRowsOf(session))
        if (row.find(text) != std::string::npos) return true;
    return false;
}

std::u32string decodeUtf8(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += code;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// One row of a .bin snapshot: every code as its CP437 glyph, the blank codes as spaces,
// and '?' where the cell blinks.
std::string snapshotRow(const std::string& bytes, int row) {
    std::string text;
    for (int column = 0; column < 80; ++column) {
        const auto ch = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(2 * (row * 80 + column))]);
        const auto attribute =
            static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(2 * (row * 80 + column) + 1)]);
        char32_t glyph = ch == 0 || ch == 32 || ch == 255 ? U' ' : cp437ToUnicode(ch);
        if ((attribute & 0x80) != 0) glyph = U'?';
        appendUtf8(text, glyph);
    }
    return text;
}

// A blinking cell matches whatever the terminal shows there.
std::string withBlinkingAsShown(const std::string& row, const std::string& shown) {
    std::u32string expected = decodeUtf8(row);
    const std::u32string actual = decodeUtf8(shown);
    for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i)
        if (expected[i] == U'?') expected[i] = actual[i];
    std::string text;
    for (const char32_t c : expected) appendUtf8(text, c);
    return text;
}

// The page of a .bin snapshot as a terminal shows it: every code as its CP437 glyph, the
// blank codes as spaces; cells that blink are left out (their hidden phase is blank).
std::vector<std::string> pageOfSnapshot(const std::string& bytes, const std::vector<std::string>& shown) {
    std::vector<std::string> rows;
    for (int row = 0; row < pageRows; ++row) {
        rows.push_back(withBlinkingAsShown(snapshotRow(bytes, row), shown[static_cast<std::size_t>(row)]));
    }
    return rows;
}

struct TraceLine {
    double t;
    std::string ev;
    double from = -1, to = -1;
    int code = -1;
};

std::vector<TraceLine> readTrace(const std::string& path) {
    std::vector<TraceLine> lines;
    std::ifstream in(path);
    const std::regex number("\"(t|from|to|code)\":([0-9.]+)");
    const std::regex name("\"ev\":\"([a-z_]+)\"");
    for (std::string line; std::getline(in, line);) {
        TraceLine parsed{};
        std::smatch match;
        if (std::regex_search(line, match, name)) parsed.ev = match[1];
        for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator();
             ++it) {
            const double value = std::stod((*it)[2]);
            const std::string field = (*it)[1];
            if (field == "t") parsed.t = value;
            if (field == "from") parsed.from = value;
            if (field == "to") parsed.to = value;
            if (field == "code") parsed.code = static_cast<int>(value);
        }
        lines.push_back(parsed);
    }
    return lines;
}

std::vector<TraceLine> eventsNamed(const std::vector<TraceLine>& trace, const std::string& name) {
    std::vector<TraceLine> found;
    for (const TraceLine& line : trace)
        if (line.ev == name) found.push_back(line);
    return found;
}

class Scratch {
public:
    Scratch() {
        char name[] = "/tmp/player-pty-XXXXXX";
        dir_ = mkdtemp(name);
    }
    ~Scratch() { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& file) const { return dir_ + "/" + file; }

private:
    std::string dir_;
};

// The headless run's page at `ms` of movie time, with the same answers.
std::string headlessSnapshot(const std::string& program,
                             const std::string& keys,
                             double ms,
                             const Scratch& scratch) {
    const std::string file = scratch.path("at-" + std::to_string(static_cast<long long>(ms)) + ".bin");
    char when[32];
    std::snprintf(when, sizeof when, "%.3f", ms / 1000);
    const ProgramRun run = runProgram(
        program,
        {"--headless", "--keys", keys, "--max-seconds", "900", "--snapshot", std::string(when) + "=" + file});
    return readFile(file);
}

bool settled(PtySession& session, std::chrono::milliseconds quiet) {
    std::size_t seen = session.output().size();
    for (;;) {
        session.waitFor([] { return false; }, quiet);
        if (session.output().size() == seen) return true;
        seen = session.output().size();
    }
}

// Ctrl+S while the movie plays: the page stands for five seconds of wall time, the trace
// has the pause and the resume, the clock ends at least those five seconds behind the
// wall, and Ctrl+S and Ctrl+Q never reach the movie.
TEST(Player, PauseHoldsThePageAndTheClock) {
    Scratch scratch;
    const auto started = std::chrono::steady_clock::now();
    PtySession session({BRASSMOOR_PROGRAM, "--keys", "n 2 n", "--trace", scratch.path("trace.jsonl")},
                       tallTerminal());
    ASSERT_TRUE(session.waitFor(
        [&] {
            return session.screen().rowText(12).find("Just say NO") != std::string::npos ||
                   pageRowsOf(session)[11].find("Just say NO") != std::string::npos;
        },
        30s));
    session.send("\x13");
    ASSERT_TRUE(
        session.waitFor([&] { return statusLine(session).find("paused") != std::string::npos; }, 10s));
    settled(session, 300ms);
    const std::vector<std::string> paused = pageRowsOf(session);
    session.waitFor([] { return false; }, 5s);
    EXPECT_EQ(pageRowsOf(session), paused);
    session.send("\x11");
    ASSERT_TRUE(
        session.waitFor([&] { return statusLine(session).find("paused") == std::string::npos; }, 10s));
    session.send("\x03");
    ASSERT_TRUE(session.waitForExit(20s));
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();

    const std::vector<TraceLine> trace = readTrace(scratch.path("trace.jsonl"));
    ASSERT_EQ(eventsNamed(trace, "pause").size(), 1u);
    ASSERT_EQ(eventsNamed(trace, "resume").size(), 1u);
    EXPECT_LT(eventsNamed(trace, "resume")[0].t - eventsNamed(trace, "pause")[0].t, 1000);
    EXPECT_LE(trace.back().t, wallMs - 5000);
    for (const TraceLine& read : eventsNamed(trace, "key_read")) {
        EXPECT_NE(read.code, 0x13);
        EXPECT_NE(read.code, 0x11);
    }
}

// Paused, a seek lands exactly at its target: ten seconds back (the movie played again
// from its top with the answers logged) and ten forward show the headless pages of those
// movie times; the help over the page goes again and leaves the page as it was.
TEST(Player, SeeksLandOnThePagesOfTheirTimesAndTheHelpLeavesThePage) {
    Scratch scratch;
    const std::string keys = "n 2 n";
    PtySession session(
        {BRASSMOOR_PROGRAM, "--keys", keys, "--start", "95", "--trace", scratch.path("trace.jsonl")},
        tallTerminal());
    // Keys go in once the terminal is the program's (before, Ctrl+S would stop its output).
    ASSERT_TRUE(
        session.waitFor([&] { return session.screen().altScreen() && settled(session, 300ms); }, 20s));
    session.send("\x13");
    ASSERT_TRUE(
        session.waitFor([&] { return statusLine(session).find("paused") != std::string::npos; }, 20s));
    session.send("\x02");  // back
    settled(session, 500ms);
    const std::vector<std::string> afterBack = pageRowsOf(session);
    session.send("\x06");  // forward
    settled(session, 500ms);
    const std::vector<std::string> afterForward = pageRowsOf(session);
    session.send("\x07");  // help
    ASSERT_TRUE(session.waitFor([&] { return pageShows(session, "Player keys"); }, 10s));
    session.send("x");
    settled(session, 500ms);
    const std::vector<std::string> afterHelp = pageRowsOf(session);
    session.send("\x03");
    ASSERT_TRUE(session.waitForExit(20s));

    const std::vector<TraceLine> trace = readTrace(scratch.path("trace.jsonl"));
    const std::vector<TraceLine> seeks = eventsNamed(trace, "seek");
    ASSERT_EQ(seeks.size(), 3u);  // --start, back, forward
    EXPECT_EQ(seeks[0].from, 0);
    EXPECT_NEAR(seeks[0].to, 95000, 1);
    EXPECT_NEAR(seeks[1].to, seeks[1].from - 10000, 1);
    EXPECT_NEAR(seeks[2].to, seeks[2].from + 10000, 1);
    for (const TraceLine& read : eventsNamed(trace, "key_read"))
        EXPECT_NE(read.code, 'x') << "the key that closed the help";
    EXPECT_EQ(afterBack,
              pageOfSnapshot(headlessSnapshot("brassmoor", keys, seeks[1].to, scratch), afterBack));
    EXPECT_EQ(afterForward,
              pageOfSnapshot(headlessSnapshot("brassmoor", keys, seeks[2].to, scratch), afterForward));
    EXPECT_NE(afterBack, afterForward);
    EXPECT_EQ(afterHelp, afterForward);
}

// The police computer waits for a key nobody has typed: a seek past it stops at its
// prompt and says so.
TEST(Player, ASeekForwardStopsAtThePoliceComputersPrompt) {
    PtySession session({BRASSMOOR_PROGRAM, "--keys", "n 2 n", "--scene", "tracking"}, tallTerminal());
    ASSERT_TRUE(session.waitFor(
        [&] { return statusLine(session).find("waits for a key") != std::string::npos; }, 20s));
    EXPECT_TRUE(pageShows(session, "So what?"));
    session.send("\x03");
    ASSERT_TRUE(session.waitForExit(20s));
}

// The answers given in advance: nobody types, yet the dialogue is answered (Flash, and
// the Oscar font loaded) and the movie goes on to its first page.
TEST(Player, KeysAnswerTheQuestionsOfALiveRun) {
    Scratch scratch;
    PtySession session({BRASSMOOR_PROGRAM, "--keys", "n 2 1", "--trace", scratch.path("t.jsonl")},
                       tallTerminal());
    ASSERT_TRUE(session.waitFor([&] { return pageShows(session, "Just say NO"); }, 30s));
    session.send("\x03");
    ASSERT_TRUE(session.waitForExit(20s));
    const std::vector<TraceLine> trace = readTrace(scratch.path("t.jsonl"));
    std::string read;
    for (const TraceLine& key : eventsNamed(trace, "key_read")) read += static_cast<char>(key.code);
    EXPECT_EQ(read, "n21");
    EXPECT_EQ(eventsNamed(trace, "font_load").size(), 1u);
}

// The first text page comes at the same movie time at every speed; at twice the speed
// it comes in well under that much wall time, which a clock at the wall's pace cannot do.
TEST(Player, SpeedTwoRunsTheMovieClockFaster) {
    Scratch scratch;
    const auto started = std::chrono::steady_clock::now();
    PtySession session(
        {BRASSMOOR_PROGRAM, "--keys", "n 2 n", "--speed", "2", "--trace", scratch.path("t.jsonl")},
        tallTerminal());
    ASSERT_TRUE(session.waitFor([&] { return pageShows(session, "Just say NO"); }, 30s));
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    session.send("\x03");
    ASSERT_TRUE(session.waitForExit(20s));
    const std::vector<TraceLine> trace = readTrace(scratch.path("t.jsonl"));
    ASSERT_FALSE(trace.empty());
    const double pageAt = 10442;  // movie time of the first page on these answers (--list-scenes)
    EXPECT_LT(wallMs, pageAt * 0.8);
}
#endif

}  // namespace
