// The mode 3 picture: colour widening, the ninth dot, blink, the cursor, loaded glyphs
// and the colour path, against golden pictures in tests/raster/golden and by their pixels.
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/png.h"
#include "tests/raster/png_reader.h"

namespace {

// Sets up a VideoAdapter by writing cells, font bytes, cursor fields and DAC ports, renders it
// with rasterImage at a chosen beat and checks the result twice. A crop is compared with a stored
// golden picture, which catches any change, and single dots are compared with the adapter's
// colours, which says what the change broke. The helpers count in cells of 9 by 16 dots, with dot
// 8 as the ninth column. Most tests hide the cursor first, since it is drawn over the cells.
std::string goldenPath(const std::string& name) { return std::string(GOLDEN_DIR) + "/" + name + ".png"; }

// Compares a crop of the screen with its golden picture; MOVIES_UPDATE_GOLDEN=1 rewrites
// the golden picture instead (look at it before committing).
void expectGolden(
    const std::string& name, const RgbImage& screen, int column, int row, int columns, int rows) {
    const RgbImage part =
        crop(screen, column * cellWidth, row * cellHeight, columns * cellWidth, rows * cellHeight);
    // Only the variable's presence counts, so a value of 0 rewrites the pictures as well. The test
    // then returns without comparing anything.
    if (std::getenv("MOVIES_UPDATE_GOLDEN") != nullptr) {
        writePng(goldenPath(name), part);
        return;
    }
    EXPECT_EQ(firstDifference(readPng(goldenPath(name)), part), "") << "golden picture " << name;
}

// A cell is two bytes, code then attribute, stored row by row: column 5 of row 2 is cell 165, at
// bytes 330 and 331. The position is not checked against the screen's size.
void put(VideoAdapter& video, int column, int row, std::uint8_t code, std::uint8_t attribute) {
    video.cells[2 * (row * VideoAdapter::columns + column)] = code;
    video.cells[2 * (row * VideoAdapter::columns + column) + 1] = attribute;
}

Rgb at(const RgbImage& image, int x, int y) {
    const std::uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2]};
}

// Whether dot column `dot` of the cell at (column, row) shows `colour` on every line in
// [firstLine, lastLine].
bool columnIs(const RgbImage& image, int column, int row, int dot, int firstLine, int lastLine, Rgb colour) {
    for (int line = firstLine; line <= lastLine; ++line) {
        if (!(at(image, column * cellWidth + dot, row * cellHeight + line) == colour)) return false;
    }
    return true;
}

// Covers all nine dots and all 16 lines, so it can hold only for a cell of a single colour.
bool cellIs(const RgbImage& image, int column, int row, Rgb colour) {
    for (int dot = 0; dot < cellWidth; ++dot) {
        if (!columnIs(image, column, row, dot, 0, cellHeight - 1, colour)) return false;
    }
    return true;
}

// A sailboat on waves: its hull row and the wave crests reach the eighth dot.
constexpr const char* sailboat[16] = {
    "........",
    "...#....",
    "...##...",
    "...###..",
    "...####.",
    "...#####",
    "...#....",
    "...#....",
    "########",
    ".######.",
    "..####..",
    "........",
    ".#..#..#",
    "#..#..#.",
    "........",
    "........",
};

void loadGlyph(VideoAdapter& video, std::uint8_t code, const char* const (&rows)[16]) {
    for (int line = 0; line < 16; ++line) {
        std::uint8_t bits = 0;
        for (int dot = 0; dot < 8; ++dot)
            bits = static_cast<std::uint8_t>(bits << 1 | (rows[line][dot] == '#'));
        video.font[16 * code + line] = bits;
    }
}

TEST(Widen6to8, RoundsEveryLevelToTheNearestEightBitValue) {
    for (int v = 0; v < 64; ++v) {
        // v * 255 / 63 never falls exactly halfway between two integers, so how ties round does
        // not matter. Level 1 gives 4.05, hence 4.
        EXPECT_EQ(widen6to8(static_cast<std::uint8_t>(v)), std::lround(v * 255.0 / 63.0)) << "level " << v;
    }
    // The levels of the 16 default colours land on the usual 00, 55, AA, FF.
    EXPECT_EQ(widen6to8(0x15), 0x55);
    EXPECT_EQ(widen6to8(0x2A), 0xAA);
    EXPECT_EQ(widen6to8(0x3F), 0xFF);
}

