// Both programs headless under a hundred seeded random key scripts each: any keys at
// any times, Esc, extended and Alt keys, long silences, floods of more than fifteen
// keys. Every run ends with exit code 0 or 3 and nothing but its one stop line on
// stderr (so no sanitizer report), and a run that ends with code 0 leaves a screen the
// movie allows: its closing line, or the blank screen or window of an Esc abort.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "movies/brassmoor/look.h"
#include "movies/quillhaven/look.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

constexpr int runsPerMovie = 100;

struct Window {
    int left, top, right, bottom;
};

struct Movie {
    std::string program;
    const FrameLook& look;
    // The text windows the movie sets besides the whole screen: an Esc abort with
    // effects off clears only the window it happens in.
    std::vector<Window> windows;
};

void PrintTo(const Movie& movie, std::ostream* out) { *out << movie.program; }

const Movie movies[] = {
    {"brassmoor", brassmoorLook, {{9, 1, 71, 13}, {52, 5, 69, 17}, {1, 1, 80, 21}}},
    {"quillhaven", quillhavenLook, {{1, 1, 80, 22}}},
};

// A viewer at the keyboard, drawn from the seed. Six scripts in ten are patient (no Esc,
// nearly every key timed, so that chases and the gallery end and the movie can reach its
// closing line); the rest type anything, Esc too, and answer when asked.
class RandomViewer {
public:
    explicit RandomViewer(unsigned seed) : random_(seed), patient_(chance(0.6)) {}

    std::string script() {
        const char* firstAnswers[] = {"y", "Y", "n"};  // effects off, off, on
        effectsOff_ = chance(0.5);
        std::string keys = chance(0.8) ? firstAnswers[effectsOff_ ? pick(2) : 2] : anyKey(false);
        if (keys != "y" && keys != "Y") effectsOff_ = false;
        double t = 0;
        while (t < 4000) {
            const double kind = uniform(0, 1);
            if (kind < (patient_ ? 0.02 : 0.4)) {
                keys += " " + anyKey(!patient_);
            } else if (kind < 0.75) {
                t += std::exponential_distribution<double>(1.0 / 15)(random_);
                keys += " " + anyKey(!patient_) + "@" + seconds(t);
            } else if (kind < 0.85) {
                const double gaps[] = {0, 0.01, 0.5, 3, 60};
                const double gap = gaps[pick(5)];
                t += gap;
                keys += " " + anyKey(!patient_) + "+" + seconds(gap);
            } else if (kind < 0.9) {
                t += uniform(100, 600);  // a long silence
                keys += " " + anyKey(!patient_) + "@" + seconds(t);
            } else {
                t += uniform(0, 30);  // a flood: more keys at once than the buffer holds
                for (int n = 16 + pick(15); n > 0; --n) keys += " " + anyKey(!patient_) + "@" + seconds(t);
            }
        }
        return keys;
    }
    bool effectsOff() const { return effectsOff_; }

private:
    bool chance(double p) { return uniform(0, 1) < p; }
    double uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string anyKey(bool escAllowed) {
        static const std::vector<std::string> named = {
            "Enter", "Space", "Tab",   "Backspace", "Up",     "Down",   "Left", "Right",
            "Home",  "End",   "PgUp",  "PgDn",      "Insert", "Delete", "F1",   "F2",
            "F3",    "F4",    "F5",    "F6",        "F7",     "F8",     "F9",   "F10",
            "F11",   "F12",   "Alt+A", "Alt+X",     "Alt+Z",  "Alt+0",  "Alt+9"};
        static const std::string printable =
            "abcdefghijklmnopqrstuvwxyzABCDGNSY0123456789!#$%&()*-./:;<=>?[]^_{|}~";
        const double kind = uniform(0, 1);
        if (escAllowed && kind < 0.03) return "Esc";
        if (kind < 0.35) return named[static_cast<std::size_t>(pick(static_cast<int>(named.size())))];
        return std::string(1, printable[static_cast<std::size_t>(pick(static_cast<int>(printable.size())))]);
    }

    static std::string seconds(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", value);
        return text;
    }

    std::mt19937 random_;
    bool patient_;
    bool effectsOff_ = false;
};

