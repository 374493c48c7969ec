// Importing screens as pictures.
#include "tools/import.h"

#include <algorithm>

#include "tools/crunch.h"

namespace pictools {
namespace {

// False for an unwritten cell, so callers test for that separately. Only the background bits
// count: a space in 0Fh passes, one in 17h does not, since 17h & 70h is 10h.
bool blankOnBlack(const std::optional<Cell>& cell) {
    return cell && cell->ch == ' ' && (cell->attribute & 0x70) == 0;
}

// Leaves out the blank cells on black at both ends of every row.
Screen trimmed(const Screen& screen) {
    Screen kept = screen;
    for (int row = 1; row <= rows; ++row) {
        // Unwritten cells are stepped over too, so a blank behind a gap still goes. A row without
        // ink is emptied here, leaving the next loop nothing to change.
        for (int column = columns;
             column >= 1 && (blankOnBlack(at(kept, row, column)) || !at(kept, row, column));
             --column) {
            at(kept, row, column).reset();
        }
        for (int column = 1;
             column <= columns && (blankOnBlack(at(kept, row, column)) || !at(kept, row, column));
             ++column) {
            at(kept, row, column).reset();
        }
    }
    return kept;
}

}  // namespace

Picture importScreen(Screen screen, const ImportOptions& options, std::vector<std::string>& notes) {
    int blinking = 0, nul = 0;
    // Runs before trimming so that a code 0 on black, by then a space, can be trimmed too.
    for (auto& cell : screen) {
        if (!cell) continue;
        if (cell->attribute & 0x80) {
            cell->attribute &= 0x7F;
            ++blinking;
        }
        if (cell->ch == 0) {
            cell->ch = ' ';
            ++nul;
        }
    }
    if (blinking > 0)
        notes.push_back(std::to_string(blinking) + " blinking cells now steady (art sources have no blink)");
    if (nul > 0) notes.push_back(std::to_string(nul) + " cells of code 0 now spaces (code 0 has no glyph)");
    Screen kept = options.trim ? trimmed(screen) : screen;
    // Stays 80 when no cell is left, and pictureOf then throws.
    int leftmost = columns;
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            if (at(kept, row, column)) leftmost = std::min(leftmost, column);
        }
    }
    const int targetColumn = options.targetColumn.value_or(leftmost);
    // A trimmed blank between the target column and a row's ink is written after all,
    // as it was, rather than as a gap.
    for (int row = 1; row <= rows; ++row) {
        int last = 0;
        for (int column = 1; column <= columns; ++column) {
            if (at(kept, row, column)) last = column;
        }
        // With target column 3 and ink at 6 to 9, columns 3 to 5 return from the untrimmed screen,
        // so a space in 08h keeps 08h. `last` comes from the trimmed cells, so blanks on the right
        // stay out.
        for (int column = targetColumn; column <= last; ++column)
            at(kept, row, column) = at(screen, row, column);
    }
    Picture picture = pictureOf(kept, options.targetRow.value_or(1), targetColumn, Cell{' ', 0x07});
    picture.id = options.id;
    // value_or evaluates its argument first, so crunch runs even when a length is given.
    picture.length = options.length.value_or(static_cast<int>(crunch(picture).bytes.size()));
    return picture;
}

}  // namespace pictools