TEST(Raster, NinthDotJoinsLineGraphicsOnlyAcrossTheirCells) {
    VideoAdapter video;
    // Start 20h hides the cursor, which could otherwise cover dots compared below.
    video.cursorStart = 0x20;
    const std::uint8_t codes[] = {0xC4, 0xC4, 0xC4, 'M', 'M', ' ', 0xDB, 0xDB, 0xB3, 0xB3};
    // Attribute 1Eh is foreground 14 on background 1, the yellow and blue looked up below.
    for (int i = 0; i < 10; ++i) put(video, i, 0, codes[i], 0x1E);
    const RgbImage screen = rasterImage(video, 0);
    expectGolden("line_graphics", screen, 0, 0, 10, 1);

    const Rgb yellow = video.colour(14), blue = video.colour(1);
    int lineRow = -1;
    // Looks for the line in the font rather than fixing its height, and stops at the first full
    // row.
    for (int line = 0; line < 16 && lineRow < 0; ++line) {
        if (video.font[16 * 0xC4 + line] == 0xFF) lineRow = line;
    }
    ASSERT_GE(lineRow, 0) << "the ROM font's C4h has a full row";
    EXPECT_TRUE(columnIs(screen, 0, 0, 8, lineRow, lineRow, yellow)) << "C4h continues into the ninth dot";
    EXPECT_TRUE(columnIs(screen, 6, 0, 8, 0, 15, yellow)) << "DBh fills its ninth dot";
    EXPECT_TRUE(columnIs(screen, 3, 0, 8, 0, 15, blue)) << "a letter keeps its ninth dot clear";
}

// With every glyph's eighth dot set, exactly C0h..DFh repeat it into the ninth column.
TEST(Raster, NinthDotRepeatsTheEighthForC0hToDFhOnly) {
    VideoAdapter video;
    video.cursorStart = 0x20;
    // 01h sets the eighth dot alone, so anything in the ninth column must come from repeating it.
    std::fill(video.font.begin(), video.font.end(), std::uint8_t{0x01});
    // With 64 codes to a row, C0h..DFh fill columns 0..31 of row 3, and their neighbours on both
    // sides, BFh and E0h, are tested too.
    for (int code = 0; code < 256; ++code)
        put(video, code % 64, code / 64, static_cast<std::uint8_t>(code), 0x1E);
    const RgbImage screen = rasterImage(video, 0);
    const Rgb yellow = video.colour(14), blue = video.colour(1);
    for (int code = 0; code < 256; ++code) {
        const bool repeats = code >= 0xC0 && code <= 0xDF;
        EXPECT_TRUE(columnIs(screen, code % 64, code / 64, 7, 0, 15, yellow)) << "code " << code;
        EXPECT_TRUE(columnIs(screen, code % 64, code / 64, 8, 0, 15, repeats ? yellow : blue))
            << "code " << code;
    }
}

TEST(Raster, BlinkingCellsShowTheirCharacterSixteenBeatsInThirtyTwo) {
    VideoAdapter video;
    video.cursorStart = 0x20;
    put(video, 0, 0, 'A', 0x9E);  // blinking yellow on blue
    put(video, 1, 0, 'b', 0xCE);  // blinking yellow on red: background 4, not 12
    put(video, 2, 0, 'c', 0x1E);  // not blinking
    // Beats 15 and 16 are the last with the character and the first without it.
    const RgbImage shown = rasterImage(video, 15);
    const RgbImage hidden = rasterImage(video, 16);
    expectGolden("blink_shown", shown, 0, 0, 3, 1);
    expectGolden("blink_hidden", hidden, 0, 0, 3, 1);

    // While hidden, the whole cell takes its background from bits 4..6 alone: 9Eh gives colour 1
    // and CEh gives colour 4.
    EXPECT_TRUE(cellIs(hidden, 0, 0, video.colour(1)));
    EXPECT_TRUE(cellIs(hidden, 1, 0, video.colour(4)));
    EXPECT_FALSE(cellIs(hidden, 2, 0, video.colour(1))) << "a cell without bit 7 never blinks";
    EXPECT_EQ(firstDifference(shown, rasterImage(video, 32)), "") << "the cycle is 32 beats";
    // Beat 63 is the last of the second cycle, still in its hidden half.
    EXPECT_EQ(firstDifference(hidden, rasterImage(video, 63)), "");
}

TEST(Raster, CursorCoversItsShapesLinesInTheForegroundColourWhileItBlinksOn) {
    VideoAdapter video;
    put(video, 5, 2, 'x', 0x4F);  // white on red
    video.cursorRow = 2;
    video.cursorColumn = 5;
    const Rgb white = video.colour(15), red = video.colour(4);

    const RgbImage underline = rasterImage(video, 0);  // the mode set's 6..7
    expectGolden("cursor_underline", underline, 4, 2, 3, 1);
    for (int dot = 0; dot < cellWidth; ++dot) {
        EXPECT_TRUE(columnIs(underline, 5, 2, dot, 13, 14, white)) << "dot " << dot;
        EXPECT_TRUE(columnIs(underline, 5, 2, dot, 15, 15, red)) << "dot " << dot;
    }

    video.cursorStart = 0;
    video.cursorEnd = 7;
    const RgbImage block = rasterImage(video, 0);
    expectGolden("cursor_block", block, 4, 2, 3, 1);
    for (int dot = 0; dot < cellWidth; ++dot) EXPECT_TRUE(columnIs(block, 5, 2, dot, 0, 14, white));

    // Works on a copy, so video keeps its block cursor for the beat 16 comparison that follows.
    const RgbImage plain = [&] {
        VideoAdapter noCursor = video;
        noCursor.cursorStart = 0x20;
        return rasterImage(noCursor, 0);
    }();
    EXPECT_EQ(firstDifference(plain, rasterImage(video, 16)), "") << "off for beats 16..31";
    video.cursorStart = 0x20;
    video.cursorEnd = 0;
    EXPECT_EQ(firstDifference(plain, rasterImage(video, 0)), "") << "start 20h hides it";
}

