// Movie one from start to end through key scripts: whole runs in every style with and
// without effects, the police computer's key rules, the tracking scene, the chase, Esc.
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "movies/brassmoor/texts.h"
#include "tests/movies/movie_run.h"

namespace {

const std::string program = "brassmoor";

double lastKeyRead(const MovieRun& run) {
    const std::vector<TraceEvent> reads = run.events("key_read");
    return reads.empty() ? -1 : reads.back().t;
}

std::vector<int> keyCodesRead(const MovieRun& run) {
    std::vector<int> codes;
    for (const TraceEvent& read : run.events("key_read")) codes.push_back(read.code);
    return codes;
}

// The computer's window: columns 52 to 69 of screen rows 5 to 17.
std::string windowRow(const Screen& screen, int row) { return screen.text(row + 4, 52, 69); }

std::string windowText(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= 13; ++row) text += windowRow(screen, row) + "\n";
    return text;
}

std::string padded(std::string text, std::size_t width = 18) {
    text.resize(width, ' ');
    return text;
}

// A whole run's keys: the menu answered D, then G confirmed with Y, then S; the chase
// ended with Esc and the gallery with Space, each typed once its loop has started.
struct WholeRun {
    std::string keys;
    double chaseStart = -1, galleryStart = -1;
};

WholeRun wholeRunKeys(bool effects, int style) {
    WholeRun whole;
    whole.keys = startupKeys(effects, style) + " D G Y S";
    const MovieRun toChase = playHeadless(program, whole.keys, {}, 1800);
    whole.chaseStart = toChase.loopStart(10, lastKeyRead(toChase));
    whole.keys += " " + keyAt("Esc", whole.chaseStart + 2000);
    const MovieRun toGallery = playHeadless(program, whole.keys, {}, 2400);
    whole.galleryStart = toGallery.loopStart(250, whole.chaseStart);
    whole.keys += " " + keyAt("Space", whole.galleryStart + 5000);
    return whole;
}

class WholeMovie : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(WholeMovie, PlaysToTheClosingLineWithEscEndingOnlyTheChase) {
    const auto [style, effects] = GetParam();
    const WholeRun whole = wholeRunKeys(effects, style);
    ASSERT_GT(whole.chaseStart, 0);
    ASSERT_GT(whole.galleryStart, whole.chaseStart);
    const MovieRun run = playHeadless(program, whole.keys, {whole.chaseStart / 1000 + 1});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(keyCodesRead(run).back(), ' ');

    const Screen& chase = run.snapshots[0];
    EXPECT_EQ(chase.trimmedText(25), std::string(22, ' ') + "[ Press any key when you're bored ]");

    EXPECT_EQ(run.end.trimmedText(1),
              "Thanks for watching! Brassmoor sleeps safely again... for now. - Rook '94");
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(run.end.trimmedText(row), "") << "row " << row;
    EXPECT_EQ(run.events("dac_write").empty(), !effects);
}

INSTANTIATE_TEST_SUITE_P(StylesAndEffects,
                         WholeMovie,
                         testing::Combine(testing::Values(1, 2, 3), testing::Bool()));

TEST(BrassmoorCredits, PageIsCentredAroundTheMiddleRowForItsHold) {
    const WholeRun whole = wholeRunKeys(true, 2);
    const MovieRun timing = playHeadless(program, whole.keys);
    // The second credits page holds 207 tenths: 138 characters and half as much again.
    double hold = -1;
    for (const DelayRun& run : timing.delayRuns(whole.galleryStart)) {
        if (run.ms == 100 && run.count == 207) hold = run.start;
    }
    ASSERT_GT(hold, 0);
    const MovieRun run = playHeadless(program, whole.keys, {hold / 1000 + 10});
    const Screen& page = run.snapshots[0];
    for (std::size_t i = 0; i < std::size(artCreditsPage); ++i) {
        const Text& line = artCreditsPage[i];
        const int row = 10 + static_cast<int>(i);
        const std::string expected =
            std::string(static_cast<std::size_t>(39 - line.length / 2), ' ') + textOf(line);
        EXPECT_EQ(page.trimmedText(row), line.length == 0 ? "" : expected) << "row " << row;
        if (line.length != 0) {
            EXPECT_EQ(page.attribute(40 - line.length / 2, row), 10) << "row " << row;
        }
    }
    EXPECT_EQ(page.trimmedText(9), "");
    EXPECT_EQ(page.trimmedText(16), "");
}

