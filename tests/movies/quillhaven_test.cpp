// Movie two from start to end through key scripts: whole runs in every style, with and
// without effects and for both choices; the key choice's rules, the chase and the speech.
#include <gtest/gtest.h>

#include <span>
#include <tuple>

#include "movies/quillhaven/texts.h"
#include "tests/movies/movie_run.h"

namespace {

const std::string program = "quillhaven";

std::vector<TraceEvent> keyReads(const MovieRun& run) { return run.events("key_read"); }

// The chase runs steps back to back and leaves nothing in the trace, so a run stopped
// by its time limit in the chase ends with the chase's start: the end of the last
// delay or colour write.
double chaseStart(const MovieRun& run) {
    for (auto event = run.trace.rbegin(); event != run.trace.rend(); ++event) {
        if (event->ev == "delay") return event->t + event->ms;
        if (event->ev == "dac_write") return event->t;
    }
    return -1;
}

// A moment inside the ten seconds the choice's caption stands: no delay comes between
// the key and the caption (the fades wait for retraces), so the caption's own delays
// come first, one a character (two more for Weird's wave), then the wait.
double choiceCaptionMoment(const MovieRun& run, double choiceRead, int style, const Text& caption) {
    const int messageDelays = caption.length + (style == 3 ? 2 : 0);
    int seen = 0;
    for (const TraceEvent& event : run.trace) {
        if (event.t < choiceRead || event.ev != "delay") continue;
        if (++seen == messageDelays) return event.t + event.ms + 5000;
    }
    return -1;
}

struct Timeline {
    double choice = -1, chase = -1, gallery = -1;
};

// Discovery runs: the choice is answered when asked; the chase and the gallery are
// ended with Space once their loops run.
Timeline timelineOf(const std::string& keys) {
    Timeline timeline;
    const MovieRun toChase = playHeadless(program, keys, {}, 1200);
    timeline.choice = keyReads(toChase).back().t;
    timeline.chase = chaseStart(toChase);
    const MovieRun toGallery =
        playHeadless(program, keys + " " + keyAt("Space", timeline.chase + 1000), {}, 2400);
    timeline.gallery = toGallery.loopStart(250, timeline.chase);
    return timeline;
}

class WholeMovie : public testing::TestWithParam<std::tuple<int, bool, char>> {};

TEST_P(WholeMovie, PlaysToTheClosingLineWithTheChosenCaptionAndEscEndingOnlyTheChase) {
    const auto [style, effects, choice] = GetParam();
    const std::string toChoice = startupKeys(effects, style) + " " + choice;
    const Timeline timeline = timelineOf(toChoice);
    ASSERT_GT(timeline.gallery, timeline.chase);
    // Esc ends the chase like any other key; the movie goes on.
    const std::string keys =
        toChoice + " " + keyAt("Esc", timeline.chase + 1000) + " " + keyAt("Space", timeline.gallery + 5000);
    const Text& chosen = choice == '1' ? vowsToSaveFriend : obeysTheLetter;
    const MovieRun timing = playHeadless(program, keys);
    const double caption = choiceCaptionMoment(timing, timeline.choice, style, chosen);
    const MovieRun run = playHeadless(program, keys, {caption / 1000, timeline.chase / 1000 + 0.5});
    EXPECT_EQ(run.exitCode, 0) << run.err;

    EXPECT_EQ(run.snapshots[0].trimmedText(25), textOf(chosen));
    EXPECT_EQ(run.snapshots[1].trimmedText(25),
              std::string(15, ' ') + "[ Deja-Vu Shot! - Press any key when your bored ]");

    EXPECT_EQ(run.end.trimmedText(1), "Ninth, out");
    EXPECT_EQ(run.end.attribute(1, 1), 7);
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(run.end.trimmedText(row), "") << "row " << row;
    EXPECT_EQ(run.events("dac_write").empty(), !effects);
}

INSTANTIATE_TEST_SUITE_P(StylesEffectsAndChoices,
                         WholeMovie,
                         testing::Combine(testing::Values(1, 2, 3),
                                          testing::Bool(),
                                          testing::Values('1', '2')));

// The choice takes the codes from the keyboard as they come: a key typed while the
// picture fades in is read at once, an extended key counts by its second code, and
// every other key, Esc too, is read and dropped.
TEST(QuillhavenChoice, KeyRules) {
    const std::string start = startupKeys(true, 2);
    const Timeline timeline = timelineOf(start + " 1");
    const double fadingIn = timeline.choice - 300;
    struct Case {
        std::string keys;
        std::vector<int> codes;
        const Text* caption;
    };
    const std::vector<Case> cases = {
        {keyAt("2", fadingIn), {'2'}, &obeysTheLetter},
        {keyAt("x", fadingIn) + " 1", {'x', '1'}, &vowsToSaveFriend},
        {"Alt+N", {0, '1'}, &vowsToSaveFriend},
        {"Alt+M", {0, '2'}, &obeysTheLetter},
        {"Esc 2", {27, '2'}, &obeysTheLetter},
    };
    for (const Case& c : cases) {
        const std::string keys = start + " " + c.keys;
        const MovieRun timing = playHeadless(program, keys, {}, timeline.chase / 1000);
        const std::vector<TraceEvent> reads = keyReads(timing);
        ASSERT_EQ(reads.size(), startupKeyCount(true) + c.codes.size()) << c.keys;
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            EXPECT_EQ(reads[startupKeyCount(true) + i].code, c.codes[i]) << c.keys;
            EXPECT_NEAR(reads[startupKeyCount(true) + i].t, timeline.choice, 0.001) << c.keys;
        }
        const double caption = choiceCaptionMoment(timing, timeline.choice, 2, *c.caption);
        const MovieRun run = playHeadless(program, keys, {caption / 1000}, timeline.chase / 1000);
        EXPECT_EQ(run.snapshots[0].trimmedText(25), textOf(*c.caption)) << c.keys;
        EXPECT_EQ(run.exitCode, 3) << c.keys;  // still playing when the limit came
    }
}

