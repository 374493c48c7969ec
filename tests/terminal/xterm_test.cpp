// Movie one in a real xterm with Sixel graphics (run under Xvfb): the viewer answers 1
// for the Oscar font, and screenshots of the running movie equal its own PNG snapshots
// of the same moments, up to the whole percentages Sixel colours are sent in.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/raster.h"
#include "platform/terminal/imagelayout.h"
#include "platform/terminal/sixel.h"
#include "tests/raster/png_reader.h"
#include "tests/terminal/movie_moments.h"

// Starts an xterm that runs the movie program, answers its questions with synthetic key presses,
// and takes window screenshots while the program leaves its own record in a shared temporary
// directory. After xterm has exited, the longest still stretch is read from that directory and
// compared with the same area cropped from each screenshot. The two clocks are never aligned, so
// the test needs a picture that stands still for long enough and accepts a single match. Missing
// tools, display or program lead to a skip, not a failure.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int rows = 40, columns = 130;
constexpr int border = 2;  // xterm's internal border

bool have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null").c_str()) == 0;
}

// Only standard output is returned, without its trailing newlines and spaces. The exit status is
// dropped and a failed popen gives an empty string, so callers must treat empty as failure.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// The picture in the colours a Sixel terminal shows for it.
RgbImage asSixelShows(RgbImage image) {
    for (std::uint8_t& v : image.pixels) v = sixelShown(sixelPercent(v));
    return image;
}

// Equal but for a level of rounding in the terminal's own percentage conversion.
bool closeEnough(const RgbImage& expected, const RgbImage& actual) {
    // The sizes must agree before the loop, because one index runs over both pixel arrays.
    if (expected.width != actual.width || expected.height != actual.height) return false;
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        if (std::abs(int{expected.pixels[i]} - int{actual.pixels[i]}) > 1) return false;
    }
    return true;
}

TEST(XtermSixel, MovieOneWithTheOscarFontLooksAsItsSnapshots) {
#ifndef BRASSMOOR_PROGRAM
    GTEST_SKIP() << "movie one is not built";
#else
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (run under xvfb-run)";
    for (const char* tool : {"xterm", "xdotool", "import"}) {
        if (!have(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    // The process id in the directory and in the window title keeps test runs at the same time
    // apart.
    const fs::path dir = fs::temp_directory_path() / ("xterm_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string title = "xterm test " + std::to_string(::getpid());

    // xterm ignores synthetic events unless allowSendEvents is set, and xdotool sends them when
    // given a window. Everything after -e belongs to the program, so its further arguments must
    // come last.
    std::vector<std::string> args = {"xterm",
                                     "-ti",
                                     "vt340",
                                     "-geometry",
                                     std::to_string(columns) + "x" + std::to_string(rows),
                                     "-xrm",
                                     "XTerm*allowSendEvents: true",
                                     "-T",
                                     title,
                                     "-e",
                                     BRASSMOOR_PROGRAM,
                                     "--graphics",
                                     "sixel"};
    for (const std::string& arg : momentArguments(dir.string())) args.push_back(arg);
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t xterm = 0;
    ASSERT_EQ(posix_spawnp(&xterm, "xterm", nullptr, nullptr, argv.data(), environ), 0);

    // --sync waits for a window with this title, and timeout ends the wait after 20 seconds, which
    // leaves the result empty.
    const std::string window = run("timeout 20 xdotool search --sync --name '" + title + "' | head -1");
    ASSERT_FALSE(window.empty()) << "the xterm window appeared";
    const auto type = [&](const std::string& key) {
        std::system(("xdotool key --window " + window + " " + key + " 2>/dev/null").c_str());
    };
    // Effects on, the Flash style, the Oscar font: typed as the dialogue asks.
    std::this_thread::sleep_for(1500ms);
    type("n");
    std::this_thread::sleep_for(500ms);
    type("2");
    std::this_thread::sleep_for(2500ms);
    type("1");
    std::vector<RgbImage> screenshots;
    // Forty pauses of half a second cover at least 20 seconds of the movie. A failed capture is
    // skipped, so there may be fewer than 40 pictures.
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(500ms);
        const fs::path shot = dir / ("x" + std::to_string(i) + ".png");
        if (std::system(("import -window " + window + " '" + shot.string() + "' 2>/dev/null").c_str()) == 0)
            screenshots.push_back(readPng(shot.string()));
    }
    type("ctrl+c");
    int status = 0;
    for (int i = 0; i < 50 && waitpid(xterm, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(100ms);
    // If the loop above already reaped xterm, this call returns -1 and no signal is sent. It
    // returns 0 only when xterm still runs after some five seconds.
    if (waitpid(xterm, &status, WNOHANG) == 0) {
        kill(xterm, SIGTERM);
        waitpid(xterm, &status, 0);
    }

    // The viewer's answer reached the movie; the screen must have shown its longest still stretch.
    EXPECT_TRUE(fontLoaded(dir.string()));
    const StillStretch still = longestStillStretch(dir.string());
    ASSERT_GE(still.snapshots, 4) << "a still stretch of two seconds";
    ASSERT_FALSE(screenshots.empty());

    const RgbImage& first = screenshots.front();
    // The cell size comes from the window: 784 by 524 pixels less 2 on each side gives 780 / 130 =
    // 6 by 520 / 40 = 13.
    const ImageScreen screen{
        rows, columns, (first.width - 2 * border) / columns, (first.height - 2 * border) / rows};
    const ImageLayout layout = layOutImage(screen, rasterWidth, rasterHeight);
    // The picture is centred in the cell grid: with 780 pixels of cells and a layout 640 wide,
    // left is 2 + 70 = 72.
    const int left = border + (screen.columns * screen.cellWidth - layout.width) / 2;
    const int top = border + (screen.rows * screen.cellHeight - layout.height) / 2;
    ASSERT_EQ(layout.width, rasterWidth) << "the picture at scale 1 in this xterm";
    const RgbImage expected = asSixelShows(still.picture);
    int matches = 0;
    for (const RgbImage& shot : screenshots) {
        if (closeEnough(expected, crop(shot, left, top, rasterWidth, rasterHeight))) ++matches;
    }
    EXPECT_GE(matches, 1) << "a screenshot equal to the snapshot at " << still.start << " s; last one: "
                          << firstDifference(expected,
                                             crop(screenshots.back(), left, top, rasterWidth, rasterHeight));
    fs::remove_all(dir);
#endif
}

}  // namespace
