// The text screen's operations: window, teletype output, control codes, scrolling.
#include <gtest/gtest.h>

#include "engine/console.h"
#include "tests/support/test_machine.h"

namespace {

// Drives the text screen through the engine's own functions and inspects what is left. Each test
// that needs a screen builds a TestMachine and passes run a function that sets windows, moves the
// cursor and writes. Afterwards cells and events are read from the machine, while cursor, window
// and attribute come from the engine's free functions. Cells are addressed in screen coordinates,
// but cursor positions count from the window's corner, so the two differ once a window is set.
// This helper joins the characters of one screen row, both end columns included.
std::string cells(const TestMachine& m, int row, int from, int to) {
    std::string text;
    for (int column = from; column <= to; ++column) text += static_cast<char>(m.cell(row, column).first);
    return text;
}

struct WindowCase {
    const char* name;
    const char* text;
    const char* rows[2];  // window rows 1 and 2, columns 10..14
    int column, row;      // the cursor afterwards, in the window
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

// A window of 5 columns by 2 rows at screen columns 10..14, rows 5..6.
class SmallWindow : public testing::TestWithParam<WindowCase> {};

TEST_P(SmallWindow, WritesWrapsAndScrolls) {
    const WindowCase& c = GetParam();
    TestMachine m;
    m.run([&] {
        setWindow(10, 5, 14, 6);
        textAttribute = 0x1E;
        writeText(c.text);
    });
    EXPECT_EQ(cells(m, 5, 10, 14), c.rows[0]);
    EXPECT_EQ(cells(m, 6, 10, 14), c.rows[1]);
    EXPECT_EQ(cursorColumn(), c.column);
    EXPECT_EQ(cursorRow(), c.row);
    // Column 9 touches the window's left edge and row 7 lies just below it, where a wrong wrap or
    // scroll would leave text.
    EXPECT_EQ(cells(m, 5, 9, 9), " ") << "nothing outside the window";
    EXPECT_EQ(cells(m, 7, 10, 14), "     ");
}

// The cursor wraps as soon as a row is full, so ten letters already scroll the window: "fghij"
// moves up and the cursor waits at column 1 of a blank row 2. A line feed changes only the row:
// after "ab" the cursor is in column 3, so "cd" lands in columns 3 and 4 of the next row.
INSTANTIATE_TEST_SUITE_P(
    Teletype,
    SmallWindow,
    testing::Values(WindowCase{"wrap", "abcdefg", {"abcde", "fg   "}, 3, 2},
                    WindowCase{"bottomRightScrolls", "abcdefghij", {"fghij", "     "}, 1, 2},
                    WindowCase{"scrollKeepsWriting", "abcdefghijkl", {"fghij", "kl   "}, 3, 2},
                    WindowCase{"carriageReturn", "abc\rX", {"Xbc  ", "     "}, 2, 1},
                    WindowCase{"lineFeedKeepsColumn", "ab\ncd", {"ab   ", "  cd "}, 5, 2},
                    WindowCase{"lineFeedAtBottomScrolls", "a\n\nb", {"     ", " b   "}, 3, 2},
                    WindowCase{"backspaceStopsAtLeftEdge", "ab\b\b\bX", {"Xb   ", "     "}, 2, 1},
                    WindowCase{"bellPrintsNothing", "a\ab", {"ab   ", "     "}, 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Door, ScrolledRowIsBlankInTheTextAttribute) {
    TestMachine m;
    m.run([] {
        setWindow(10, 5, 14, 6);
        textAttribute = 0x1E;
        writeText("abcdefghij");
    });
    // The tenth letter scrolls the window once, so row 6 is the new blank row and the f that began
    // it is now in row 5 with its attribute.
    EXPECT_EQ(m.cell(6, 10), std::make_pair(std::uint8_t{' '}, std::uint8_t{0x1E}));
    EXPECT_EQ(m.cell(5, 10), std::make_pair(std::uint8_t{'f'}, std::uint8_t{0x1E}));
}

TEST(Door, BellReachesTheFrontEnd) {
    TestMachine m;
    m.run([] { writeChar(7); });
    EXPECT_EQ(m.events("beep").size(), 1u);
}

TEST(Door, InsertLineAndClearToLineEndStayInsideTheWindow) {
    TestMachine m;
    m.run([] {
        for (int row = 1; row <= 25; ++row) {
            gotoXY(1, row);
            writeText(Text("ABCDEFGHIJKLMNOP"));
        }
        // Window column c is screen column c + 2 and window row r is screen row r + 1. The insert
        // at (2, 2) therefore blanks screen row 3 from column 3 to 6, although the cursor is not
        // at the left edge, and the clear from (3, 1) blanks columns 5 and 6 of screen row 2.
        setWindow(3, 2, 6, 4);  // columns 3..6, rows 2..4
        gotoXY(2, 2);
        textAttribute = 0x20;
        insertLine();
        gotoXY(3, 1);
        clearToLineEnd();
    });
    EXPECT_EQ(cells(m, 1, 1, 8), "ABCDEFGH");
    EXPECT_EQ(cells(m, 2, 1, 8), "ABCD  GH") << "clearToLineEnd from window column 3";
    EXPECT_EQ(cells(m, 3, 1, 8), "AB    GH") << "the inserted blank row";
    EXPECT_EQ(cells(m, 4, 1, 8), "ABCDEFGH") << "rows below moved down, the bottom one lost";
    EXPECT_EQ(cells(m, 5, 1, 8), "ABCDEFGH");
    EXPECT_EQ(m.cell(3, 3).second, 0x20);
    EXPECT_EQ(cursorColumn(), 3);
    EXPECT_EQ(cursorRow(), 1);
}

TEST(Door, GotoOutsideTheWindowAndInvalidWindowsAreIgnored) {
    TestMachine m;
    m.run([] {
        // This window is 18 columns by 13 rows, so column 19 and row 14 are the first positions
        // outside it.
        setWindow(52, 5, 69, 17);
        gotoXY(4, 3);
        gotoXY(19, 1);  // one column past the right edge
        gotoXY(1, 14);  // one row below the bottom
        gotoXY(0, 1);
        // A refused window must also leave the cursor alone: a valid setWindow would home it, and
        // the checks expect it still at (4, 3).
        setWindow(10, 5, 9, 6);   // right before left
        setWindow(1, 1, 81, 25);  // off screen
        setWindow(1, 0, 80, 25);
    });
    EXPECT_EQ(cursorColumn(), 4);
    EXPECT_EQ(cursorRow(), 3);
    EXPECT_EQ(windowWidth(), 18);
}

TEST(Door, SetWindowAndClearScreenHomeTheCursor) {
    TestMachine m;
    m.run([] {
        gotoXY(40, 20);
        setWindow(52, 5, 69, 17);
        // Since setWindow homes the cursor, the x lands on screen cell (5, 52). It also moves the
        // cursor on, so the final position shows that clearScreen homes it too.
        writeChar('x');
        textAttribute = 3;
        clearScreen();
    });
    EXPECT_EQ(cursorColumn(), 1);
    EXPECT_EQ(cursorRow(), 1);
    EXPECT_EQ(m.cell(5, 52), std::make_pair(std::uint8_t{' '}, std::uint8_t{3}));
    EXPECT_EQ(m.cell(5, 51).second, 7) << "outside the window";
}

TEST(Door, WriteCharAttributeKeepsTheCursorAndControlCodes) {
    TestMachine m;
    m.run([] {
        gotoXY(5, 5);
        textAttribute = 15;
        // Code 13 is drawn as a character here rather than acting as a carriage return. The cursor
        // stays put, so the next call overwrites the same cell.
        writeCharAttribute(13);
        writeCharAttribute(237);
    });
    EXPECT_EQ(m.cell(5, 5), std::make_pair(std::uint8_t{237}, std::uint8_t{15}));
    EXPECT_EQ(cursorColumn(), 5);
}

TEST(Door, TextModeResetsScreenWindowAndAttribute) {
    TestMachine m;
    m.run([] {
        // Window, attribute and text are moved away from their startup state first, so the checks
        // show what setTextMode puts back; the window goes from 11 columns to 80.
        setWindow(10, 10, 20, 20);
        textAttribute = 0x4F;
        writeText("junk");
        setCursorShape(0x20, 0x20);
        setTextMode(3);
    });
    EXPECT_EQ(m.rowText(10), std::string(80, ' '));
    EXPECT_EQ(textAttribute, startupAttribute);
    EXPECT_EQ(windowWidth(), 80);
    EXPECT_EQ(cursorColumn(), 1);
    EXPECT_TRUE(m.machine().video.cursorVisible());
    EXPECT_EQ(m.events("mode_set").size(), 1u);
}

TEST(Door, LongTextsKeepTheirFirst255Characters) {
    const std::string long300(300, 'x');
    EXPECT_EQ(Text(long300.c_str()).length, 255);
    EXPECT_EQ(Text("").length, 0);
}

TEST(Door, RandomBelowStaysInRangeAndZeroGivesZero) {
    TestMachine m;
    m.run([] {
        EXPECT_EQ(randomBelow(0), 0);
        for (int i = 0; i < 1000; ++i) EXPECT_LT(randomBelow(7), 7);
    });
}

TEST(Door, UnseededRandomRepeatsAndSeedingUsesTheTimeOfDay) {
    std::vector<int> first, second;
    {
        // Each block ends its machine before the next is built, so the four sequences all begin
        // from a fresh start.
        TestMachine m;
        m.run([&] {
            for (int i = 0; i < 5; ++i) first.push_back(randomBelow(1000));
        });
    }
    {
        TestMachine m;
        m.run([&] {
            for (int i = 0; i < 5; ++i) second.push_back(randomBelow(1000));
        });
    }
    EXPECT_EQ(first, second);
    std::vector<int> seededNow, seededLater;
    {
        TestMachine m;
        m.run([&] {
            seedRandom();
            for (int i = 0; i < 5; ++i) seededNow.push_back(randomBelow(1000));
        });
    }
    {
        TestMachine m;
        m.run([&] {
            // Ten milliseconds is one hundredth of a second, enough to change the time of day that
            // the seed is taken from.
            delayMs(10);
            seedRandom();
            for (int i = 0; i < 5; ++i) seededLater.push_back(randomBelow(1000));
        });
    }
    EXPECT_NE(seededNow, first);
    EXPECT_NE(seededNow, seededLater) << "a hundredth later is another seed";
}

TEST(Door, DelayZeroReturnsAtOnce) {
    TestMachine m;
    m.run([] {
        delayMs(0);
        delayMs(250);
    });
    EXPECT_EQ(m.nowMs(), 250);
    // Two delays were asked for but one event is expected: a delay of 0 leaves no trace.
    EXPECT_EQ(m.events("delay").size(), 1u);
}

TEST(Door, TerminateEndsTheRunWithItsCode) {
    TestMachine m;
    // The code given to terminate comes back as the result of run.
    EXPECT_EQ(m.run([] { terminate(0); }), 0);
    ASSERT_EQ(m.events("exit").size(), 1u);
}

}  // namespace
