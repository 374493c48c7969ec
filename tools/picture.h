// The picture model the content tools share: rows of (glyph, attribute) cells placed
// from a target cell, and the 80x25 screen they land on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pictools {

inline constexpr int columns = 80;
inline constexpr int rows = 25;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attribute = 0;  // bits 0-3 foreground, 4-6 background, 7 blink
    bool operator==(const Cell&) const = default;
};

// One screen row of a picture: every cell from the target column to the row's end.
struct PictureRow {
    int row = 0;
    std::vector<Cell> cells;
    int line = 0;  // source line of the row's glyphs, for messages; 0 when not from a file
};

struct Picture {
    std::string id;
    int targetRow = 1;
    int targetColumn = 1;
    int length = 0;
    std::vector<PictureRow> rows;  // increasing screen rows, none empty
};

bool sameDrawing(const Picture& a, const Picture& b);  // target and cells; ignores id, length, lines

// The screen a picture lands on; cells nothing wrote stay empty.
using Screen = std::array<std::optional<Cell>, columns * rows>;

inline std::optional<Cell>& at(Screen& screen, int row, int column) {
    return screen[(row - 1) * columns + (column - 1)];
}
inline const std::optional<Cell>& at(const Screen& screen, int row, int column) {
    return screen[(row - 1) * columns + (column - 1)];
}

void place(const Picture& picture, Screen& screen);
Screen screenOf(const Picture& picture);

// The picture that writes exactly the written cells of a screen from the given target
// column on. A gap inside a row becomes `gap`; a written cell left of the target
// column, or a screen with nothing written, is an error.
Picture pictureOf(const Screen& screen, int targetRow, int targetColumn, Cell gap);

// A content source that cannot be used; the message names the file and, where there
// is one, the line.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string where(const std::string& file, int line);  // "FILE:LINE: " or "FILE: "

}  // namespace pictools
