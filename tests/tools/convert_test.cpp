// Import and export between art sources and .ans / .bin files: round trips of small
// pictures and of every picture in the tree, and the .ans layout rules on a fixture.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tools/fixtures.h"
#include "tools/ansi.h"
#include "tools/artsource.h"
#include "tools/binscreen.h"
#include "tools/import.h"

using namespace pictools;
namespace fs = std::filesystem;

namespace {

// Position and length are taken from the picture being compared, so the import does not have to
// work them out from the ink. Without trim, blank cells at a row's end stay, as the comparison
// needs. The notes are dropped.
Picture reimported(const Screen& screen, const Picture& like, bool trim = false) {
    std::vector<std::string> notes;
    return importScreen(screen, {like.id, like.targetRow, like.targetColumn, like.length, trim}, notes);
}

SauceRecord record() {
    SauceRecord sauce;
    sauce.title = "T-01";
    sauce.date = "19960614";
    return sauce;
}

// Sixteen attributes go on each of rows 1 to 8: 0x7F lands on row 1 + 127 / 16 = 8. Consecutive
// entries for one row are joined by fixturePicture. Bit 7, blinking, is left out because an art
// source cannot hold it.
Picture everyAttribute() {
    std::vector<FixtureRow> rows;
    for (int attribute = 0; attribute < 128; ++attribute) {
        rows.push_back({1 + attribute / 16, "\xB1", static_cast<std::uint8_t>(attribute)});
    }
    return fixturePicture(1, 1, rows);
}

struct Fixture {
    const char* name;
    Picture picture;
};

// The first entry is also used by index in the trimmed .bin check, so each of its rows must end in
// ink.
const std::vector<Fixture> fixtures = {
    {"a panel at row 3, column 51 with skipped rows",
     fixturePicture(3, 51, {{3, "\xDA\xC4\xBF", 0x08}, {4, "\xB3 \xB3", 0x08}, {7, "\xC0\xC4\xD9", 0x0F}})},
    {"full-width rows, one after another and then after a gap",
     fixturePicture(1,
                    1,
                    {{1, std::string(80, '\xDB'), 0x04},
                     {2, std::string(80, '\xDF'), 0x4E},
                     {4, std::string(80, '='), 0x1F}})},
    {"a full-width last row", fixturePicture(1, 1, {{25, std::string(80, ' '), 0x70}})},
    {"glyphs of control codes that an .ans can carry",
     fixturePicture(1, 1, {{1, "\x01\x07\x08\x18\x19\x7F", 0x0A}})},
    {"all 128 attributes", everyAttribute()},
};

TEST(Conversion, AnsRoundTripKeepsEveryCell) {
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        const std::string ans = writeAns(f.picture, record());
        EXPECT_TRUE(sameDrawing(reimported(readAns(ans, "fixture.ans"), f.picture), f.picture));
    }
}

TEST(Conversion, BinRoundTripKeepsThePage) {
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        const std::string bin = writeBin(f.picture);
        ASSERT_EQ(bin.size(), binScreenSize);
        // A .bin page has a value for all 2000 cells and cannot tell a skipped cell from a blank
        // one. The whole page is therefore imported from row 1, column 1, and the bytes are
        // compared, not the drawings. The length of 100 plays no part in that.
        const Picture whole = reimported(readBin(bin, "fixture.bin"), {f.picture.id, 1, 1, 100, {}});
        EXPECT_EQ(writeBin(whole), bin);
    }
    // Trimmed, a picture whose rows end in ink comes back exactly.
    const Picture inked = fixtures[0].picture;
    EXPECT_TRUE(sameDrawing(reimported(readBin(writeBin(inked), "panel.bin"), inked, true), inked));
}

TEST(Conversion, AnsCannotCarryLayoutCodes) {
    for (const char code : {'\x09', '\x0A', '\x0D', '\x1A', '\x1B'}) {
        EXPECT_THROW(writeAns(fixturePicture(1, 1, {{1, std::string(1, code), 0x07}}), record()), SourceError)
            << int(code);
    }
}

