// Movie one drawn as Sixel and as kitty images into a pseudo-terminal that says it has
// 9x16 cells: the viewer answers 1 for the Oscar font, and the whole frames sent after a
// resize, decoded (sixel2png, the kitty PNG payloads), equal the movie's PNG snapshot of
// the moment they show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/terminal/sixel.h"
#include "tests/raster/png_reader.h"
#include "tests/terminal/image_screen.h"
#include "tests/terminal/movie_moments.h"
#include "tests/terminal/pty_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The whole frame that follows each clear of the screen: one Sixel image, or the kitty
// images of all 25 rows.
std::vector<RgbImage> wholeFrames(const std::string& output, bool kitty) {
    std::vector<RgbImage> frames;
    for (std::size_t at = 0; (at = output.find("\x1b[2J", at)) != std::string::npos; at += 4) {
        std::size_t end = at;
        for (int images = 0; images < (kitty ? 25 : 1) && end != std::string::npos; ++images) {
            if (kitty) end = output.find("m=0;", end);
            if (end != std::string::npos) end = output.find("\x1b\\", end);
            if (end != std::string::npos) end += 2;
        }
        if (end == std::string::npos) break;
        ImageScreenModel terminal(720, 400, 9, 16);
        terminal.feed(std::string_view(output).substr(at, end - at));
        frames.push_back(terminal.picture());
    }
    return frames;
}

struct ProtocolCase {
    const char* graphics;
    bool kitty;
};

class MovieImages : public ::testing::TestWithParam<ProtocolCase> {};

TEST_P(MovieImages, WholeFramesEqualTheSnapshotOfTheirMoment) {
#ifndef BRASSMOOR_PROGRAM
    GTEST_SKIP() << "brassmoor is not built";
#else
    if (!GetParam().kitty && std::system("command -v sixel2png >/dev/null") != 0)
        GTEST_SKIP() << "no sixel2png";
    const fs::path dir = fs::temp_directory_path() / ("movie_images_" + std::string(GetParam().graphics) +
                                                      "_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<std::string> argv = {BRASSMOOR_PROGRAM, "--graphics", GetParam().graphics};
    for (const std::string& arg : momentArguments(dir.string())) argv.push_back(arg);
    PtySession::Options options;
    options.pixelWidth = 720;
    options.pixelHeight = 400;
    options.environment = {"TERM=xterm-256color", "COLORTERM=truecolor"};
    PtySession session(argv, options);
    const auto pump = [&](std::chrono::milliseconds time) { session.waitFor([] { return false; }, time); };
    // Effects on, the Flash style, the Oscar font, typed as the dialogue asks.
    pump(1500ms);
    session.send("n");
    pump(500ms);
    session.send("2");
    pump(2500ms);
    session.send("1");
    // A new size in pixels (the cells stay 9x16) has the page sent whole again.
    for (int i = 0; i < 30; ++i) {
        pump(600ms);
        session.resize(25, 80, i % 2 == 0 ? 721 : 720, 400);
    }
    session.send("\x03");
    ASSERT_TRUE(session.waitForExit(20s));

    // The viewer's answer reached the movie, which then stood still for a while.
    EXPECT_TRUE(fontLoaded(dir.string()));
    const StillStretch still = longestStillStretch(dir.string());
    fs::remove_all(dir);
    ASSERT_GE(still.snapshots, 4) << "a still stretch of two seconds";
    RgbImage expected = still.picture;
    if (!GetParam().kitty) {
        for (std::uint8_t& v : expected.pixels) v = sixelShown(sixelPercent(v));
    }
    const std::vector<RgbImage> frames = wholeFrames(session.output(), GetParam().kitty);
    ASSERT_GE(frames.size(), 10u) << "a whole frame after each resize";
    int matches = 0;
    for (const RgbImage& frame : frames) matches += firstDifference(expected, frame).empty() ? 1 : 0;
    EXPECT_GE(matches, 1) << "a whole frame equal to the snapshot at " << still.start
                          << " s; the last: " << firstDifference(expected, frames.back());
#endif
}

// Images asked for by name need no 80x25: the picture is scaled to an 80x24 terminal.
TEST(MovieImages, ASmallTerminalShowsTheScaledPicture) {
#ifndef BRASSMOOR_PROGRAM
    GTEST_SKIP() << "brassmoor is not built";
#else
    PtySession::Options options;
    options.rows = 24;
    options.pixelWidth = 480;
    options.pixelHeight = 312;
    options.environment = {"TERM=xterm-256color", "COLORTERM=truecolor"};
    PtySession session({BRASSMOOR_PROGRAM, "--graphics", "sixel"}, options);
    // The first picture, 480x266 (two thirds), under the first row of 6x13 cells.
    EXPECT_TRUE(session.waitFor(
        [&] { return session.output().find("\x1b[2;1H\x1bP0;1;0q\"1;1;480;286") != std::string::npos; },
        10s));
    EXPECT_EQ(session.screen().rowText(0).find("--window"), std::string::npos);
    session.send("\x03");
    ASSERT_TRUE(session.waitForExit(20s));
#endif
}

// A terminal without images or a console font: the movie plays as text in the normal
// font and, once the terminal is given back, says once where the chosen font shows.
TEST(MovieImages, ATextTerminalSaysWhereTheChosenFontShows) {
#ifndef BRASSMOOR_PROGRAM
    GTEST_SKIP() << "brassmoor is not built";
#else
    for (const bool chooseOscar : {true, false}) {
        SCOPED_TRACE(chooseOscar ? "Oscar" : "the normal font");
        PtySession::Options options;
        options.environment = {"TERM=xterm-256color", "COLORTERM=truecolor"};
        PtySession session({BRASSMOOR_PROGRAM}, options);
        const auto pump = [&](std::chrono::milliseconds time) {
            session.waitFor([] { return false; }, time);
        };
        pump(1500ms);
        session.send("n");
        pump(500ms);
        session.send("2");
        pump(2500ms);
        session.send(chooseOscar ? "1" : "n");
        pump(3000ms);
        session.send("\x03");
        ASSERT_TRUE(session.waitForExit(20s));
        const std::string err = session.stderrText();
        const std::size_t notice =
            err.find("it shows with --window, or in a terminal with Sixel or kitty graphics");
        if (chooseOscar) {
            ASSERT_NE(notice, std::string::npos) << err;
            EXPECT_EQ(err.find("--window", notice + 30), std::string::npos) << "said once";
            EXPECT_FALSE(session.screen().altScreen()) << "after the terminal is given back";
        } else {
            EXPECT_EQ(notice, std::string::npos) << err;
        }
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(SixelAndKitty,
                         MovieImages,
                         ::testing::Values(ProtocolCase{"sixel", false}, ProtocolCase{"kitty", true}),
                         [](const auto& info) { return std::string(info.param.graphics); });

}  // namespace
