// Text pages: where the lines land, how long a page holds, what the palette does
// around it, and the line buffer's cut to 80 characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame.h"
#include "engine/pages.h"
#include "tests/engine/machine_watch.h"

namespace {

// Line k of a test page is its length in copies of the letter 'A' + k - 1.
std::vector<Text> letterLines(const std::vector<int>& lengths) {
    std::vector<Text> lines;
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        Text text;
        text.length = static_cast<std::uint8_t>(lengths[k]);
        std::fill_n(text.chars, text.length, static_cast<std::uint8_t>('A' + k));
        lines.push_back(text);
    }
    return lines;
}

std::string expectedRow(int length, char letter) {
    std::string row(80, ' ');
    const int start = std::max(1, 40 - length / 2);
    row.replace(
        static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length), std::string(length, letter));
    return row;
}

std::string sampledRow(const ScreenSamples::Sample& sample, int row) {
    std::string text;
    for (int column = 1; column <= 80; ++column) text += static_cast<char>(sample.cell(row, column).first);
    return text;
}

struct PlacementCase {
    const char* name;
    std::vector<int> lengths;
    std::vector<int> rows;  // the row of each line
};

// Sampled 50 ms into the hold; without effects the lines are written at 1000 ms.
TEST(ShowTextPage, CentresTheBlockOnRowThirteen) {
    std::vector<int> fifteen(15, 11);
    std::vector<int> fifteenRows;
    for (int row = 6; row <= 20; ++row) fifteenRows.push_back(row);
    const std::vector<PlacementCase> cases = {
        {"one line", {10}, {13}},
        {"two lines sit half a row higher", {25, 23}, {12, 13}},
        {"five lines", {30, 1, 2, 79, 50}, {11, 12, 13, 14, 15}},
        {"fifteen lines", fifteen, fifteenRows},
        {"a blank line keeps its row", {10, 0, 12}, {12, 13, 14}},
        {"80 characters wrap and leave an empty row", {10, 80, 10}, {12, 13, 15}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine m;
        movieSettings.effectsEnabled = false;
        ScreenSamples at(m, {1050});
        const std::vector<Text> lines = letterLines(c.lengths);
        m.run([&] {
            setPageLines(lines);
            showTextPage(static_cast<std::uint8_t>(lines.size()));
        });
        ASSERT_EQ(at.samples.size(), 1U);
        std::vector<std::string> expected(26, std::string(80, ' '));
        for (std::size_t k = 0; k < c.lengths.size(); ++k) {
            expected[static_cast<std::size_t>(c.rows[k])] =
                expectedRow(c.lengths[k], static_cast<char>('A' + k));
        }
        for (int row = 1; row <= 25; ++row)
            EXPECT_EQ(sampledRow(at.samples[0], row), expected[row]) << "row " << row;
    }
}

struct HoldCase {
    const char* name;
    std::vector<int> lengths;
    const char* keys;
    const char* withEffects;
    const char* withoutEffects;
};

// A hold is 1.5 tenths a character, the half tenth dropped once for the whole page.
// Without effects the one-second pause and the hold run together in the trace.
TEST(ShowTextPage, HoldsByItsCharactersAndFadesAroundThem) {
    const std::vector<HoldCase> cases = {
        {"25 + 23 characters", {25, 23}, "", "R W1 wait1000 W51 wait7200 R W64", "wait8200"},
        {"one line of 49", {49}, "", "R W1 wait1000 W51 wait7300 R W64", "wait8300"},
        {"a blank line and 30, 16, 27, 32",
         {0, 30, 16, 27, 32},
         "",
         "R W1 wait1000 W51 wait15700 R W64",
         "wait16700"},
        {"fifteen lines of 79",
         std::vector<int>(15, 79),
         "",
         "R W1 wait1000 W51 wait177700 R W64",
         "wait178700"},
        {"a key ends the hold", {25, 23}, "a@3.05", nullptr, "wait3100 K97"},
        {"no lines hold until a key", {}, "a@20.05", nullptr, "wait20100 K97"},
    };
    for (const HoldCase& c : cases) {
        for (const bool effects : {true, false}) {
            const char* expected = effects ? c.withEffects : c.withoutEffects;
            if (expected == nullptr) continue;
            SCOPED_TRACE(std::string(c.name) + (effects ? " with effects" : " without effects"));
            TestMachine m(c.keys);
            movieSettings.effectsEnabled = effects;
            const std::vector<Text> lines = letterLines(c.lengths);
            m.run([&] {
                setPageLines(lines);
                showTextPage(static_cast<std::uint8_t>(lines.size()));
            });
            EXPECT_EQ(traceSignature(m.allEvents()), expected);
        }
    }
}

TEST(ShowTextPage, ReturnsOnABlankScreenWithTheColoursItFound) {
    TestMachine m;
    DacTable shown = m.dac();
    shown[3] = 17;  // a palette of the caller's, not the adapter's default
    m.machine().video.dac = shown;
    const std::vector<Text> lines = letterLines({20, 30});
    std::uint8_t attributeAfter = 0;
    m.run([&] {
        textAttribute = 0x1A;
        setPageLines(lines);
        showTextPage(2);
        attributeAfter = textAttribute;
    });
    EXPECT_EQ(m.dac(), shown);
    EXPECT_EQ(attributeAfter, 0x1A);
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(m.cell(row, column), Cell(' ', 0x1A));
        }
    }
    EXPECT_EQ(m.machine().video.cursorRow, 0);
    EXPECT_EQ(m.machine().video.cursorColumn, 0);
    EXPECT_EQ(PageLines[1].length, 30);
}

TEST(PageLinesBuffer, KeepsTheFirst80CharactersAndNoMoreThan15Lines) {
    TestMachine m;
    Text longText;
    longText.length = 100;
    for (int i = 0; i < 100; ++i) longText.chars[i] = static_cast<std::uint8_t>('0' + i % 10);
    setPageLine(3, longText);
    EXPECT_EQ(PageLines[2].length, 80);
    EXPECT_EQ(PageLines[2].chars[79], '9');

    setPageLine(16, longText);  // no line 16: nothing is written past the buffer
    setPageLine(0, longText);

    const std::vector<Text> seventeen = letterLines(std::vector<int>(17, 5));
    setPageLines(seventeen);
    EXPECT_EQ(PageLines[14].chars[0], 'A' + 14);

    // A count above 15 shows the 15 lines of the buffer, placed as a page of 15.
    movieSettings.effectsEnabled = false;
    ScreenSamples at(m, {1050});
    m.run([] { showTextPage(200); });
    ASSERT_EQ(at.samples.size(), 1U);
    EXPECT_EQ(sampledRow(at.samples[0], 6), expectedRow(5, 'A'));
    EXPECT_EQ(sampledRow(at.samples[0], 20), expectedRow(5, 'O'));
    EXPECT_EQ(sampledRow(at.samples[0], 21), std::string(80, ' '));
}

}  // namespace