// The menu in Flash style without effects: d (lower case), 1, Esc, G answered with
// Enter, then Delete, whose second code is read by the wait after the prompt as "S".
TEST(BrassmoorMenu, KeyRules) {
    const std::string keys = startupKeys(false, 2) + " d 1 Esc G Enter Delete";
    const MovieRun timing = playHeadless(program, keys, {}, 700);
    const std::vector<TraceEvent> reads = timing.events("key_read");
    ASSERT_GE(reads.size(), 9u);
    // reads: y, 2, d, 1, Esc, G, Enter, 0 and 83 of Delete
    const std::vector<int> codes = keyCodesRead(timing);
    EXPECT_EQ(std::vector<int>(codes.begin() + 2, codes.end()),
              (std::vector<int>{'d', '1', 27, 'G', 13, 0, 83}));
    std::vector<double> moments;
    for (std::size_t i = 2; i < reads.size(); ++i) moments.push_back(reads[i].t / 1000 + 0.001);
    const MovieRun run = playHeadless(program, keys, moments, 700);
    const Screen& first = run.snapshots[0];
    EXPECT_EQ(windowText(first).substr(0, 19 * 11),
              padded("Thornberry") + "\n" + padded("Sleuthware") + "\n" + padded("Deluxe") + "\n" +
                  padded("Version 3.14159") + "\n" + padded("") + "\n" + padded("Main menu") + "\n" +
                  padded("[S]earch") + "\n" + padded("[D]OS Shell") + "\n" + padded("[G]oodbye") + "\n" +
                  padded("") + "\n" + padded("So what? D") + "\n");
    // From the second pass on the prompt is written on the window's last row, and the
    // line break that follows the key at once scrolls it up one.
    EXPECT_NE(windowText(run.snapshots[1]).find(padded("Not enough") + "\n" + padded("memory..")),
              std::string::npos);
    EXPECT_EQ(windowRow(run.snapshots[1], 12), padded("So what? "));
    EXPECT_EQ(windowRow(run.snapshots[2], 12), padded("So what? "));
    EXPECT_EQ(windowRow(run.snapshots[3], 12), padded("So what? G"));
    EXPECT_EQ(windowRow(run.snapshots[4], 12), padded("Sure? No"));
    EXPECT_EQ(windowRow(run.snapshots[5], 12), padded("So what? "));
    // Delete's second code ends the first wait after the prompt; the second wait runs
    // its full second and the tracking scene starts with the marker's appearance.
    const double deleteAt = reads[7].t;
    EXPECT_DOUBLE_EQ(reads[8].t, deleteAt + 100);
    EXPECT_DOUBLE_EQ(run.loopStart(400, deleteAt), deleteAt + 1100);
    EXPECT_EQ(run.exitCode, 3);
}

// Only S, in either case, leaves the menu: after any other key the menu comes back and
// the run stops at its next prompt, waiting for a key the script does not have.
TEST(BrassmoorMenu, OnlySearchLeavesTheMenu) {
    struct Case {
        std::string key;
        bool leaves;
    };
    const Case cases[] = {{"S", true},
                          {"s", true},
                          {"D", false},
                          {"G", false},
                          {"q", false},
                          {"x", false},
                          {"n", false},
                          {"Y", false},
                          {"1", false},
                          {"Enter", false},
                          {"Esc", false}};
    for (const Case& c : cases) {
        const MovieRun run = playHeadless(program, startupKeys(false, 2) + " " + c.key, {}, 700);
        EXPECT_EQ(run.exitCode, 3) << c.key;
        EXPECT_EQ(run.err.find("waited for a key") == std::string::npos, c.leaves)
            << c.key << ": " << run.err;
    }
}

// At "Sure? " only Y, N and Enter answer (Y with "Yes", the others with "No") and the
// menu comes back; every other key is read and the question keeps waiting.
TEST(BrassmoorMenu, OnlyYesNoAndEnterAnswerTheConfirmation) {
    struct Case {
        std::string key;
        std::string answer;  // empty: still asking
    };
    const Case cases[] = {{"Y", "Yes"},
                          {"y", "Yes"},
                          {"N", "No"},
                          {"n", "No"},
                          {"Enter", "No"},
                          {"q", ""},
                          {"x", ""},
                          {"S", ""},
                          {"G", ""},
                          {"Esc", ""},
                          {"Space", ""}};
    for (const Case& c : cases) {
        const MovieRun run = playHeadless(program, startupKeys(false, 2) + " G " + c.key, {}, 700);
        EXPECT_EQ(run.exitCode, 3) << c.key;
        const std::string window = windowText(run.end);
        if (c.answer.empty()) {
            EXPECT_EQ(windowRow(run.end, 13), padded("Sure? ")) << c.key;
        } else {
            EXPECT_NE(window.find(padded("Sure? " + c.answer)), std::string::npos) << c.key << "\n" << window;
            EXPECT_EQ(windowRow(run.end, 13), padded("So what? ")) << c.key;
        }
    }
}

