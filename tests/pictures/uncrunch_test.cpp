// The crunched-screen decoder: each code and edge of the stream against the cells it
// must leave, and random streams that must never write outside the page.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/pictures.h"
#include "tests/pictures/guarded_page.h"

namespace {

// Runs the decoder on small hand-made streams and on random ones. For each table entry the page is
// filled with a backdrop, the stream is decoded, and expectPage checks the listed cells, the rest
// of the page and the guards. The random trials check only the guards. The page is memory shared
// by the tests, so it must be filled before each decode, or cells left by an earlier one would
// count as changes.
constexpr std::uint8_t backdrop = 0xFA, backdropAttribute = 0x5A;  // what an unwritten cell keeps

// One attribute covers the whole text, so cells in different colours need separate entries.
struct Cells {
    int row, column;
    std::string chars;  // consecutive cells from (row, column), wrapping like the page
    std::uint8_t attribute;
};

struct Case {
    const char* name;
    std::uint16_t target;
    std::vector<std::uint8_t> stream;
    std::vector<Cells> written;     // every other cell must keep the backdrop
    // A given length must not exceed the stream's size, because the test copies that many bytes
    // from it.
    std::uint16_t length = 0xFFFF;  // default: the whole stream
};

std::string spaces(std::size_t n) { return std::string(n, ' '); }

// 410 row steps put the write position at 65600, which a 16-bit offset would wrap to
// row 1, column 33; positions here never wrap, so the write is past the page and dropped.
std::vector<std::uint8_t> farRowSteps() {
    std::vector<std::uint8_t> stream(410, 24);
    stream.push_back('a');
    return stream;
}

// The expected attributes follow from the codes: a foreground code is the low digit, a background
// code counts from 16, and 27 flips the blink bit 0x80. So 27, 19, 14 gives 0x80 + 0x30 + 0x0E =
// 0xBE. A run's count is one less than the cells it fills, so count 4 writes five.
const std::vector<Case> cases = {
    {"literal before any colour code is black on black", 0, {'A'}, {{1, 1, "A", 0x00}}},
    {"foreground code keeps background and blink", 0, {27, 19, 14, 'x'}, {{1, 1, "x", 0xBE}}},
    {"background code keeps foreground and blink", 0, {27, 12, 21, 'y'}, {{1, 1, "y", 0xDC}}},
    {"a second code 27 switches blink off", 0, {27, 15, 27, 'z'}, {{1, 1, "z", 0x0F}}},
    {"colours persist across rows", 0, {10, 18, 'a', 24, 'b'}, {{1, 1, "a", 0x2A}, {2, 1, "b", 0x2A}}},
    {"codes 28 to 31 take one byte and change nothing", 0, {15, 28, 29, 30, 31, 'a'}, {{1, 1, "a", 0x0F}}},
    {"code 24 returns to the target column",
     screenOffset(3, 51),
     {'a', 24, 'b', 24, 24, 'c'},
     {{3, 51, "a", 0}, {4, 51, "b", 0}, {6, 51, "c", 0}}},
    {"space run of count 0 writes one space", 0, {18, 25, 0, 'x'}, {{1, 1, " x", 0x20}}},
    {"space run of count 255 writes 256 spaces in the background",
     0,
     {20, 7, 25, 255},
     {{1, 1, spaces(256), 0x47}}},
    {"character run of count 4 writes five cells",
     0,
     {14, 26, 4, 219},
     {{1, 1, "\xDB\xDB\xDB\xDB\xDB", 0x0E}}},
    {"character run writes a control code as a character", 0, {26, 0, 24, 'q'}, {{1, 1, "\x18q", 0}}},
    {"a run ends one cell past its last cell",
     screenOffset(2, 10),
     {25, 2, 'x', 24, 26, 1, '-', 'y'},
     {{2, 10, "   x", 0}, {3, 10, "--y", 0}}},
    {"a row past column 80 wraps to column 1",
     screenOffset(2, 75),
     {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'},
     {{2, 75, "ABCDEFGH", 0}}},
    {"after a wrap, code 24 still steps from the row origin",
     screenOffset(2, 75),
     {'A', 'B', 'C', 'D', 'E', 'F', 'G', 24, 'I'},
     {{2, 75, "ABCDEFG", 0}, {3, 75, "I", 0}}},
    {"a space run cut after its code draws nothing", 0, {15, 'a', 25}, {{1, 1, "a", 0x0F}}},
    {"a character run cut before its character draws nothing", 0, {15, 'a', 26, 5}, {{1, 1, "a", 0x0F}}},
    {"the length ends the stream, not the data", 0, {'a', 'b', 'c', 'd'}, {{1, 1, "ab", 0}}, 2},
    {"length 0 draws nothing", 0, {'a'}, {}, 0},
    {"writes past the last cell are dropped",
     screenOffset(25, 78),
     {15, 'a', 'b', 'c', 'd', 'e', 24, 'f'},
     {{25, 78, "abc", 0x0F}}},
    {"a run past the last cell is cut at the page's end",
     screenOffset(25, 79),
     {26, 255, 'x'},
     {{25, 79, "xx", 0}}},
    {"a target past the page draws nothing", screenBytes, {'a', 25, 9, 24, 'b'}, {}},
    {"row steps far past the page never come back around", 0, farRowSteps(), {}},
};

// Works in two passes: the listed cells are compared and marked, then each unmarked cell must
// still hold the backdrop.
void expectPage(const Case& c) {
    std::vector<bool> written(2000, false);
    for (const Cells& cells : c.written) {
        // A running index makes text wrap by itself: (2, 75) is index 154, so the seventh
        // character lands on index 160, which is row 3, column 1.
        int index = (cells.row - 1) * 80 + (cells.column - 1);
        for (const char ch : cells.chars) {
            const auto [gotChar, gotAttribute] = pageCell(index / 80 + 1, index % 80 + 1);
            // The cast matters for codes above 127, such as 0xDB, which are negative where char is
            // signed.
            EXPECT_EQ(gotChar, static_cast<std::uint8_t>(ch))
                << "cell " << index / 80 + 1 << "," << index % 80 + 1;
            EXPECT_EQ(gotAttribute, cells.attribute) << "cell " << index / 80 + 1 << "," << index % 80 + 1;
            written[index++] = true;
        }
    }
    for (int i = 0; i < 2000; ++i) {
        if (written[i]) continue;
        EXPECT_EQ(pageCell(i / 80 + 1, i % 80 + 1), std::make_pair(backdrop, backdropAttribute))
            << "unwritten cell " << i / 80 + 1 << "," << i % 80 + 1 << " changed";
    }
    EXPECT_TRUE(guardsIntact());
}

TEST(Uncrunch, EachCodeAndEdgeLeavesExactlyItsCells) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillPage(backdrop, backdropAttribute);
        // The stream sits in a buffer of exactly its length, so a read past it is caught
        // by the address sanitizer.
        const std::uint16_t length =
            c.length == 0xFFFF ? static_cast<std::uint16_t>(c.stream.size()) : c.length;
        const std::vector<std::uint8_t> bytes(c.stream.begin(), c.stream.begin() + length);
        uncrunch(bytes.data(), c.target, length);
        expectPage(c);
    }
}

