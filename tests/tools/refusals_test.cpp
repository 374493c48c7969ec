// The refusals of the art-source reader and of the catalogue check: each names the
// file, and where one line is at fault, that line.
#include <gtest/gtest.h>

#include <string>

#include "tools/artsource.h"
#include "tools/compile.h"

using namespace pictools;

namespace {

// T-01 draws rows 2..3 from row 2, column 3; its best encoding is 15 bytes.
const char* const catalogueText = "# test catalogue\nT-01\t16\t2\t3\t2\t3\ta small test picture\n";

std::string source(const std::string& header, const std::string& glyphs, const std::string& colours) {
    return "# T-01: a test picture\n" + header +
           "colours   # the legend\n  w 15 0\n  b 9 1\n  # 14 0\nglyphs\n" + glyphs + "colours\n" + colours;
}
// This and the next two strings must stay above the refusal tables, which are built from them when
// the program starts, in the order of definition.
const std::string header = "picture T-01\ntarget 2 3   # row, column\nlength 16\n";
const std::string glyphs = " 2|░▒▓█|\n 3|☺ |\n";
const std::string colours = " 2|wwbb|\n 3|#w|\n";

TEST(ArtSource, ReadsCellsAttributesAndTarget) {
    const Picture picture = readArt(source(header, glyphs, colours), "T-01.art");
    EXPECT_EQ(picture.id, "T-01");
    EXPECT_EQ(picture.targetRow, 2);
    EXPECT_EQ(picture.targetColumn, 3);
    EXPECT_EQ(picture.length, 16);
    ASSERT_EQ(picture.rows.size(), 2u);
    // Each glyph is joined with the legend entry of its key: w is 15 on 0, or 0x0F, and b is 9 on
    // 1, or 0x19.
    EXPECT_EQ(picture.rows[0].cells,
              (std::vector<Cell>{{0xB0, 0x0F}, {0xB1, 0x0F}, {0xB2, 0x19}, {0xDB, 0x19}}));
    EXPECT_EQ(picture.rows[1].cells, (std::vector<Cell>{{0x01, 0x0E}, {' ', 0x0F}}));
    // A row remembers the line of its glyphs, not of its colours; the catalogue check names that
    // line.
    EXPECT_EQ(picture.rows[1].line, 11);
}

TEST(ArtSource, ReadsCrLfAndBlankControlLines) {
    std::string text = source("picture T-01\n\v\ntarget 2 3\n \f \nlength 16\n", glyphs, colours);
    // The insertion moves the newline to at + 1, so the search goes on at at + 2. A smaller step
    // would find the same newline again and never end.
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) text.insert(at, "\r");
    const Picture picture = readArt(text, "T-01.art");
    EXPECT_TRUE(sameDrawing(picture, readArt(source(header, glyphs, colours), "T-01.art")));
}

TEST(ArtSource, WrittenSourceReadsBackTheSame) {
    // The bar is both delimiter and glyph here: the first row holds the four cells a, |, b and |,
    // and only its last bar closes it.
    const Picture picture = readArt(source(header, " 2|a|b||\n 3|╬═|\n", " 2|wbww|\n 3|#b|\n"), "T-01.art");
    const Picture again = readArt(writeArt(picture, "T-01 written back"), "again.art");
    EXPECT_TRUE(sameDrawing(picture, again));
    EXPECT_EQ(again.length, picture.length);
}

struct Refusal {
    const char* name;
    std::string text;
    std::string message;  // the part of the message that must be there, "T-01.art:LINE: ..."
};

const std::vector<Refusal> readerRefusals = {
    {"missing length",
     source("picture T-01\ntarget 2 3\n", glyphs, colours),
     "T-01.art:4: the header has no 'length'"},
    {"target off the screen",
     source("picture T-01\ntarget 2 81\nlength 12\n", glyphs, colours),
     "T-01.art:3: the target is"},
    {"past row 25",
     source(header, " 2|ab|\n26|a|\n", " 2|ww|\n26|w|\n"),
     "T-01.art:11: row 26 is past row 25"},
    {"row above the target",
     source(header, " 1|ab|\n", " 1|ww|\n"),
     "T-01.art:10: row 1 lies above the target row 2"},
    {"rows out of order",
     source(header, " 3|a|\n 2|a|\n", " 3|w|\n 2|w|\n"),
     "T-01.art:11: rows must be listed in increasing order"},
    {"row wider than the screen",
     source(header, " 2|" + std::string(79, 'x') + "|\n", " 2|" + std::string(79, 'w') + "|\n"),
     "T-01.art:10: row 2 has 79 cells; from column 3 a row holds at most 78"},
    {"empty row", source(header, " 2||\n", " 2||\n"), "T-01.art:10: row 2 has no cells"},
    {"bad glyph", source(header, " 2|a€|\n", " 2|ww|\n"), "T-01.art:10: bad glyph U+20AC in cell 2"},
    {"malformed UTF-8", source(header, " 2|a\xC3|\n", " 2|ww|\n"), "T-01.art:10: cell 2 is not valid UTF-8"},
    {"bad key", source(header, glyphs, " 2|wwbx|\n 3|ww|\n"), "T-01.art:13: bad key 'x' in cell 4 of row 2"},
    {"space as a key",
     source(header, glyphs, " 2|ww b|\n 3|ww|\n"),
     "T-01.art:13: bad key ' ' in cell 3 of row 2"},
    {"fewer keys than glyphs",
     source(header, glyphs, " 2|www|\n 3|ww|\n"),
     "T-01.art:13: row 2 has 4 glyphs but 3 colour keys"},
    {"colour rows differ",
     source(header, glyphs, " 2|wwww|\n 4|ww|\n"),
     "T-01.art:14: the colour grid lists row 4"},
    {"colours missing for a row",
     source(header, glyphs, " 2|wwww|\n"),
     "T-01.art:11: row 3 has glyphs but no colours"},
    {"no colour grid",
     source(header, glyphs, "").substr(0, source(header, glyphs, "").size() - 8),
     "T-01.art: the colour grid is missing"},
    {"legend foreground",
     "picture T-01\ntarget 2 3\nlength 12\ncolours\n  w 16 0\n",
     "T-01.art:5: the foreground of key 'w' is not 0..15"},
    {"legend background",
     "picture T-01\ntarget 2 3\nlength 12\ncolours\n  w 1 8\n",
     "T-01.art:5: the background of key 'w' is not 0..7"},
    {"legend key twice",
     "picture T-01\ntarget 2 3\nlength 12\ncolours\n  w 1 0\n  w 2 0\n",
     "T-01.art:6: key 'w' is defined twice"},
    {"legend key '|'",
     "picture T-01\ntarget 2 3\nlength 12\ncolours\n  | 1 0\n",
     "T-01.art:5: a key is one printable ASCII"},
    {"unknown header line", "picture T-01\nsize 12\n", "T-01.art:2: expected 'picture ID'"},
};