// The characters of a .bin snapshot, row by row.
class EndScreen {
public:
    explicit EndScreen(std::string cells) : cells_(std::move(cells)) {}
    bool complete() const { return cells_.size() == screenBytes; }
    char ch(int column, int row) const {
        const int at = 160 * (row - 1) + 2 * (column - 1);
        return cells_[static_cast<std::size_t>(at)];
    }
    bool blank(const Window& w) const {
        for (int row = w.top; row <= w.bottom; ++row) {
            for (int column = w.left; column <= w.right; ++column) {
                if (ch(column, row) != ' ') return false;
            }
        }
        return true;
    }
    std::string rowText(int row) const {
        std::string text;
        for (int column = 1; column <= 80; ++column) text += ch(column, row);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

private:
    std::string cells_;
};

enum class Ending { stopped, closingLine, blankScreen, blankWindow, other };

Ending endingOf(const Movie& movie, const EndScreen& screen, bool effectsOff) {
    const std::string closing(reinterpret_cast<const char*>(movie.look.closingLine.chars),
                              movie.look.closingLine.length);
    if (screen.rowText(1) == closing && screen.blank({1, 2, 80, 25})) return Ending::closingLine;
    if (screen.blank({1, 1, 80, 25})) return Ending::blankScreen;
    const bool window = std::any_of(
        movie.windows.begin(), movie.windows.end(), [&](const Window& w) { return screen.blank(w); });
    return effectsOff && window ? Ending::blankWindow : Ending::other;
}

struct Outcome {
    unsigned seed;
    std::string keys;
    ProgramRun run;
    Ending ending = Ending::stopped;
    std::string problem;  // empty when the run ended as it may
};

Outcome soak(const Movie& movie, unsigned seed, const fs::path& dir) {
    RandomViewer viewer(seed);
    Outcome outcome{seed, viewer.script(), {}, Ending::stopped, {}};
    const fs::path end = dir / (std::to_string(seed) + ".bin");
    outcome.run = runProgram(
        movie.program,
        {"--headless", "--keys", outcome.keys, "--max-seconds", "4500", "--snapshot", "end=" + end.string()});
    const ProgramRun& run = outcome.run;
    const std::string stopLine = movie.program + ": the ";
    if (run.exitCode == 0) {
        const EndScreen screen(readFile(end.string()));
        if (!run.err.empty()) outcome.problem = "stderr after a normal end";
        if (!screen.complete()) outcome.problem = "no end snapshot";
        outcome.ending = screen.complete() ? endingOf(movie, screen, viewer.effectsOff()) : Ending::other;
        if (outcome.ending == Ending::other) outcome.problem = "an end screen the movie never leaves";
    } else if (run.exitCode == 3) {
        if (run.err.rfind(stopLine, 0) != 0 || std::count(run.err.begin(), run.err.end(), '\n') != 1) {
            outcome.problem = "more than its stop line on stderr";
        }
    } else {
        outcome.problem =
            "exit code " + std::to_string(run.exitCode) + ", signal " + std::to_string(run.signal);
    }
    fs::remove(end);
    return outcome;
}

class Soak : public testing::TestWithParam<Movie> {};

TEST_P(Soak, EveryRandomViewerEndsTheMovieCleanly) {
    char pattern[] = "/tmp/soak-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    std::vector<Outcome> outcomes(runsPerMovie);
    std::atomic<unsigned> next = 0;
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i) {
        workers.emplace_back([&] {
            for (unsigned seed; (seed = next++) < runsPerMovie;) outcomes[seed] = soak(GetParam(), seed, dir);
        });
    }
    for (std::thread& worker : workers) worker.join();
    fs::remove_all(dir);

    int closings = 0, aborts = 0;
    for (const Outcome& outcome : outcomes) {
        EXPECT_EQ(outcome.problem, "")
            << "seed " << outcome.seed << ": " << outcome.run.err << "\nkeys: " << outcome.keys;
        closings += outcome.ending == Ending::closingLine;
        aborts += outcome.ending == Ending::blankScreen || outcome.ending == Ending::blankWindow;
    }
    std::printf("%s: %d closing lines, %d aborts, %d stopped by their scripts\n",
                GetParam().program.c_str(),
                closings,
                aborts,
                runsPerMovie - closings - aborts);
    // The viewers must reach both endings, or the scripts test less than they seem to.
    EXPECT_GT(closings, 0);
    EXPECT_GT(aborts, 0);
}

INSTANTIATE_TEST_SUITE_P(BothMovies,
                         Soak,
                         testing::ValuesIn(movies),
                         [](const testing::TestParamInfo<Movie>& info) { return info.param.program; });

}  // namespace