// These are the five codes that AnsCannotCarryLayoutCodes expects writeAns to refuse; the two
// lists must stay the same.
bool holdsLayoutCode(const Picture& picture) {
    for (const PictureRow& row : picture.rows) {
        for (const Cell& cell : row.cells) {
            if (cell.ch == 9 || cell.ch == 10 || cell.ch == 13 || cell.ch == 26 || cell.ch == 27) return true;
        }
    }
    return false;
}

// An .ans carries every picture but those with the arrows and other glyphs of layout codes.
TEST(Conversion, EveryPictureInTheTreeSurvivesBothFormats) {
    for (const char* movie : {"brassmoor", "quillhaven"}) {
        const fs::path art = fs::path(MOVIES_SOURCE_DIR) / "movies" / movie / "art";
        ASSERT_TRUE(fs::is_directory(art)) << art << " is missing";
        int seen = 0;
        for (const auto& entry : fs::directory_iterator(art)) {
            if (entry.path().extension() != ".art") continue;
            SCOPED_TRACE(entry.path().string());
            Picture picture;
            try {
                picture = loadArt(entry.path().string());
            } catch (const SourceError& error) {
                // A source that cannot be loaded is reported and the loop goes on, so one run
                // names all the broken files.
                ADD_FAILURE() << error.what();
                continue;
            }
            // Only loaded pictures count, so a directory without usable sources fails the check
            // after the loop.
            ++seen;
            if (holdsLayoutCode(picture)) {
                EXPECT_THROW(writeAns(picture, record()), SourceError);
            } else {
                EXPECT_TRUE(
                    sameDrawing(reimported(readAns(writeAns(picture, record()), "x.ans"), picture), picture));
            }
            // The .bin check runs for pictures with layout codes too, since this format stores
            // glyph bytes with no control sequences between them.
            const std::string bin = writeBin(picture);
            EXPECT_EQ(writeBin(reimported(readBin(bin, "x.bin"), {picture.id, 1, 1, 1, {}})), bin);
        }
        EXPECT_GT(seen, 0) << "no art sources in " << art;
    }
}

TEST(Conversion, AnsIsLaidOutLikeTheViewers) {
    // Each line of the string tests one rule, and the cursor and colours carry over from one to
    // the next. That is why the x, y and R cells still have the 0x42 set before G.
    const std::string ans =
        std::string("\x1b[1;33;44mAB\x1b[0m C\r\n") +   // bright yellow on blue, then the default
        "\x1b[5CD\x1b[3;10HE\x1b[7mF\x1b[27;32;41mG" +  // forward, position, inverse
        "\x1b[4;1H" + std::string(80, 'x') + "y" +      // the wrap comes right after column 80
        "\x1b[6;1H\x1b[sQ\x1b[uR\x1b[?7h\x1b[K" +       // save and restore, modes ignored
        "\x1a" + "\x1b[1;1HZ";                          // nothing after the end-of-file byte
    const Screen screen = readAns(ans, "fixture.ans");
    const auto cell = [&](int row, int column) { return at(screen, row, column); };
    // ANSI yellow 3 is 6 in the adapter's order, and bold adds 8, giving 14; ANSI blue 4 becomes
    // 1. Together that is 0x1E, and A also shows that the Z after the end-of-file byte was not
    // drawn.
    EXPECT_EQ(cell(1, 1), (Cell{'A', 0x1E}));
    EXPECT_EQ(cell(1, 2), (Cell{'B', 0x1E}));
    EXPECT_EQ(cell(1, 3), (Cell{' ', 0x07}));
    EXPECT_EQ(cell(1, 4), (Cell{'C', 0x07}));
    EXPECT_EQ(cell(2, 6), (Cell{'D', 0x07}));
    EXPECT_EQ(cell(3, 10), (Cell{'E', 0x07}));
    EXPECT_EQ(cell(3, 11), (Cell{'F', 0x70}));
    // Code 27 ends the inverse, green stays 2 and ANSI red 1 becomes 4, so the attribute is 0x42.
    EXPECT_EQ(cell(3, 12), (Cell{'G', 0x42}));
    EXPECT_EQ(cell(4, 80), (Cell{'x', 0x42}));
    EXPECT_EQ(cell(5, 1), (Cell{'y', 0x42}));
    EXPECT_EQ(cell(6, 1), (Cell{'R', 0x42}));
    int written = 0;
    for (const auto& c : screen) written += c.has_value();
    // Eight cells from A to G with the written space, 80 of x, then y and R. Q does not count
    // because R overwrote it, and cells the cursor merely jumped over stay empty.
    EXPECT_EQ(written, 8 + 80 + 1 + 1);
    // The a fills the last cell of the page, so b would wrap to row 26. A line break at the same
    // place draws nothing and is accepted.
    EXPECT_THROW(readAns("\x1b[25;80Hab", "low.ans"), SourceError);
    EXPECT_NO_THROW(readAns("\x1b[25;80Ha\r\n", "low.ans"));
}