TEST(Raster, LoadedGlyphsAreDrawnWithTheNinthDotOfTheirCode) {
    VideoAdapter video;
    video.cursorStart = 0x20;
    loadGlyph(video, 0x01, sailboat);
    // The same drawing goes under a code outside C0h..DFh and one inside it, so a difference in
    // the ninth column can come only from the code.
    loadGlyph(video, 0xC5, sailboat);
    put(video, 0, 0, 0x01, 0x0B);
    put(video, 1, 0, 0x01, 0x0B);
    put(video, 2, 0, 0xC5, 0x0B);
    put(video, 3, 0, 0xC5, 0x0B);
    const RgbImage screen = rasterImage(video, 0);
    expectGolden("loaded_glyph", screen, 0, 0, 4, 1);

    const Rgb cyan = video.colour(11), black = video.colour(0);
    EXPECT_TRUE(columnIs(screen, 0, 0, 3, 1, 8, cyan)) << "the mast";
    EXPECT_TRUE(columnIs(screen, 0, 0, 8, 0, 15, black));
    EXPECT_TRUE(columnIs(screen, 2, 0, 8, 8, 8, cyan)) << "the hull runs on into the ninth dot";
    EXPECT_TRUE(columnIs(screen, 2, 0, 8, 12, 12, cyan));
    EXPECT_TRUE(columnIs(screen, 2, 0, 8, 13, 13, black));
}

TEST(Raster, ColoursGoThroughThePaletteRegistersToTheirDacEntries) {
    VideoAdapter video;
    video.cursorStart = 0x20;
    // DBh fills all nine dots, so each cell shows its foreground colour and nothing else.
    for (int colour = 0; colour < 16; ++colour)
        put(video, colour, 0, 0xDB, static_cast<std::uint8_t>(colour));
    // One write to 3C8h picks the entry; the next three to 3C9h are its red, green and blue, in
    // that order, as levels 0..63.
    const auto setDac = [&](int entry, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        video.outPort(0x3C8, static_cast<std::uint8_t>(entry));
        video.outPort(0x3C9, r);
        video.outPort(0x3C9, g);
        video.outPort(0x3C9, b);
    };
    setDac(20, 63, 32, 0);   // colour 6 through entry 20
    setDac(60, 10, 20, 30);  // colour 12 through entry 60
    // White here is a trap: a raster that used the colour number itself as the DAC entry would
    // show cells 6 and 12 white.
    setDac(6, 63, 63, 63);   // entry 6 belongs to no colour in mode 3
    setDac(12, 63, 63, 63);
    const RgbImage screen = rasterImage(video, 0);
    expectGolden("dac_colours", screen, 0, 0, 16, 1);

    EXPECT_TRUE(cellIs(screen, 6, 0, Rgb{255, widen6to8(32), 0}));
    EXPECT_TRUE(cellIs(screen, 12, 0, Rgb{widen6to8(10), widen6to8(20), widen6to8(30)}));
    // Colours 7 and 14 were not touched and must keep their default levels.
    EXPECT_TRUE(cellIs(screen, 7, 0, Rgb{0xAA, 0xAA, 0xAA}));
    EXPECT_TRUE(cellIs(screen, 14, 0, Rgb{0xFF, 0xFF, 0x55}));
}

TEST(Raster, ScalingRepeatsEveryDotAsABlock) {
    VideoAdapter video;
    put(video, 79, 24, 0xDB, 0x0C);
    const RgbImage one = rasterImage(video, 0);
    const RgbImage three = rasterImage(video, 0, 3);
    ASSERT_EQ(three.width, 3 * rasterWidth);
    ASSERT_EQ(three.height, 3 * rasterHeight);
    // The points include the first and the last dot of the screen. (716, 390) lies in the filled
    // last cell, which starts at (711, 384). Dot (719, 399) must fill x 2157..2159 and y
    // 1197..1199 at scale 3.
    for (const auto& [x, y] :
         {std::pair{0, 0}, std::pair{719, 399}, std::pair{100, 57}, std::pair{716, 390}}) {
        for (int dy = 0; dy < 3; ++dy) {
            for (int dx = 0; dx < 3; ++dx) EXPECT_EQ(at(three, 3 * x + dx, 3 * y + dy), at(one, x, y));
        }
    }
}

}  // namespace
