// The chase step on a screen whose every cell is different: the upper band's rotation,
// the lower band's sway and edge wear, and the still bottom row.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/console.h"
#include "engine/effects.h"
#include "tests/engine/machine_watch.h"

namespace {

// Character from the column, attribute from the row: no two cells alike.
Cell original(int row, int column) {
    return {static_cast<std::uint8_t>(32 + column), static_cast<std::uint8_t>(row)};
}

void paintOriginal(TestMachine& m) {
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const int at = 2 * ((row - 1) * 80 + column - 1);
            m.machine().video.cells[at] = original(row, column).first;
            m.machine().video.cells[at + 1] = original(row, column).second;
        }
    }
}

void steps(TestMachine& m, int count) {
    m.run([count] {
        for (int i = 0; i < count; ++i) chaseScrollStep();
    });
}

// Column of the original row each column of `row` now shows; 0 where the cell is not
// from that row at all.
std::vector<int> sourceColumns(const TestMachine& m, int row) {
    std::vector<int> sources;
    for (int column = 1; column <= 80; ++column) {
        const Cell cell = m.cell(row, column);
        sources.push_back(cell.second == row ? cell.first - 32 : 0);
    }
    return sources;
}

std::vector<int> shiftedBy(int offset) {  // column c shows original column c + offset
    std::vector<int> sources;
    for (int column = 1; column <= 80; ++column) sources.push_back(column + offset);
    return sources;
}

std::vector<int> rotatedBy(int steps) {
    std::vector<int> sources;
    for (int column = 1; column <= 80; ++column) sources.push_back((column - 1 + steps) % 80 + 1);
    return sources;
}

std::vector<int> leftShifted() {  // column 1 lost, column 80 doubled
    std::vector<int> sources = shiftedBy(1);
    sources[79] = 80;
    return sources;
}

std::vector<int> rightShifted() {  // column 80 lost, column 1 doubled
    std::vector<int> sources = shiftedBy(-1);
    sources[0] = 1;
    return sources;
}

std::vector<int> worn() {  // columns 1 and 80 hold copies of columns 2 and 79
    std::vector<int> sources = shiftedBy(0);
    sources[0] = 2;
    sources[79] = 79;
    return sources;
}

struct StepCase {
    const char* name;
    std::uint8_t phase;
    int steps;
    std::vector<int> lowerBand;
    std::uint8_t phaseAfter;
};

TEST(ChaseScrollStep, RotatesTheUpperBandSwaysTheLowerBandAndLeavesRow25) {
    const std::vector<StepCase> cases = {
        {"phase 0: the lower band waits a step", 0, 1, shiftedBy(0), 1},
        {"phase 0, two steps", 0, 2, leftShifted(), 2},
        {"phase 1 shifts left", 1, 1, leftShifted(), 2},
        {"phase 31 shifts left", 31, 1, leftShifted(), 32},
        {"phase 11 shifts right", 11, 1, rightShifted(), 12},
        {"phase 21 shifts right", 21, 1, rightShifted(), 22},
        {"phase 40 moves nothing and restarts the cycle", 40, 1, shiftedBy(0), 1},
        {"phase 5 moves nothing", 5, 1, shiftedBy(0), 6},
        {"a phase above 40 counts on and wraps", 250, 6, shiftedBy(0), 0},
        {"one cycle from phase 1 wears the edges", 1, 40, worn(), 1},
        {"one cycle from phase 0 takes a step more", 0, 41, worn(), 1},
        {"every further cycle returns to the worn band", 1, 120, worn(), 1},
        {"80 steps from phase 1", 1, 80, worn(), 1},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine m;
        paintOriginal(m);
        chasePhase = c.phase;
        steps(m, c.steps);
        EXPECT_EQ(chasePhase, c.phaseAfter);
        for (int row = 1; row <= 12; ++row)
            ASSERT_EQ(sourceColumns(m, row), rotatedBy(c.steps)) << "row " << row;
        for (int row = 13; row <= 24; ++row) ASSERT_EQ(sourceColumns(m, row), c.lowerBand) << "row " << row;
        ASSERT_EQ(sourceColumns(m, 25), shiftedBy(0));
    }
}

// Column 40 of the lower band, one step at a time through a whole sway: one column to
// the left for 10 steps, in place for 10, to the right for 10, in place for 10.
TEST(ChaseScrollStep, SwaysOnAFortyStepCycle) {
    for (const std::uint8_t start : {std::uint8_t{1}, std::uint8_t{0}}) {
        SCOPED_TRACE(start == 1 ? "from phase 1" : "from phase 0");
        TestMachine m;
        paintOriginal(m);
        chasePhase = start;
        if (start == 0) steps(m, 1);
        std::vector<int> offsets;
        for (int step = 1; step <= 40; ++step) {
            steps(m, 1);
            offsets.push_back(m.cell(18, 40).first - 32 - 40);
        }
        std::vector<int> expected;
        for (const int offset : {1, 0, -1, 0}) expected.insert(expected.end(), 10, offset);
        EXPECT_EQ(offsets, expected);
    }
}

TEST(ChaseScrollStep, TouchesNothingButTheCells) {
    TestMachine m;
    paintOriginal(m);
    chasePhase = 1;
    std::uint8_t attributeAfter = 0;
    int column = 0, row = 0;
    m.run([&] {
        gotoXY(7, 9);
        textAttribute = 0x35;
        chaseScrollStep();
        attributeAfter = textAttribute;
        column = cursorColumn();
        row = cursorRow();
    });
    EXPECT_EQ(attributeAfter, 0x35);
    EXPECT_EQ(column, 7);
    EXPECT_EQ(row, 9);
    EXPECT_TRUE(m.allEvents().empty()) << "a step never waits";
}

}  // namespace