// The first call ends with 0x80 + 0x10 + 0x0E = 0x9E in force; the second must not inherit it. It
// writes to the neighbouring cell, so both results can be read afterwards.
TEST(Uncrunch, SecondCallStartsAgainFromAttributeZero) {
    fillPage(backdrop, backdropAttribute);
    const std::uint8_t first[] = {14, 17, 27, 'a'};
    const std::uint8_t second[] = {'b'};
    uncrunch(first, 0, sizeof first);
    uncrunch(CrunchedScreen{second, sizeof second}, screenOffset(1, 2));
    EXPECT_EQ(pageCell(1, 1), std::make_pair(std::uint8_t{'a'}, std::uint8_t{0x9E}));
    EXPECT_EQ(pageCell(1, 2), std::make_pair(std::uint8_t{'b'}, std::uint8_t{0x00}));
}

TEST(Uncrunch, WholePictureDefaultsToTheTopLeftCell) {
    fillPage(backdrop, backdropAttribute);
    const std::uint8_t bytes[] = {9, 'o', 'k'};
    uncrunch(CrunchedScreen{bytes, sizeof bytes});
    // expectPage reads only the list of written cells, so the name, target and stream can stay
    // empty.
    expectPage({"", 0, {}, {{1, 1, "ok", 0x09}}});
}

TEST(Uncrunch, RandomStreamsNeverWriteOutsideThePage) {
    // The fixed seed gives the same streams on each run, so a failing trial number can be
    // reproduced.
    std::mt19937 random(1996);
    for (int trial = 0; trial < 3000; ++trial) {
        fillPage(backdrop, backdropAttribute);
        // Row steps and runs with large counts reach the page's end most often.
        const std::size_t length = random() % 2500;
        std::vector<std::uint8_t> bytes(length);
        for (std::uint8_t& b : bytes) {
            const unsigned pick = random() % 8;
            // Half the bytes, picks 0 to 3, are a row step, one of the two run codes or 255, which
            // is the largest count when it follows a run code; the other half are arbitrary.
            b = pick == 0   ? 24
                : pick == 1 ? 25
                : pick == 2 ? 26
                : pick == 3 ? 0xFF
                            : static_cast<std::uint8_t>(random());
        }
        // One trial in four takes any 16-bit offset, odd or past the page. The others start on a
        // cell, at an even offset from 0 to 3998.
        const auto target = static_cast<std::uint16_t>(trial % 4 == 0 ? random() : 2 * (random() % 2000));
        uncrunch(bytes.data(), target, static_cast<std::uint16_t>(length));
        ASSERT_TRUE(guardsIntact()) << "trial " << trial << ", target " << target << ", length " << length;
    }
}

}  // namespace
