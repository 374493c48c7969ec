// Reading and writing ANSI art. ANSI colour numbers run black, red, green, yellow,
// blue, magenta, cyan, white; the PC attribute has blue and red the other way round.
#include "tools/ansi.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace pictools {
namespace {

// Turns ANSI art into a grid of cells, and a picture back into ANSI art. Reading replays the bytes
// as a terminal would: AnsReader walks the text, puts each glyph at the cursor in the pen's
// current colours, and lets control sequences move the cursor or change the pen. That state lasts
// for one file, since readAns makes a new reader for each call. writeAns goes the other way,
// tracking where the viewer's cursor will be so that it sends a move or colour change where one is
// needed.
constexpr char lineFeed = 10, carriageReturn = 13, tab = 9, endOfFile = 26, escape = 27;
constexpr std::uint8_t pcColourOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::uint8_t ansiColourOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // the swap is its own inverse
// Counted from the escape byte through the final byte.
constexpr std::size_t longestSequence = 64;

struct Pen {
    int foreground = 7, background = 0;  // ANSI colour numbers
    bool bold = false, blink = false, inverse = false;

    // Inverse swaps the two colours, but the bright bit stays with the foreground, because bit 3
    // of the high nibble is the blink bit. Bold red on blue is 12 on 1, or 0x1C; inverted it
    // becomes 9 on 4, or 0x49.
    std::uint8_t attribute() const {
        int fg = pcColourOfAnsi[foreground] | (bold ? 8 : 0);
        int bg = pcColourOfAnsi[background];
        if (inverse) {
            const int was = fg;
            fg = bg | (was & 8);
            bg = was & 7;
        }
        return static_cast<std::uint8_t>(fg | bg << 4 | (blink ? 0x80 : 0));
    }

    void select(int code) {
        if (code == 0)
            *this = Pen{};
        else if (code == 1)
            bold = true;
        else if (code == 22)
            bold = false;
        else if (code == 5 || code == 6)
            blink = true;
        else if (code == 25)
            blink = false;
        else if (code == 7)
            inverse = true;
        else if (code == 27)
            inverse = false;
        else if (code >= 30 && code <= 37)
            foreground = code - 30;
        else if (code == 39)
            foreground = 7;
        else if (code >= 40 && code <= 47)
            background = code - 40;
        else if (code == 49)
            background = 0;
    }
};

// The list starts with one 0, so there is a first value even for an empty text, and ";5" gives 0
// and 5. Other characters are skipped. The cap at 9999 keeps a long run of digits from
// overflowing.
std::vector<int> parameters(std::string_view text) {
    std::vector<int> values{0};
    for (const char c : text) {
        if (c == ';')
            values.push_back(0);
        else if (c >= '0' && c <= '9')
            values.back() = std::min(values.back() * 10 + (c - '0'), 9999);
    }
    return values;
}

class AnsReader {
public:
    AnsReader(const std::string& file) : file_(file) {}

    Screen read(const std::string& data) {
        const std::string text = withoutSauce(data);
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The wrap waits for the next byte, so art that fills row 25 to its last column ends
            // without an error. A CR LF after column 80 therefore leaves an empty row: the CR
            // wraps first, then the LF moves down again.
            if (column_ == columns) newRow();
            const char c = text[i];
            if (c == endOfFile) break;
            if (c == lineFeed)
                newRow();
            else if (c == carriageReturn)
                column_ = 0;
            else if (c == tab)
                column_ = std::min(columns, (column_ / 8 + 1) * 8);
            else if (c == escape)
                i = sequence(text, i);
            else
                write(static_cast<std::uint8_t>(c));
        }
        return screen_;
    }

private:
    void newRow() {
        ++row_;
        column_ = 0;
    }

    void write(std::uint8_t ch) {
        // Moving below row 25 is allowed; it is putting a cell there that fails.
        if (row_ >= rows) throw SourceError(where(file_, 0) + "the art runs past row 25");
        screen_[row_ * columns + column_] = Cell{ch, pen_.attribute()};
        ++column_;
    }