// A key typed during the chase picture's fade-in: exactly one step runs, which turns
// the upper half one cell left and, in the sway's first phase, shifts the lower half
// left, losing its first column and doubling its last.
TEST(QuillhavenChase, RunsOneStepWhenAKeyIsWaiting) {
    const std::string keys = startupKeys(true, 2) + " 1";
    const Timeline timeline = timelineOf(keys);
    const MovieRun run = playHeadless(program,
                                      keys + " " + keyAt("x", timeline.chase - 200),
                                      {timeline.chase / 1000 - 0.001, timeline.chase / 1000 + 0.3},
                                      timeline.chase / 1000 + 10);
    EXPECT_NEAR(keyReads(run).back().t, timeline.chase, 0.001);
    EXPECT_EQ(keyReads(run).back().code, 'x');
    const Screen& before = run.snapshots[0];
    const Screen& after = run.snapshots[1];
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            int from = column;
            if (row <= 12) from = column % 80 + 1;
            if (row >= 13 && row <= 24 && column < 80) from = column + 1;
            EXPECT_EQ(after.ch(column, row), before.ch(from, row)) << column << "," << row;
            EXPECT_EQ(after.attribute(column, row), before.attribute(from, row)) << column << "," << row;
        }
    }
}

// An extended key ends the chase with its first code; its second code is still waiting
// when the speech begins, so the first row stops after one character and its wait
// after one tenth, which reads the code.
TEST(QuillhavenChase, ExtendedKeyCutsTheFirstSpeechRowShort) {
    const std::string keys = startupKeys(true, 2) + " 1";
    const Timeline timeline = timelineOf(keys);
    const std::string withF1 = keys + " " + keyAt("F1", timeline.chase + 1000);
    const MovieRun timing = playHeadless(program, withF1, {}, timeline.chase / 1000 + 30);
    const std::vector<TraceEvent> reads = keyReads(timing);
    ASSERT_GE(reads.size(), 2u);
    const TraceEvent& first = reads[reads.size() - 2];
    const TraceEvent& second = reads.back();
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(second.code, 59);
    EXPECT_GT(second.t, first.t);
    const MovieRun run = playHeadless(program, withF1, {second.t / 1000 + 0.001}, timeline.chase / 1000 + 30);
    EXPECT_EQ(run.snapshots[0].trimmedText(24), "H");
}

// The speech in Flash style is one run of 100 ms delays: each row's characters and its
// four seconds. The letter stands in magenta, and so does the line break of the empty
// row after it, whose wait then runs in light grey again.
TEST(QuillhavenSpeech, PaceAndTheLettersColours) {
    const std::string keys = startupKeys(true, 2) + " 1";
    const Timeline timeline = timelineOf(keys);
    const std::string withSpace = keys + " " + keyAt("Space", timeline.chase + 1000);
    const MovieRun timing = playHeadless(program, withSpace, {}, timeline.chase / 1000 + 300);
    DelayRun speech;
    for (const DelayRun& delays : timing.delayRuns(timeline.chase + 1000)) {
        if (delays.ms == 100 && delays.count > speech.count) speech = delays;
    }
    int beforeEmptyRow = 0;  // the tenths of rows 1 to 15
    for (const std::span<const Text> rows :
         {std::span<const Text>(speechOpening), std::span<const Text>(fanLetter)}) {
        for (const Text& row : rows) beforeEmptyRow += row.length + 40;
    }
    int characters = speechEnd.length;
    for (const std::span<const Text> rows : {std::span<const Text>(speechOpening),
                                             std::span<const Text>(fanLetter),
                                             std::span<const Text>(speechAnswer)}) {
        for (const Text& row : rows) characters += row.length;
    }
    EXPECT_EQ(speech.count, characters + 28 * 40);

    const double inEmptyRow = speech.start + 100.0 * (beforeEmptyRow + 20);
    const MovieRun run = playHeadless(
        program, withSpace, {inEmptyRow / 1000, (speech.end() - 1000) / 1000}, timeline.chase / 1000 + 300);
    const Screen& empty = run.snapshots[0];
    EXPECT_EQ(empty.trimmedText(23), textOf(fanLetter[std::size(fanLetter) - 1]));
    for (int column = 1; column <= 80; ++column) {
        for (const int row : {24, 25}) {
            EXPECT_EQ(empty.ch(column, row), ' ');
            EXPECT_EQ(empty.attribute(column, row), 5) << "row " << row << ", column " << column;
        }
    }

    // Speech row k stands on screen row k - 3 once row 28 is written on row 25.
    const Screen& end = run.snapshots[1];
    EXPECT_EQ(end.trimmedText(25), textOf(speechEnd));
    EXPECT_EQ(end.trimmedText(4), textOf(fanLetter[0]));
    EXPECT_EQ(end.attribute(1, 4), 13);  // '"' highlighted
    EXPECT_EQ(end.attribute(3, 4), 5);   // 'e'
    EXPECT_EQ(end.attribute(1, 3), 15);  // 'A' of the row before the letter
    EXPECT_EQ(end.attribute(2, 3), 7);
    EXPECT_EQ(end.attribute(2, 14), 7);  // 'o' of "Gosh!" after it
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(end.attribute(column, 13), 5) << "row 16 of the speech, column " << column;
        EXPECT_EQ(end.attribute(column, 17), 7) << "row 20 of the speech, column " << column;
    }
}

}  // namespace
