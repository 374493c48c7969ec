// The three message styles against the trace and the cells, and the centred writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/console.h"
#include "engine/frame.h"
#include "engine/text.h"
#include "tests/support/test_machine.h"

namespace {

// Each test builds a fresh TestMachine, runs a lambda of engine calls on it, then judges the
// result from the traced delays, the screen cells and the cursor and attribute globals, which keep
// their final values after the run. Pacing is checked through the delays, and drawing through
// characters and attributes read back separately. Tests that interrupt a style pass a key with a
// time in seconds, placed between two 100 ms ticks so that the tick which notices it is certain.
std::vector<std::int64_t> delays(const TestMachine& m) {
    std::vector<std::int64_t> ms;
    for (const auto& d : m.events("delay")) ms.push_back(d.v1);
    return ms;
}

std::vector<int> attributes(const TestMachine& m, int row, int from, int count) {
    std::vector<int> result;
    for (int column = from; column < from + count; ++column) result.push_back(m.cell(row, column).second);
    return result;
}

// Screen columns count from 1 and string positions from 0, hence the shift by one.
std::string text(const TestMachine& m, int row, int from, int count) {
    return m.rowText(row).substr(from - 1, count);
}

// Writes `message` at (1, 5) in attribute 7, in `style`, after the keys in `keys`.
void message(int style, const Text& message) {
    movieSettings.messageStyle = static_cast<std::uint8_t>(style);
    gotoXY(1, 5);
    textAttribute = 7;
    showMessage(message);
}

TEST(Typewriter, HighlightsAllButSmallLettersAndWaitsFiftyTo299MsEach) {
    TestMachine m;
    m.run([] { message(1, "Ab c"); });
    EXPECT_EQ(text(m, 5, 1, 4), "Ab c");
    EXPECT_EQ(attributes(m, 5, 1, 4), (std::vector<int>{15, 7, 15, 7}));
    const auto ms = delays(m);
    ASSERT_EQ(ms.size(), 4u);
    for (auto d : ms) {
        EXPECT_GE(d, 50);
        EXPECT_LE(d, 299);
    }
    EXPECT_EQ(textAttribute, 7);
    EXPECT_EQ(cursorColumn(), 5);
}

// The highlight is the attribute plus 8, modulo 256: not bit 3 set (0Fh), not capped
// at FFh (FCh); every character but a to z is lit, 'z' and its neighbours included.
TEST(Styles, HighlightIsAttributePlusEightForAllButSmallLetters) {
    // The sample holds both ends of a to z and the characters just outside them, '`' and '{', so a
    // range test off by one at either end fails.
    const Text sample = "az{@`09";
    const bool lit[] = {false, false, true, true, true, true, true};
    for (const int style : {1, 2}) {
        for (const std::uint8_t attribute : {0x0F, 0xFC, 0x17}) {
            TestMachine m;
            m.run([&] {
                movieSettings.messageStyle = static_cast<std::uint8_t>(style);
                gotoXY(1, 5);
                textAttribute = attribute;
                showMessage(sample);
            });
            // 0Fh gives 17h, where setting bit 3 would leave 0Fh; FCh gives 104h, which wraps to
            // 04h; 17h gives 1Fh, the plain case.
            const int bright = (attribute + 8) % 256;
            std::vector<int> expected;
            for (const bool on : lit) expected.push_back(on ? bright : attribute);
            EXPECT_EQ(attributes(m, 5, 1, 7), expected)
                << "style " << style << ", attribute " << int(attribute);
        }
    }
    TestMachine weird;
    weird.run([&] {
        movieSettings.messageStyle = 3;
        gotoXY(1, 5);
        textAttribute = 0xFC;
        showMessage(sample);
    });
    EXPECT_EQ(attributes(weird, 5, 1, 7), std::vector<int>(7, 0x04)) << "every character ends lit";
}

// Enough draws that a range one short at either end would show.
TEST(Typewriter, DelaysCoverFiftyTo299MsExactly) {
    TestMachine m;
    m.run([] {
        // Small letters in one long message: 12 × 255 = 3060 draws over 250 possible values. If
        // the draws are even and independent, a given end is missed about once in 200,000 runs.
        const std::string letters(255, 'x');
        for (int i = 0; i < 12; ++i) message(1, letters.c_str());
    });
    const auto ms = delays(m);
    ASSERT_EQ(ms.size(), 12u * 255u);
    EXPECT_EQ(*std::min_element(ms.begin(), ms.end()), 50);
    EXPECT_EQ(*std::max_element(ms.begin(), ms.end()), 299);
}

TEST(Flash, RunsAGreyBlockAheadAtTenCharactersASecond) {
    TestMachine m;
    m.run([] { message(2, "Hi there"); });
    EXPECT_EQ(delays(m), std::vector<std::int64_t>(8, 100));
    EXPECT_EQ(text(m, 5, 1, 9), "Hi there ") << "the block is gone at the end";
    EXPECT_EQ(attributes(m, 5, 1, 3), (std::vector<int>{15, 7, 15})) << "the space is lit too";
    EXPECT_EQ(cursorColumn(), 9);
    // Ticks end at 100, 200 and 300 ms, so a key at 250 ms is noticed after the third. "Hi " is
    // then on screen, and column 4 must be blank because the block is removed on an early stop
    // too.
    TestMachine midway("a@0.25");
    midway.run([] { message(2, "Hi there"); });
    EXPECT_EQ(text(midway, 5, 1, 5), "Hi   ") << "stopped after its third character";
}

TEST(Flash, TheBlockStandsAheadWhileItRuns) {
    // 0.15 s falls inside the second tick: "Hi" fills columns 1 and 2, and the block stands in
    // column 3.
    TestMachine m("", 0.15);
    m.run([] { message(2, "Hi there"); });
    EXPECT_EQ(m.cell(5, 3), std::make_pair(std::uint8_t{254}, std::uint8_t{8}));
}

TEST(Weird, TakesLengthPlusTwoTicksAndEndsAllHighlighted) {
    TestMachine m;
    m.run([] { message(3, "Odd one"); });
    // Seven characters plus two: a character appears in 8, turns 7 a tick later and 15 a tick
    // after that, so the last one needs two more ticks to end lit.
    EXPECT_EQ(delays(m), std::vector<std::int64_t>(9, 100));
    EXPECT_EQ(text(m, 5, 1, 7), "Odd one");
    EXPECT_EQ(attributes(m, 5, 1, 7), std::vector<int>(7, 15));
    EXPECT_EQ(cursorColumn(), 8);
    EXPECT_EQ(textAttribute, 7) << "showMessage restores the attribute";
}

TEST(Weird, AKeyFreezesTheWave) {
    TestMachine m("x@0.45");  // seen after the fifth tick
    m.run([] { message(3, "abcdefgh"); });
    EXPECT_EQ(text(m, 5, 1, 8), "abcde   ");
    EXPECT_EQ(attributes(m, 5, 1, 5), (std::vector<int>{15, 15, 15, 7, 8}));
    // Column 5 has just appeared, column 4 has turned 7 and column 3 has turned 15. The cursor at
    // 4 shows that a tick writes the newest cell first and the lit one last.
    EXPECT_EQ(cursorColumn(), 4) << "right after the character written last";
}

struct Waiting {
    int style;
    const char* shown;
    // Counts the style's own delays only; the test's opening delay is added in the comparison.
    std::size_t delays;
};

TEST(Styles, AKeyAlreadyWaitingStopsAfterOneCharacterOrNone) {
    // Styles 1 and 2 look for a key after writing a character and waiting, so one gets through;
    // style 3 looks before its first character.
    for (const Waiting w : {Waiting{1, "H", 1}, Waiting{2, "H", 1}, Waiting{3, "", 0}}) {
        TestMachine m("k@0");
        m.run([&] {
            delayMs(1);
            message(w.style, "Hello");
            EXPECT_TRUE(keyPressed()) << "the key stays waiting";
        });
        EXPECT_EQ(text(m, 5, 1, 5), std::string(w.shown) + std::string(5 - std::strlen(w.shown), ' '))
            << "style " << w.style;
        EXPECT_EQ(delays(m).size(), w.delays + 1) << "style " << w.style;
    }
}

TEST(Styles, AnEmptyMessageOnlyClearsTheRestOfTheRow) {
    for (int style = 1; style <= 3; ++style) {
        TestMachine m;
        m.run([&] {
            gotoXY(1, 5);
            writeText("0123456789");
            // Starting at column 4 shows that the clearing begins at the cursor: "012" to its left
            // must survive. The helper above would move back to column 1, so showMessage is called
            // directly.
            gotoXY(4, 5);
            movieSettings.messageStyle = static_cast<std::uint8_t>(style);
            showMessage("");
        });
        EXPECT_EQ(text(m, 5, 1, 10), "012       ") << "style " << style;
        // Style 3 skips its two extra ticks as well when there is nothing to show.
        EXPECT_TRUE(m.events("delay").empty());
    }
}

TEST(Styles, AMessageOnTheBottomRowThenNewLineScrollsUp) {
    TestMachine m;
    m.run([] {
        movieSettings.messageStyle = 2;
        gotoXY(1, 25);
        showMessage("bottom");
        newLine();
    });
    // Row 24 proves a single scroll, the one from newLine; had the message itself scrolled the
    // screen, the text would be higher up.
    EXPECT_EQ(text(m, 24, 1, 6), "bottom");
    EXPECT_EQ(m.rowText(25), std::string(80, ' '));
}

TEST(Centred, ColumnFollowsTheWindowAndTheLength) {
    // The column is (80 + 1) div 2 less length div 2: 40 - 5 = 35 for both 10 and 11, 40 - 39 = 1
    // for 79, and 40 - 0 = 40 for 1.
    const std::pair<int, int> cases[] = {{10, 35}, {11, 35}, {79, 1}, {1, 40}};
    for (const auto& [length, column] : cases) {
        TestMachine m;
        m.run([&, length = length] {
            gotoXY(1, 3);
            writeCentered(repeatChar(static_cast<std::uint8_t>(length), 'x'));
        });
        EXPECT_EQ(m.rowText(3).find('x'), static_cast<std::size_t>(column - 1)) << length;
    }
    TestMachine full;
    full.run([] {
        gotoXY(7, 3);
        // Here the formula gives 40 - 40 = 0, which is no column, so the cursor stays at 7.
        writeCentered(repeatChar(80, 'y'));
    });
    EXPECT_EQ(full.rowText(3).find('y'), 6u) << "an 80-character text starts at the current column";
    TestMachine window;
    window.run([] {
        setWindow(52, 5, 69, 17);
        writeCenteredLine("abcd");
    });
    EXPECT_EQ(window.rowText(5).find("abcd"), 57u)
        << "window column (18 + 1) div 2 - 2 = 7 is screen column 58";
    // The row is counted within the window: the text went on window row 1, screen row 5, and the
    // line break moved down one.
    EXPECT_EQ(cursorRow(), 2);
}

TEST(RepeatChar, GivesCountCopies) {
    EXPECT_EQ(repeatChar(0, '-').length, 0);
    const Text three = repeatChar(3, '-');
    // The string is built from the length, so the check does not depend on a terminating NUL.
    EXPECT_EQ(std::string(three.chars, three.chars + three.length), "---");
    EXPECT_EQ(repeatChar(255, ' ').length, 255);
}

}  // namespace