    // Acts on the control sequence that starts at `at`; returns the index of its last byte.
    std::size_t sequence(const std::string& text, std::size_t at) {
        // Returning `at` drops just the escape byte; read goes on with the byte after it as
        // ordinary text. The same happens below to a sequence that is cut off or too long.
        if (at + 1 >= text.size() || text[at + 1] != '[') return at;
        std::size_t end = at + 2;
        while (end < text.size() && end - at < longestSequence && (text[end] < 0x40 || text[end] > 0x7E))
            ++end;
        if (end >= text.size() || end - at >= longestSequence) return at;
        // Leaves out the escape, the '[' and the final byte: for ESC[1;31m, `end` is at + 6 and
        // the body is the four characters "1;31".
        const std::string_view body(text.data() + at + 2, end - at - 2);
        const std::vector<int> p = parameters(body);
        // A missing or zero count moves by one.
        const int n = std::max(1, p[0]);
        switch (text[end]) {
            case 'm':
                for (const int code : p) pen_.select(code);
                break;
            case 'A': row_ = std::max(0, row_ - n); break;
            case 'B': row_ = std::min(row_ + n, 9999); break;
            // May stop at 80, one past the last column, in which case the next byte wraps.
            case 'C': column_ = std::min(columns, column_ + n); break;
            case 'D': column_ = std::max(0, column_ - n); break;
            case 'H':
            case 'f':
                // Positions count from 1, so 5;10 becomes row 4, column 9. A missing number gives
                // -1 or 0 here and ends up as 0.
                row_ = std::clamp(p[0] - 1, 0, 9999);
                column_ = std::clamp((p.size() > 1 ? p[1] : 1) - 1, 0, columns - 1);
                break;
            case 's': saved_ = {row_, column_}; break;
            case 'u':
                row_ = saved_.first;
                column_ = saved_.second;
                break;
            case 'J':
                // Clearing also homes the cursor but keeps the pen.
                if (p[0] == 2) {
                    screen_ = Screen{};
                    row_ = column_ = 0;
                }
                break;
            default: break;  // modes, erase-in-line and the rest change no cell
        }
        return end;
    }

    std::string file_;
    Screen screen_;
    Pen pen_;
    int row_ = 0, column_ = 0;
    std::pair<int, int> saved_{0, 0};
};

// Begins with a reset, so the result does not depend on the colours set before. Attribute 0x1E
// gives 0;1;33;44: bold, yellow, on blue.
std::string selectGraphics(std::uint8_t attribute) {
    std::string out = "\x1b[0;";
    if (attribute & 0x08) out += "1;";
    if (attribute & 0x80) out += "5;";
    out += std::to_string(30 + ansiColourOfPc[attribute & 7]) + ";" +
           std::to_string(40 + ansiColourOfPc[attribute >> 4 & 7]) + "m";
    return out;
}

}  // namespace

Screen readAns(const std::string& data, const std::string& file) { return AnsReader(file).read(data); }

std::string writeAns(const Picture& picture, SauceRecord sauce) {
    std::string out;
    int row = 1, column = 1;  // where the viewer's cursor is
    // No cell has this value, so the first cell sends its colours.
    int attribute = -1;
    for (const PictureRow& line : picture.rows) {
        // A row that ended in column 80 has already moved `row` on, so the next row needs no line
        // break.
        for (; row < line.row; ++row, column = 1) out += "\r\n";
        // Moves over the cells left of the picture instead of writing blanks, so a reader leaves
        // them unset.
        if (column < picture.targetColumn) {
            out += "\x1b[" + std::to_string(picture.targetColumn - column) + "C";
            column = picture.targetColumn;
        }
        for (const Cell& cell : line.cells) {
            if (cell.ch == tab || cell.ch == lineFeed || cell.ch == carriageReturn || cell.ch == endOfFile ||
                cell.ch == escape) {
                throw SourceError(picture.id + ": row " + std::to_string(line.row) + ", column " +
                                  std::to_string(column) + " holds code " + std::to_string(cell.ch) +
                                  ", which an .ans file cannot carry; use .bin");
            }
            if (cell.attribute != attribute) out += selectGraphics(cell.attribute);
            attribute = cell.attribute;
            out += static_cast<char>(cell.ch);
            if (++column > columns) {  // the viewer wraps at once
                ++row;
                column = 1;
            }
        }
    }
    out += "\x1b[0m";
    sauce.dataType = 1;  // character
    sauce.fileType = 1;  // ANSi
    sauce.typeInfo = {
        columns, static_cast<std::uint16_t>(picture.rows.empty() ? 0 : picture.rows.back().row), 0, 0};
    sauce.flags = 0x04;  // 9-pixel letter spacing, as on the VGA
    sauce.typeInfoText = "IBM VGA";
    // Appended, not stamped(): art whose last 128 bytes happen to start like a record
    // must not lose them.
    sauce.fileSize = static_cast<std::uint32_t>(out.size());
    return out + endOfFile + encodeSauce(sauce);
}

}  // namespace pictools