// The tracking scene in Flash style: message characters and wait tenths are both 100 ms,
// so the trace shows it as runs of 400 (appearing), 200 (walking, vanishing) and 100.
TEST(BrassmoorTracking, MarkerPathAndPace) {
    const std::string keys = startupKeys(false, 2) + " S";
    const MovieRun timing = playHeadless(program, keys, {}, 900);
    const double start = timing.loopStart(400, lastKeyRead(timing), 4);
    const double dots = timing.loopStart(800, start, 5);
    ASSERT_GT(start, 0);
    ASSERT_GT(dots, start);
    std::vector<std::pair<int, int>> runs;
    for (const DelayRun& run : timing.delayRuns(start)) {
        if (run.start >= dots) break;
        runs.emplace_back(run.ms, run.count);
    }
    const std::vector<std::pair<int, int>> expected = {
        {400, 4},
        {100, 16},
        {200, 20},
        {100, 29 + 50},
        {200, 31},
        {100, 45 + 100 + 17 + 100 + 14 + 100 + 46 + 100},
        {200, 4},
        {100, 25 + 50},
        {200, 7 + 4},
        {100, 25 + 50},
        {400, 4},
        {100, 30 + 71 + 20},
        {200, 24},
        {100, 20},
        {200, 4},
        {100, 61 + 30 + 10}};  // the last message, its wait and the analysis's first wait
    EXPECT_EQ(runs, expected);
    // 86 steps, two appearances, two vanishings, 65 s of waits and 349 characters.
    EXPECT_DOUBLE_EQ(dots - 1000 - start, 86 * 200 + 2 * 1600 + 2 * 800 + 65000 + 349 * 100);

    const double inTheBar = start + 1600 + 1600 + 20 * 200 + 50;
    const double beforeAnalysis = dots - 1000 - 50;
    const MovieRun run = playHeadless(program, keys, {inTheBar / 1000, beforeAnalysis / 1000}, 900);
    const Screen& bar = run.snapshots[0];
    EXPECT_EQ(bar.ch(67, 12), 237);
    EXPECT_EQ(bar.attribute(67, 12), 15);
    for (int column = 63; column <= 72; ++column) EXPECT_EQ(bar.ch(column, 16), ' ') << column;
    for (int row = 12; row <= 16; ++row) EXPECT_EQ(bar.ch(63, row), ' ') << row;

    // Every cell the marker passed is a white-on-black space, the last one included.
    struct Leg {
        int column1, row1, column2, row2;
    };
    const Leg legs[] = {{72, 16, 63, 16},
                        {63, 16, 63, 12},
                        {63, 12, 67, 12},
                        {67, 12, 60, 12},
                        {60, 12, 60, 10},
                        {60, 10, 62, 10},
                        {62, 10, 62, 9},
                        {62, 9, 61, 9},
                        {61, 9, 61, 8},
                        {61, 8, 60, 8},
                        {60, 8, 60, 9},
                        {60, 9, 54, 9},
                        {54, 9, 57, 9},
                        {57, 9, 57, 7},
                        {57, 7, 54, 7},
                        {67, 4, 67, 6},
                        {67, 6, 61, 6},
                        {61, 6, 61, 15},
                        {61, 15, 58, 15}};
    const Screen& path = run.snapshots[1];
    for (const Leg& leg : legs) {
        const int dc = leg.column2 > leg.column1 ? 1 : leg.column2 < leg.column1 ? -1 : 0;
        const int dr = leg.row2 > leg.row1 ? 1 : leg.row2 < leg.row1 ? -1 : 0;
        for (int c = leg.column1, r = leg.row1;; c += dc, r += dr) {
            EXPECT_EQ(path.ch(c, r), ' ') << c << "," << r;
            EXPECT_EQ(path.attribute(c, r), 15) << c << "," << r;
            if (c == leg.column2 && r == leg.row2) break;
        }
    }
    EXPECT_EQ(path.trimmedText(25), textOf(robberEntersHouse));
}

// Esc read by a wait ends the movie with exit code 0 at the end of that tenth; with
// effects on the colours fade out first.
TEST(BrassmoorEsc, InAWaitEndsTheMovieAtOnce) {
    for (const bool effects : {false, true}) {
        const MovieRun run = playHeadless(program, startupKeys(effects, 2) + " Esc@30");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(keyCodesRead(run).back(), 27);
        EXPECT_GT(run.exitTime(), 30000);
        EXPECT_LT(run.exitTime(), effects ? 31500 : 30250) << "effects " << effects;
    }
}

}  // namespace
