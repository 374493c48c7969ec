// Reads glyph sources: `glyph CODE [name]` then 16 rows of 8 cells ('#' set, '.'
// clear); a blank line ends a glyph, a line starting with "# " is a comment.
#include "tools/fontc_source.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Lays text drawings of glyphs over a base font table and collects the errors instead of stopping
// at the first. compileFont copies the base and passes each file to layFontSource, which feeds a
// SourceReader trimmed lines numbered from 1. The reader keeps one glyph open at a time: a glyph
// line opens it, rows fill it, and a blank line, another glyph line or the end of the text closes
// it and checks its row count. The table is changed as lines are read, so it is fit for use only
// when no errors come back.
constexpr int glyphRows = 16;
constexpr int glyphColumns = 8;

// Dropping the CR and trailing blanks keeps them out of a row's width, and makes a line of only
// blanks count as empty, which ends a glyph.
std::string_view trimmedRight(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// A lone '#' is a comment too: as a row it would be a width error, and the glyph's
// row count still catches it.
bool isComment(std::string_view line) {
    return line == "#" || (line.size() >= 2 && line[0] == '#' && (line[1] == ' ' || line[1] == '\t'));
}
// Only the first character decides, so a row with a bad cell further on still reaches readRow,
// which can say which cell it is.
bool isRow(std::string_view line) { return !line.empty() && (line[0] == '#' || line[0] == '.'); }

struct OpenGlyph {
    int code = -1;  // -1: the glyph line was bad, its rows are checked but not laid
    int line = 0;
    int rows = 0;
};

class SourceReader {
public:
    SourceReader(FontTable& table, const std::string& file) : table_(table), file_(file) {}

    void readLine(int number, std::string_view line) {
        // Comments must be tested before rows, as both can start with '#'. A comment inside a
        // glyph does not close it.
        if (isComment(line)) return;
        if (line.empty()) return closeGlyph();
        if (isRow(line)) return readRow(number, line);
        if (line.starts_with("glyph ") || line == "glyph") return openGlyph(number, line.substr(5));
        fail(number, "expected 'glyph CODE', a glyph row or a '# ' comment");
    }

    std::vector<FontSourceError> finish() {
        // The last glyph may have no blank line after it, so its row count is checked here.
        closeGlyph();
        return std::move(errors_);
    }

private:
    void fail(int line, std::string message) { errors_.push_back({file_, line, std::move(message)}); }

    void openGlyph(int number, std::string_view rest) {
        closeGlyph();
        open_ = true;
        // The glyph counts as open even if its code turns out bad; otherwise each of its rows
        // would be reported as lying outside a glyph.
        glyph_ = {-1, number, 0};
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        const std::string_view digits = rest.substr(0, rest.find(' '));
        int code = -1;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
        // from_chars accepts a minus sign, hence the test below 0; the test on `end` refuses
        // "65x".
        if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || code < 0 ||
            code > 255)
            return fail(number, "glyph code must be a decimal number from 0 to 255");
        // Only repeats within one source are refused, since each file has its own reader; a later
        // file may redraw the glyph. The code stays -1, so the second drawing's rows do not
        // overwrite the first.
        if (const auto seen = drawnAt_.find(code); seen != drawnAt_.end())
            return fail(number,
                        "glyph " + std::to_string(code) + " is already drawn at line " +
                            std::to_string(seen->second));
        drawnAt_[code] = number;
        glyph_.code = code;
        // Clears the base font's glyph, so none of its rows show through. Code 65 owns bytes
        // 1040..1055.
        for (int r = 0; r < glyphRows; ++r) table_[code * glyphRows + r] = 0;
    }

    void readRow(int number, std::string_view row) {
        if (!open_) return fail(number, "glyph row outside a glyph: start one with 'glyph CODE'");
        // Counted before the row is checked, so a malformed row does not also cause a row count
        // error, and the rows after it keep their places.
        const int index = glyph_.rows++;
        if (row.size() != glyphColumns)
            return fail(number,
                        "row has " + std::to_string(row.size()) + " cells, a glyph row has " +
                            std::to_string(glyphColumns));
        std::uint8_t bits = 0;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (row[c] != '#' && row[c] != '.')
                return fail(number,
                            "cell " + std::to_string(c + 1) + " is '" + std::string(1, row[c]) +
                                "'; a cell is '#' (set) or '.' (clear)");
            // The leftmost cell is the top bit: "#......#" gives 0x81.
            if (row[c] == '#') bits |= 0x80 >> c;
        }
        // A 17th row is counted for the error but not stored, as it would land in the next glyph's
        // first row, or past the table for code 255.
        if (glyph_.code >= 0 && index < glyphRows) table_[glyph_.code * glyphRows + index] = bits;
    }

    void closeGlyph() {
        if (!open_) return;
        open_ = false;
        if (glyph_.rows != glyphRows)
            fail(glyph_.line,
                 "glyph has " + std::to_string(glyph_.rows) + " rows, a glyph has " +
                     std::to_string(glyphRows));
    }

    FontTable& table_;
    const std::string& file_;
    std::vector<FontSourceError> errors_;
    std::map<int, int> drawnAt_;  // glyph code -> line of its 'glyph' line
    OpenGlyph glyph_;
    bool open_ = false;
};

}  // namespace

std::vector<FontSourceError> layFontSource(FontTable& table, const std::string& file, std::string_view text) {
    SourceReader reader(table, file);
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        reader.readLine(++number, trimmedRight(text.substr(0, end)));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return reader.finish();
}

std::vector<FontSourceError> compileFont(FontTable& table,
                                         const FontTable& base,
                                         const std::vector<std::string>& files) {
    // The base is copied once, before the loop, so each file is laid over the result of those
    // before it.
    table = base;
    std::vector<FontSourceError> errors;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Tests the file stream, not `text`, so an empty source passes as one that draws nothing.
        if (!in) {
            errors.push_back({file, 0, "cannot read the file"});
            continue;
        }
        for (FontSourceError& e : layFontSource(table, file, text.str())) errors.push_back(std::move(e));
    }
    return errors;
}

std::string describe(const FontSourceError& error) {
    return error.file + ":" + (error.line > 0 ? std::to_string(error.line) + ":" : "") + " " + error.message;
}
