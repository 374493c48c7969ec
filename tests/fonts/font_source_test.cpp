// The glyph source format: how glyphs are laid over a table, and the errors that name
// the file and line of a bad source.
#include <gtest/gtest.h>

#include <string>

#include "tools/fontc_source.h"

namespace {

// Feeds glyph sources, built as strings, to layFontSource and checks either the bytes of the table
// or the text of the errors. A glyph with code c owns the 16 bytes from c * 16, one byte per row
// from top to bottom. Tables start from a known fill value, so glyphs that a source leaves alone
// can be recognised. The rows helper supplies as many equal rows as a case needs, which also fixes
// the line numbers its errors must name.
std::string rows(int count, const std::string& row = "........") {
    std::string text;
    for (int i = 0; i < count; ++i) text += row + "\n";
    return text;
}

FontTable filled(std::uint8_t value) {
    FontTable table;
    table.fill(value);
    return table;
}

}  // namespace

TEST(FontSource, LaysGlyphsOverTheTableLeftmostCellInBit7) {
    FontTable table = filled(0xAA);
    // Glyph 65 gets its 16 rows as 2 + 13 + 1, and the comment between them is not counted.
    // Carriage returns and trailing spaces must not count as cells, or those rows would be refused
    // as too long.
    const std::string source =
        "# a comment line\r\n"
        "#\n"
        "glyph 65 A, with a name\r\n"
        "#.......\r\n"
        "# comments may stand between rows\n"
        ".......#   \n" +
        rows(13) + "########\n\nglyph 0\n" + rows(16, "#.#.#.#.");
    const auto errors = layFontSource(table, "a.font", source);
    ASSERT_TRUE(errors.empty()) << describe(errors.front());
    // The leftmost cell is the highest bit, so "#......." is 0x80 and ".......#" is 0x01.
    EXPECT_EQ(table[65 * 16 + 0], 0x80);
    EXPECT_EQ(table[65 * 16 + 1], 0x01);
    EXPECT_EQ(table[65 * 16 + 2], 0x00);
    EXPECT_EQ(table[65 * 16 + 15], 0xFF);
    EXPECT_EQ(table[0], 0xAA);
    EXPECT_EQ(table[15], 0xAA);
    EXPECT_EQ(table[64 * 16 + 15], 0xAA);  // glyphs no source draws keep the base's
    EXPECT_EQ(table[66 * 16], 0xAA);
}

TEST(FontSource, LaterFilesLieOverEarlierOnes) {
    FontTable table = filled(0);
    layFontSource(
        table, "shared.font", "glyph 16\n" + rows(16, "#.......") + "glyph 17\n" + rows(16, "#......."));
    // Drawing a glyph again is allowed in a later file, where it replaces the earlier one, but is
    // an error within one file. Glyph 16 is missing here and so keeps its shared form.
    layFontSource(table, "movie.font", "glyph 17\n" + rows(16, ".......#"));
    EXPECT_EQ(table[16 * 16], 0x80);
    EXPECT_EQ(table[17 * 16], 0x01);
}

TEST(FontSource, ErrorsNameTheFileAndLine) {
    const std::string glyph = "glyph 66\n" + rows(16);
    const struct {
        std::string source;
        std::string error;
    } cases[] = {
        {"glyph 65\n" + rows(3) + "#######\n" + rows(12), "x.font:5: row has 7 cells, a glyph row has 8"},
        {"glyph 65\n" + rows(3) + "#########\n" + rows(12), "x.font:5: row has 9 cells, a glyph row has 8"},
        {"glyph 65\n" + rows(15) + "\n" + glyph, "x.font:1: glyph has 15 rows, a glyph has 16"},
        {"glyph 65\n" + rows(17), "x.font:1: glyph has 17 rows, a glyph has 16"},
        {"glyph 65\n" + rows(16) + "\nglyph 65\n" + rows(16),
         "x.font:19: glyph 65 is already drawn at line 1"},
        {"glyph 256\n" + rows(16), "x.font:1: glyph code must be a decimal number from 0 to 255"},
        {"glyph -1\n" + rows(16), "x.font:1: glyph code must be a decimal number from 0 to 255"},
        {"glyph A\n" + rows(16), "x.font:1: glyph code must be a decimal number from 0 to 255"},
        {"glyph\n" + rows(16), "x.font:1: glyph code must be a decimal number from 0 to 255"},
        {"glyph 65\n" + rows(2) + "..#o....\n" + rows(13),
         "x.font:4: cell 4 is 'o'; a cell is '#' (set) or '.' (clear)"},
        {glyph + "\n........\n", "x.font:19: glyph row outside a glyph: start one with 'glyph CODE'"},
        {"glyh 65\n", "x.font:1: expected 'glyph CODE', a glyph row or a '# ' comment"},
    };
    for (const auto& c : cases) {
        FontTable table = filled(0);
        const auto errors = layFontSource(table, "x.font", c.source);
        ASSERT_FALSE(errors.empty()) << c.error;
        EXPECT_EQ(describe(errors.front()), c.error);
    }
}

TEST(FontSource, ReportsEveryErrorOfASource) {
    FontTable table = filled(0);
    const auto errors =
        layFontSource(table, "x.font", "glyph 300\n" + rows(16) + "\nglyph 65\n" + rows(15, "##"));
    // One error for code 300, one for each of the 15 short rows and one for the row count make 17.
    // The 16 rows under the refused code add none, so they are not taken as rows outside a glyph.
    ASSERT_EQ(errors.size(), 17u);
    EXPECT_EQ(errors.front().line, 1);
    EXPECT_EQ(errors.back().message, "glyph has 15 rows, a glyph has 16");
}

// An error about the file as a whole has no line to name, so its description goes straight from
// the path to the message.
TEST(FontSource, AnUnreadableFileIsAnError) {
    FontTable table;
    const auto errors = compileFont(table, filled(7), {"/nonexistent/oscar.font"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(describe(errors.front()), "/nonexistent/oscar.font: cannot read the file");
}