TEST(Conversion, BinIsExactlyOnePage) {
    std::string page(binScreenSize, '\0');
    page[0] = 'h';
    page[1] = 0x1F;
    // Cells are pairs of glyph and attribute, row by row: row 25, column 80 is cell 1999 counted
    // from 0, at byte 3998.
    page[3998] = 'z';
    page[3999] = 0x07;
    const Screen screen = readBin(page, "page.bin");
    EXPECT_EQ(at(screen, 1, 1), (Cell{'h', 0x1F}));
    EXPECT_EQ(at(screen, 25, 80), (Cell{'z', 0x07}));
    EXPECT_THROW(readBin(page.substr(1), "short.bin"), SourceError);
    // The page behind a SAUCE record, with or without a comment block of 64-byte lines.
    for (const int lines : {0, 1, 3}) {
        SCOPED_TRACE(lines);
        std::string sauce = encodeSauce(record());
        // Byte 104 of the record holds the number of comment lines. The block must agree with it:
        // three lines take 5 + 3 * 64 = 197 bytes between the end-of-file byte and the record.
        sauce[104] = static_cast<char>(lines);
        std::string comments;
        if (lines > 0) comments = "COMNT" + std::string(64 * static_cast<std::size_t>(lines), 'c');
        const Screen stampedScreen = readBin(page + '\x1a' + comments + sauce, "page.bin");
        EXPECT_EQ(at(stampedScreen, 25, 80), (Cell{'z', 0x07}));
    }
}

TEST(Conversion, ImportCleansWhatAnArtSourceCannotHold) {
    Screen screen;
    at(screen, 2, 5) = Cell{'a', 0x8E};  // blinking
    at(screen, 2, 7) = Cell{0, 0x0E};    // code 0
    at(screen, 2, 8) = Cell{'b', 0x0E};
    at(screen, 2, 9) = Cell{' ', 0x0E};  // blank on black at the row's end: trimmed
    at(screen, 3, 6) = Cell{' ', 0x1E};  // blank on blue: kept
    std::vector<std::string> notes;
    const Picture picture = importScreen(screen, {"T-01", {}, {}, {}, true}, notes);
    EXPECT_EQ(notes.size(), 2u);
    EXPECT_EQ(picture.targetRow, 1);
    // Column 5 is the leftmost one used by either row. Row 3 starts at column 6, so it gets a
    // filler blank in 0x07 in front, as does the gap at column 6 of row 2.
    EXPECT_EQ(picture.targetColumn, 5);
    ASSERT_EQ(picture.rows.size(), 2u);
    EXPECT_EQ(picture.rows[0].cells, (std::vector<Cell>{{'a', 0x0E}, {' ', 0x07}, {' ', 0x0E}, {'b', 0x0E}}));
    EXPECT_EQ(picture.rows[1].cells, (std::vector<Cell>{{' ', 0x07}, {' ', 0x1E}}));
    // With no length given, the import takes the size of the best encoding. The leading 24 steps
    // from target row 1 down to row 2, where the ink begins.
    EXPECT_EQ(picture.length, 14);  // the best size: 24 14 'a' 7 ' ' 14 ' ' 'b' 24 7 ' ' 14 17 ' '
}

}  // namespace
