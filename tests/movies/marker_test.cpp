// The tracker marker of movie one: its animations, its walks and what it leaves behind.
#include <gtest/gtest.h>

#include "engine/console.h"
#include "movies/brassmoor/marker.h"
#include "tests/support/test_machine.h"

namespace {

// These tests check the marker on a simulated machine, by the cells left on the screen and the
// time that passes. Each one makes a fresh TestMachine and runs a script that begins with
// placeMarkerOnStreets, so every walk starts from column 10, row 6 at 1600 ms. Appearing waits in
// 400 ms delays, walking and vanishing in 200 ms ones, which lets delayCount tell them apart.
// Cells are read as (row, column), but the marker is placed by (column, row).
constexpr std::uint8_t glyph = 237;
constexpr std::uint8_t white = 15;

// A street of '#' in green on rows 4 to 8, and the marker placed at (10, 6).
void placeMarkerOnStreets() {
    // Green differs from the marker's white, so a street cell left alone can be told from one the
    // marker has blanked.
    textAttribute = 2;
    for (int row = 4; row <= 8; ++row) {
        gotoXY(1, row);
        writeText("####################");
    }
    // The attribute and glyph are set before the appearance, as the tests expect the marker's cell
    // to hold exactly this pair.
    textAttribute = white;
    markerGlyph = glyph;
    markerAppear(10, 6);
}

int delayCount(const TestMachine& machine, std::int64_t ms) {
    int count = 0;
    for (const TestMachine::Event& event : machine.events("delay")) count += event.v1 == ms;
    return count;
}

TEST(Marker, AppearsInFourFramesAndTakesItsPlace) {
    TestMachine machine;
    machine.run(placeMarkerOnStreets);
    EXPECT_EQ(delayCount(machine, 400), 4);
    EXPECT_DOUBLE_EQ(machine.nowMs(), 1600);
    EXPECT_EQ(machine.cell(6, 10), std::make_pair(glyph, white));
    EXPECT_EQ(markerColumn, 10);
    EXPECT_EQ(markerRow, 6);
}

struct Walk {
    const char* name;
    void (*walk)(std::uint8_t);
    std::uint8_t target;
    int endColumn, endRow;
    std::vector<std::pair<int, int>> blanked;  // (column, row) cells left as spaces
};

TEST(Marker, WalksStepOnceMoreThanTheDistanceAndBlankWhatTheyPass) {
    const std::vector<Walk> walks = {
        {"right", markerRightTo, 13, 13, 6, {{10, 6}, {11, 6}, {12, 6}}},
        {"left", markerLeftTo, 8, 8, 6, {{10, 6}, {9, 6}}},
        {"up", markerUpTo, 4, 10, 4, {{10, 6}, {10, 5}}},
        {"down", markerDownTo, 8, 10, 8, {{10, 6}, {10, 7}}},
    };
    for (const Walk& walk : walks) {
        TestMachine machine;
        machine.run([&] {
            placeMarkerOnStreets();
            walk.walk(walk.target);
        });
        // The starting cell is among the blanked ones, so their number equals the distance: right
        // from 10 to 13 blanks three cells and takes four steps, ending at 1600 + 800 = 2400 ms.
        const int steps = static_cast<int>(walk.blanked.size()) + 1;
        EXPECT_EQ(delayCount(machine, 200), steps) << walk.name;
        EXPECT_DOUBLE_EQ(machine.nowMs(), 1600 + 200 * steps) << walk.name;
        EXPECT_EQ(machine.cell(walk.endRow, walk.endColumn), std::make_pair(glyph, white)) << walk.name;
        EXPECT_EQ(markerColumn, walk.endColumn) << walk.name;
        EXPECT_EQ(markerRow, walk.endRow) << walk.name;
        for (const auto& [column, row] : walk.blanked) {
            EXPECT_EQ(machine.cell(row, column), std::make_pair(std::uint8_t{' '}, white))
                << walk.name << " at " << column << "," << row;
        }
    }
}

TEST(Marker, WalksTowardsTheWrongSideDoNothingAndTakeNoTime) {
    TestMachine machine;
    machine.run([] {
        placeMarkerOnStreets();
        // Each target lies just behind the marker for its direction, here column 9 for a walk
        // right from 10, so not even the one extra step may run.
        markerRightTo(9);
        markerLeftTo(11);
        markerUpTo(7);
        markerDownTo(5);
    });
    EXPECT_EQ(delayCount(machine, 200), 0);
    EXPECT_DOUBLE_EQ(machine.nowMs(), 1600);
    EXPECT_EQ(machine.cell(6, 10), std::make_pair(glyph, white));
}

// Its first step lands on its own cell: drawn and blanked at once.
TEST(Marker, WalkToItsOwnRowErasesItAndStaysPut) {
    TestMachine machine;
    machine.run([] {
        placeMarkerOnStreets();
        markerUpTo(6);
    });
    EXPECT_EQ(delayCount(machine, 200), 1);
    EXPECT_EQ(machine.cell(6, 10), std::make_pair(std::uint8_t{' '}, white));
    EXPECT_EQ(markerColumn, 10);
    EXPECT_EQ(markerRow, 6);
}

TEST(Marker, VanishesFromItsStoredCellAndAppearsElsewhereWithoutTouchingIt) {
    TestMachine machine;
    machine.run([] {
        placeMarkerOnStreets();
        markerVanish();
        markerAppear(15, 8);
    });
    EXPECT_EQ(delayCount(machine, 200), 4);
    // Four frames of 400 ms, four of 200 ms to vanish and four of 400 ms to appear again make 4000
    // ms.
    EXPECT_DOUBLE_EQ(machine.nowMs(), 1600 + 800 + 1600);
    EXPECT_EQ(machine.cell(6, 10), std::make_pair(std::uint8_t{' '}, white));
    EXPECT_EQ(machine.cell(8, 15), std::make_pair(glyph, white));
    EXPECT_EQ(machine.cell(6, 11), std::make_pair(std::uint8_t{'#'}, std::uint8_t{2}));
}

// No key cuts an animation short: a key typed meanwhile is still waiting afterwards.
TEST(Marker, LeavesKeysForTheNextWait) {
    // The key arrives at 0.5 s, while the marker is still appearing, so it is already waiting
    // throughout the walk.
    TestMachine machine("x@0.5");
    machine.run([] {
        placeMarkerOnStreets();
        markerRightTo(15);
    });
    EXPECT_DOUBLE_EQ(machine.nowMs(), 1600 + 6 * 200);
    EXPECT_TRUE(machine.events("key_read").empty());
}

}  // namespace