TEST(ArtSource, RefusesUnusableSources) {
    for (const Refusal& refusal : readerRefusals) {
        SCOPED_TRACE(refusal.name);
        try {
            readArt(refusal.text, "T-01.art");
            // Reached only when readArt returned, since a refusal leaves the block by its
            // exception.
            ADD_FAILURE() << "accepted";
        } catch (const SourceError& error) {
            EXPECT_NE(std::string(error.what()).find(refusal.message), std::string::npos) << error.what();
        }
    }
}

// These sources can be read but disagree with the catalogue. Its length of 16 gives a window from
// 15, which is 14.4 rounded up, to 16. The usual picture takes 15 bytes: 7 for the first row, a
// row step, 5 for the face in its new colours, and 2 for the last blank. Two more letters make 17,
// and dropping three glyphs with their two colour codes, and the background code 16 no longer
// needed, leaves 9.
const std::vector<Refusal> catalogueRefusals = {
    {"too long",
     source("picture T-01\ntarget 2 3\nlength 16\n", " 2|░▒▓█ab|\n 3|☺ |\n", " 2|wwbbbb|\n 3|#w|\n"),
     "T-01.art: too long: the best encoding is 17 bytes, the allowed window is [15, 16]"},
    {"too short",
     source(header, " 2|░|\n 3|☺ |\n", " 2|w|\n 3|#w|\n"),
     "T-01.art: too short: the best encoding is 9 bytes, the allowed window is [15, 16]"},
    {"wrong target",
     source("picture T-01\ntarget 2 4\nlength 16\n", glyphs, colours),
     "T-01.art: wrong target: row 2, column 4; the catalogue says row 2, column 3"},
    {"wrong length",
     source("picture T-01\ntarget 2 3\nlength 17\n", glyphs, colours),
     "T-01.art: length 17 does not match the catalogue's 16"},
    {"row missing",
     source(header, " 2|░▒▓█▓▒░|\n", " 2|wwbbbbb|\n"),
     "T-01.art: row 3 is not drawn; the catalogue's rows are 2..3"},
    {"row outside",
     source(header, glyphs + " 4|a|\n", colours + " 4|w|\n"),
     "T-01.art:12: row 4 is drawn, outside the catalogue's rows 2..3"},
    {"bad picture ID",
     source("picture T-02\ntarget 2 3\nlength 16\n", glyphs, colours),
     "T-01.art: bad picture ID: T-02 is not in"},
    {"file name",
     source("picture T-02\ntarget 2 3\nlength 16\n", glyphs, colours),
     "T-01.art: holds picture T-02, not T-01"},
};

TEST(ArtSource, CatalogueRefusesMismatches) {
    const Catalogue catalogue = readCatalogue(catalogueText, "catalogue.tsv");
    // The unchanged source must pass, so that each refusal below comes from what its entry
    // changed.
    EXPECT_TRUE(catalogueProblems(readArt(source(header, glyphs, colours), "T-01.art"), catalogue, "T-01.art")
                    .empty());
    for (const Refusal& refusal : catalogueRefusals) {
        SCOPED_TRACE(refusal.name);
        // One source can have several problems: picture T-02 in T-01.art is both unknown to the
        // catalogue and in the wrong file. All messages are joined and the expected one is
        // searched for among them.
        std::string all;
        for (const std::string& problem :
             catalogueProblems(readArt(refusal.text, "T-01.art"), catalogue, "art/T-01.art")) {
            all += problem + "\n";
        }
        EXPECT_NE(all.find(refusal.message), std::string::npos) << all;
    }
}

TEST(Catalogue, RefusesMalformedRows) {
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"T-01\t12\t2\t3\t2\t3\n", "catalogue.tsv:1: expected 7 tab-separated fields"},
        {"T-01\t0\t2\t3\t2\t3\tx\n", "catalogue.tsv:1: field 2 ('0') is not a number 1..65535"},
        {"T-01\t12\t2\t3\t1\t3\tx\n",
         "catalogue.tsv:1: the rows drawn 1..3 do not start at or below the target row"},
        {"T-01\t12\t2\t3\t2\t3\tx\n#\nT-01\t12\t2\t3\t2\t3\tx\n", "catalogue.tsv:3: T-01 is listed twice"},
    };
    for (const auto& [text, message] : bad) {
        try {
            readCatalogue(text, "catalogue.tsv");
            ADD_FAILURE() << "accepted " << text;
        } catch (const SourceError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
