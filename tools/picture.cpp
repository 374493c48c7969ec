// Placing pictures on the screen model and reading them back off it.
#include "tools/picture.h"

namespace pictools {

bool sameDrawing(const Picture& a, const Picture& b) {
    if (a.targetRow != b.targetRow || a.targetColumn != b.targetColumn) return false;
    if (a.rows.size() != b.rows.size()) return false;
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        if (a.rows[i].row != b.rows[i].row || a.rows[i].cells != b.rows[i].cells) return false;
    }
    return true;
}

// Overwrites what was there and leaves other cells alone, so a later picture wins where two
// overlap. at() has no bounds check: a row must end by column 80, because column 81 would index
// column 1 of the next row.
void place(const Picture& picture, Screen& screen) {
    for (const PictureRow& row : picture.rows) {
        int column = picture.targetColumn;
        for (const Cell& cell : row.cells) at(screen, row.row, column++) = cell;
    }
}

Screen screenOf(const Picture& picture) {
    Screen screen;
    place(picture, screen);
    return screen;
}

Picture pictureOf(const Screen& screen, int targetRow, int targetColumn, Cell gap) {
    Picture picture;
    picture.targetRow = targetRow;
    picture.targetColumn = targetColumn;
    for (int row = 1; row <= rows; ++row) {
        int last = 0;
        for (int column = 1; column <= columns; ++column) {
            if (!at(screen, row, column)) continue;
            // Only written cells are refused here; empty ones before the target are simply not
            // part of the picture.
            if (row < targetRow || column < targetColumn) {
                throw SourceError("cell at row " + std::to_string(row) + ", column " +
                                  std::to_string(column) + " lies before the target (row " +
                                  std::to_string(targetRow) + ", column " + std::to_string(targetColumn) +
                                  ")");
            }
            last = column;
        }
        // Keeps the promise that no picture row is empty.
        if (last == 0) continue;
        PictureRow& out = picture.rows.emplace_back();
        out.row = row;
        // With target column 3 and cells written at 5 and 7, this pushes five cells for columns 3
        // to 7, of which 3, 4 and 6 are `gap`.
        for (int column = targetColumn; column <= last; ++column)
            out.cells.push_back(at(screen, row, column).value_or(gap));
    }
    if (picture.rows.empty()) throw SourceError("the screen has no written cell");
    return picture;
}

// A line of 0 or below drops the number.
std::string where(const std::string& file, int line) {
    return line > 0 ? file + ":" + std::to_string(line) + ": " : file + ": ";
}

}  // namespace pictools
