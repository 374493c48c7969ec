// Reading and writing art sources. The format allows '#' comment lines outside the
// grids, trailing '#' comments on header and legend lines, and blank lines anywhere.
#include "tools/artsource.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include "platform/cp437.h"
#include "tools/files.h"

namespace pictools {
namespace {

// Parses art sources into pictures and writes pictures back as sources. ArtReader takes the text
// line by line, and block_ decides how a line is read: header, legend, glyph grid, then colour
// grid, in that fixed order. The glyph grid creates the rows and cells; the colour grid then walks
// the same rows and fills in attributes through the legend. The first error throws a SourceError
// that ends the reading. writeArt runs the other way: it checks the cells, makes up legend keys,
// then prints the four blocks in the order the reader expects.
std::string trim(const std::string& s) {
    static constexpr const char* blanks = " \t\r\v\f";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// The whole string must be a number: "", "12x", "+5" and values too large for int give nullopt. A
// minus sign is accepted, so callers check the range themselves.
std::optional<int> number(const std::string& s) {
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Cuts at the first '#', so "target 5 10 # logo" becomes "target 5 10" and a pure comment line
// becomes empty.
std::string withoutComment(const std::string& line) {
    const auto hash = line.find('#');
    return trim(hash == std::string::npos ? line : line.substr(0, hash));
}

// One code point from UTF-8 at `at`, advancing it; nullopt for a malformed sequence.
std::optional<char32_t> nextCodePoint(const std::string& s, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    // The number of continuation bytes the lead byte announces; -1 for a byte that cannot start a
    // sequence.
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    if (extra < 0 || at + extra >= s.size()) return std::nullopt;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. E2 96 88 starts with 2, grows to 0x96 and ends as 0x2588, the full block.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
        cp = cp << 6 | (byte(at + i) & 0x3F);
    }
    // Refuses values written with more bytes than they need, such as C0 AF for 0x2F, as well as
    // surrogates and values beyond Unicode.
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    at += extra + 1;
    return cp;
}

std::string describe(char32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

struct GridLine {
    int row;
    std::string cells;
};

// "RR|cells|": the cells run from the first '|' to the last, so '|' may be a glyph.
std::optional<GridLine> gridLine(const std::string& line) {
    const auto bar = line.find('|');
    const auto lastBar = line.rfind('|');
    if (bar == std::string::npos || lastBar == bar || !trim(line.substr(lastBar + 1)).empty())
        return std::nullopt;
    const auto row = number(trim(line.substr(0, bar)));
    if (!row) return std::nullopt;
    return GridLine{*row, line.substr(bar + 1, lastBar - bar - 1)};
}

struct LegendEntry {
    char key;
    int foreground, background;
};

// The key is taken before comments are cut, so '#' can be a key: "# 7 0" is an entry, while "# dim
// colours" is not, as its fields are not two numbers. Ranges are left to addKey.
std::optional<LegendEntry> legendEntry(const std::string& line) {
    const std::string entry = trim(line);
    if (entry.size() < 2 || entry[1] != ' ') return std::nullopt;
    const std::vector<std::string> fields = words(withoutComment(entry.substr(1)));
    if (fields.size() != 2) return std::nullopt;
    const auto foreground = number(fields[0]), background = number(fields[1]);
    if (!foreground || !background) return std::nullopt;
    return LegendEntry{entry[0], *foreground, *background};
}

enum class Block { header, legend, glyphs, colours };

class ArtReader {
public:
    ArtReader(const std::string& file) : file_(file) {}

    Picture read(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            ++lineNumber_;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            readLine(line);
        }
        // The checks below concern the file as a whole, so the last line read must not be blamed.
        lineNumber_ = 0;
        if (block_ != Block::colours)
            fail(block_ == Block::glyphs ? "the colour grid is missing" : "the glyph grid is missing");
        // readColourRow refuses surplus rows, so a difference means that too few came, and
        // colourRows_ is the index of the first glyph row without colours.
        if (colourRows_ != picture_.rows.size()) {
            failAt(picture_.rows[colourRows_].line,
                   "row " + std::to_string(picture_.rows[colourRows_].row) + " has glyphs but no colours");
        }
        return picture_;
    }

private:
    void readLine(const std::string& line) {
        const std::string content = trim(line);
        if (content.empty()) return;
        const std::string bare = withoutComment(content);
        // Tested before the block's own syntax, so a keyword line ends any block.
        if (bare == "colours" || bare == "glyphs") return startBlock(bare);
        // Must come before the '#' test below, or an entry whose key is '#' would be skipped as a
        // comment.
        if (block_ == Block::legend) {
            if (const auto entry = legendEntry(content)) return addKey(*entry);
        }
        if (content[0] == '#') return;
        switch (block_) {
            case Block::header: return readHeader(bare);
            case Block::legend: fail("a legend line is a key, a foreground 0..15 and a background 0..7");
            // Grid rows get the raw line, not `bare`, because '#' may be a glyph or a key there.
            case Block::glyphs: return readGlyphRow(line);
            case Block::colours: return readColourRow(line);
        }
    }

    // The word "colours" opens both the legend and the colour grid; block_ tells which one is
    // meant. Each block is checked for completeness when the next one starts, so later blocks can
    // rely on it: readGlyphRow needs the target, and readColourRow needs the legend.
    void startBlock(const std::string& keyword) {
        if (keyword == "colours" && block_ == Block::header) {
            if (picture_.id.empty()) fail("the header has no 'picture' line");
            if (!haveTarget_) fail("the header has no 'target' line");
            // Zero can stand for "not given", as readHeader accepts no length below 1.
            if (picture_.length == 0) fail("the header has no 'length' line");
            block_ = Block::legend;
        } else if (keyword == "glyphs" && block_ == Block::legend) {
            if (legend_.empty()) fail("the legend is empty");
            block_ = Block::glyphs;
        } else if (keyword == "colours" && block_ == Block::glyphs) {
            if (picture_.rows.empty()) fail("the glyph grid has no rows");
            block_ = Block::colours;
        } else {
            fail("unexpected '" + keyword + "': the blocks are colours (legend), glyphs, colours (grid)");
        }
    }

    void readHeader(const std::string& content) {
        const std::vector<std::string> fields = words(content);
        const std::string name = fields.empty() ? "" : fields[0];
        if (name == "picture" && fields.size() == 2) {
            if (!picture_.id.empty()) fail("a second 'picture' line");
            picture_.id = fields[1];
        } else if (name == "target" && fields.size() == 3) {
            if (haveTarget_) fail("a second 'target' line");
            const auto row = number(fields[1]), column = number(fields[2]);
            if (!row || !column || *row < 1 || *row > rows || *column < 1 || *column > columns) {
                fail("the target is a screen row 1..25 and a column 1..80");
            }
            picture_.targetRow = *row;
            picture_.targetColumn = *column;
            haveTarget_ = true;
        } else if (name == "length" && fields.size() == 2) {
            if (picture_.length != 0) fail("a second 'length' line");
            const auto length = number(fields[1]);
            if (!length || *length < 1 || *length > 65535) fail("the length is a byte count 1..65535");
            picture_.length = *length;
        } else {
            fail("expected 'picture ID', 'target ROW COLUMN', 'length BYTES' or 'colours'");
        }
    }

    void addKey(const LegendEntry& entry) {
        // Bytes above 127 fail here whether char is signed or not, so a key takes exactly one byte
        // in the colour grid.
        if (entry.key < '!' || entry.key > '~' || entry.key == '|') {
            fail("a key is one printable ASCII character other than space and '|'");
        }
        if (entry.foreground < 0 || entry.foreground > 15)
            fail("the foreground of key '" + std::string(1, entry.key) + "' is not 0..15");
        if (entry.background < 0 || entry.background > 7)
            fail("the background of key '" + std::string(1, entry.key) + "' is not 0..7");
        // Packs the pair as a PC attribute: foreground 14 on background 1 becomes 0x1E. With
        // backgrounds up to 7 the blink bit stays clear. emplace keeps the first entry and reports
        // a repeated key.
        if (!legend_.emplace(entry.key, static_cast<std::uint8_t>(entry.background << 4 | entry.foreground))
                 .second) {
            fail("key '" + std::string(1, entry.key) + "' is defined twice");
        }
    }

    GridLine gridRow(const std::string& line) {
        const auto grid = gridLine(line);
        if (!grid) fail("a grid line is 'RR|cells|' with RR the screen row");
        return *grid;
    }

    void readGlyphRow(const std::string& line) {
        const GridLine grid = gridRow(line);
        if (grid.row < 1 || grid.row > rows) fail("row " + std::to_string(grid.row) + " is past row 25");
        if (grid.row < picture_.targetRow) {
            fail("row " + std::to_string(grid.row) + " lies above the target row " +
                 std::to_string(picture_.targetRow));
        }
        // Strictly increasing, so no row can appear twice; gaps are allowed and stand for
        // untouched rows.
        if (!picture_.rows.empty() && grid.row <= picture_.rows.back().row)
            fail("rows must be listed in increasing order");
        PictureRow& row = picture_.rows.emplace_back();
        row.row = grid.row;
        // Kept for the message in read when this row gets no colours.
        row.line = lineNumber_;
        // There is no step in the loop header because nextCodePoint advances `at` by the bytes it
        // used. Columns are counted in cells, since a glyph may take several bytes.
        for (std::size_t at = 0; at < grid.cells.size();) {
            const std::size_t column = row.cells.size() + 1;
            const auto cp = nextCodePoint(grid.cells, at);
            if (!cp) fail("cell " + std::to_string(column) + " is not valid UTF-8");
            std::uint8_t code = 0;
            if (!unicodeToCp437(*cp, code) || code == 0) {
                fail("bad glyph " + describe(*cp) + " in cell " + std::to_string(column) +
                     ": it has no CP437 form");
            }
            // The attribute is a placeholder until readColourRow sets it.
            row.cells.push_back(Cell{code, 0});
        }
        if (row.cells.empty())
            fail("row " + std::to_string(grid.row) + " has no cells: leave an untouched row out");
        // With the target in column 71 there is room for 10 cells, columns 71 to 80.
        const int room = columns + 1 - picture_.targetColumn;
        if (static_cast<int>(row.cells.size()) > room) {
            fail("row " + std::to_string(grid.row) + " has " + std::to_string(row.cells.size()) +
                 " cells; from column " + std::to_string(picture_.targetColumn) + " a row holds at most " +
                 std::to_string(room));
        }
    }

    // Colour rows pair up with glyph rows by order, not by lookup: colourRows_ is the index of the
    // glyph row due next, and the row number must agree with it. Bytes can be compared with cells
    // because each key is one byte.
    void readColourRow(const std::string& line) {
        const GridLine grid = gridRow(line);
        if (colourRows_ == picture_.rows.size())
            fail("row " + std::to_string(grid.row) + " has colours but no glyphs");
        PictureRow& row = picture_.rows[colourRows_];
        if (grid.row != row.row) {
            fail("the colour grid lists row " + std::to_string(grid.row) +
                 " where the glyph grid lists row " + std::to_string(row.row));
        }
        if (grid.cells.size() != row.cells.size()) {
            fail("row " + std::to_string(row.row) + " has " + std::to_string(row.cells.size()) +
                 " glyphs but " + std::to_string(grid.cells.size()) +
                 " colour keys (one ASCII key per cell)");
        }
        for (std::size_t i = 0; i < grid.cells.size(); ++i) {
            const auto key = legend_.find(grid.cells[i]);
            if (key == legend_.end()) {
                const unsigned char c = static_cast<unsigned char>(grid.cells[i]);
                fail("bad key " +
                     (c >= ' ' && c <= '~' ? "'" + std::string(1, grid.cells[i]) + "'"
                                           : std::string("(not ASCII)")) +
                     " in cell " + std::to_string(i + 1) + " of row " + std::to_string(row.row) +
                     ": not in the legend");
            }
            row.cells[i].attribute = key->second;
        }
        ++colourRows_;
    }

    // Being noreturn lets callers use a value right after its check, as gridRow does with its
    // optional.
    [[noreturn]] void fail(const std::string& message) { failAt(lineNumber_, message); }
    [[noreturn]] void failAt(int line, const std::string& message) {
        throw SourceError(where(file_, line) + message);
    }

    std::string file_;
    int lineNumber_ = 0;
    Block block_ = Block::header;
    Picture picture_;
    bool haveTarget_ = false;
    std::map<char, std::uint8_t> legend_;
    // Glyph rows that have their colours so far.
    std::size_t colourRows_ = 0;
};

// Keys for the legend a written source gets: colour initials on black (lower case
// dim, upper case bright), then the remaining printable characters.
std::map<std::uint8_t, char> generatedKeys(const Picture& picture) {
    // Indexed by attribute: 14, bright yellow on black, gives 'Y'.
    static const std::string onBlack = "kbgcrmnwKBGCRMYW";
    std::string spare;
    for (char c = '!'; c <= '~'; ++c) {
        // Leaves 76 keys for the pairs on other backgrounds. There are 112 of those without
        // blinking, so the keys can run out.
        if (c != '|' && c != '#' && onBlack.find(c) == std::string::npos) spare += c;
    }
    std::map<std::uint8_t, char> keys;
    std::size_t nextSpare = 0;
    for (const PictureRow& row : picture.rows) {
        for (const Cell& cell : row.cells) {
            // Spare keys are handed out in order of first appearance, so the same picture gets the
            // same legend each time.
            if (keys.count(cell.attribute) != 0) continue;
            if (cell.attribute < 16) {
                keys[cell.attribute] = onBlack[cell.attribute];
            } else {
                if (nextSpare == spare.size())
                    throw SourceError(picture.id + ": too many colour pairs for one legend");
                keys[cell.attribute] = spare[nextSpare++];
            }
        }
    }
    return keys;
}

}  // namespace

Picture readArt(const std::string& text, const std::string& file) { return ArtReader(file).read(text); }

Picture loadArt(const std::string& path) { return readArt(readFile(path), path); }

// `comment` must be a single line, as the text after a line break would be read as part of the
// header. All cells are checked before any text is built.
std::string writeArt(const Picture& picture, const std::string& comment) {
    for (const PictureRow& row : picture.rows) {
        for (const Cell& cell : row.cells) {
            // The legend would need a background of 8 or more, which addKey rejects.
            if (cell.attribute & 0x80)
                throw SourceError(picture.id + ": a blinking cell on row " + std::to_string(row.row));
            // readGlyphRow rejects code 0, so the source could not be read back.
            if (cell.ch == 0)
                throw SourceError(picture.id + ": code 0 on row " + std::to_string(row.row) +
                                  " has no glyph");
        }
    }
    const std::map<std::uint8_t, char> keys = generatedKeys(picture);
    std::ostringstream out;
    out << "# " << comment << "\n";
    out << "picture " << picture.id << "\n";
    out << "target " << picture.targetRow << " " << picture.targetColumn << "\n";
    out << "length " << picture.length << "\n";
    out << "colours\n";
    // The arithmetic turns the attribute into an int; a bare uint8_t would be printed as a
    // character. For 0x1E with key '!' the line is "  ! 14 1".
    for (const auto& [attribute, key] : keys)
        out << "  " << key << " " << (attribute & 15) << " " << (attribute >> 4) << "\n";
    char number[8];
    out << "glyphs\n";
    for (const PictureRow& row : picture.rows) {
        std::string glyphs;
        for (const Cell& cell : row.cells) appendUtf8(glyphs, cp437ToUnicode(cell.ch));
        // Pads rows below 10 with a blank so the grids line up; gridLine trims it off again.
        std::snprintf(number, sizeof number, "%2d", row.row);
        out << number << "|" << glyphs << "|\n";
    }
    out << "colours\n";
    for (const PictureRow& row : picture.rows) {
        std::string colours;
        // The lookup succeeds because generatedKeys has walked these same cells.
        for (const Cell& cell : row.cells) colours += keys.at(cell.attribute);
        std::snprintf(number, sizeof number, "%2d", row.row);
        out << number << "|" << colours << "|\n";
    }
    return out.str();
}

}  // namespace pictools
