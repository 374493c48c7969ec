// Movie one in real terminals on a virtual X display: Debian's xterm with Sixel graphics
// and kitty with its own. The viewer answers 1 for the Oscar font, and screenshots of the
// running movie equal its own PNG snapshots of the same moments (Sixel's colours up to
// the whole percentages it sends them in).
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/raster.h"
#include "platform/terminal/sixel.h"
#include "tests/raster/png_reader.h"
#include "tests/support/run_program.h"
#include "tests/terminal/movie_moments.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null").c_str()) == 0;
}

std::string run(const std::string& command) {
    std::string out = runShell(command).out;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// Where the picture's first coloured pixel (neither black nor a terminal's white border)
// is, to find the picture in a screenshot by.
std::optional<std::pair<int, int>> firstColoured(const RgbImage& image) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            const int sum = p[0] + p[1] + p[2];
            if (sum != 0 && sum != 3 * 255) return std::pair{x, y};
        }
    }
    return std::nullopt;
}

// Equal but for a level of rounding in the terminal's own colour conversion.
bool closeEnough(const RgbImage& expected, const RgbImage& actual) {
    if (expected.width != actual.width || expected.height != actual.height) return false;
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        if (std::abs(int{expected.pixels[i]} - int{actual.pixels[i]}) > 1) return false;
    }
    return true;
}

struct ScreenshotMatches {
    int count = 0;
    std::string last = "no screenshot";  // how the last picture found differs
};

// The screenshots whose picture, found where its first coloured pixel is `anchor` away
// from its corner, equals `expected`.
ScreenshotMatches matchScreenshots(const std::vector<RgbImage>& screenshots,
                                   const RgbImage& expected,
                                   std::pair<int, int> anchor) {
    ScreenshotMatches matches;
    for (const RgbImage& shot : screenshots) {
        const auto found = firstColoured(shot);
        if (!found) continue;
        const int left = found->first - anchor.first, top = found->second - anchor.second;
        if (left < 0 || top < 0 || left + rasterWidth > shot.width || top + rasterHeight > shot.height)
            continue;
        const RgbImage picture = crop(shot, left, top, rasterWidth, rasterHeight);
        if (closeEnough(expected, picture)) ++matches.count;
        matches.last = firstDifference(expected, picture);
    }
    return matches;
}

// Five seconds for the terminal to close once the movie has ended, then it is ended.
void awaitEnd(pid_t child) {
    int status = 0;
    for (int i = 0; i < 50 && waitpid(child, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(100ms);
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGTERM);
        waitpid(child, &status, 0);
    }
}

struct RealTerminal {
    const char* name;
    std::vector<std::string> command;  // up to the program to run
    bool sixel;
};

class RealTerminals : public ::testing::TestWithParam<RealTerminal> {};

TEST_P(RealTerminals, MovieOneWithTheOscarFontLooksAsItsSnapshots) {
#ifndef BRASSMOOR_PROGRAM
    GTEST_SKIP() << "movie one is not built";
#else
    const RealTerminal& terminal = GetParam();
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (run under xvfb-run)";
    for (const char* tool : {terminal.name, "xdotool", "import"}) {
        if (!have(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    const fs::path dir =
        fs::temp_directory_path() / (std::string(terminal.name) + "_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string title = std::string(terminal.name) + " test " + std::to_string(::getpid());

    std::vector<std::string> args = terminal.command;
    args.insert(args.begin() + 1, {"-T", title});
    for (const std::string& arg : {std::string(BRASSMOOR_PROGRAM),
                                   std::string("--graphics"),
                                   std::string(terminal.sixel ? "sixel" : "kitty")})
        args.push_back(arg);
    for (const std::string& arg : momentArguments(dir.string())) args.push_back(arg);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);  // kitty draws with OpenGL: Mesa's software one
    pid_t child = 0;
    ASSERT_EQ(posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ), 0);

    const std::string window = run("timeout 20 xdotool search --sync --name '" + title + "' | head -1");
    ASSERT_FALSE(window.empty()) << "the window appeared";
    // Typed through the X server's test extension into the focused window, as a keyboard would.
    const auto type = [&](const std::string& key) {
        std::system(("xdotool windowfocus --sync " + window + " key " + key + " 2>/dev/null").c_str());
    };
    // Effects on, the Flash style, the Oscar font: typed as the dialogue asks.
    std::this_thread::sleep_for(2000ms);
    type("n");
    std::this_thread::sleep_for(500ms);
    type("2");
    std::this_thread::sleep_for(2500ms);
    type("1");
    std::vector<RgbImage> screenshots;
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(500ms);
        const fs::path shot = dir / ("x" + std::to_string(i) + ".png");
        if (std::system(("import -window " + window + " '" + shot.string() + "' 2>/dev/null").c_str()) == 0)
            screenshots.push_back(readPng(shot.string()));
    }
    type("ctrl+c");
    awaitEnd(child);

    // The viewer's answer reached the movie; the screen must have shown its longest still stretch.
    EXPECT_TRUE(fontLoaded(dir.string()));
    const StillStretch still = longestStillStretch(dir.string());
    fs::remove_all(dir);
    ASSERT_GE(still.snapshots, 4) << "a still stretch of two seconds";
    RgbImage expected = still.picture;
    if (terminal.sixel) {
        for (std::uint8_t& v : expected.pixels) v = sixelShown(sixelPercent(v));
    }
    const auto anchor = firstColoured(expected);
    ASSERT_TRUE(anchor) << "the still picture has something to find it by";
    const ScreenshotMatches matches = matchScreenshots(screenshots, expected, *anchor);
    EXPECT_GE(matches.count, 1) << "a screenshot equal to the snapshot at " << still.start
                                << " s; the last: " << matches.last;
#endif
}

INSTANTIATE_TEST_SUITE_P(
    XtermAndKitty,
    RealTerminals,
    ::testing::Values(RealTerminal{"xterm", {"xterm", "-ti", "vt340", "-geometry", "130x40", "-e"}, true},
                      RealTerminal{"kitty",
                                   {"kitty",
                                    "-o",
                                    "initial_window_width=800",
                                    "-o",
                                    "initial_window_height=500",
                                    "-o",
                                    "remember_window_size=no",
                                    "-o",
                                    "window_padding_width=0"},
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
