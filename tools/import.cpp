// Importing screens as pictures.
#include "tools/import.h"

#include <algorithm>

#include "tools/crunch.h"

namespace pictools {
namespace {

bool blankOnBlack(const Cell& cell) { return cell.ch == ' ' && (cell.attribute & 0x70) == 0; }

void trimRows(Screen& screen) {
    for (int row = 1; row <= rows; ++row) {
        for (int column = columns; column >= 1; --column) {
            auto& cell = at(screen, row, column);
            if (!cell) continue;
            if (!blankOnBlack(*cell)) break;
            cell.reset();
        }
    }
}

}  // namespace

Picture importScreen(Screen screen, const ImportOptions& options, std::vector<std::string>& notes) {
    int blinking = 0, nul = 0, leftmost = columns;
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
    if (blinking > 0) notes.push_back(std::to_string(blinking) + " blinking cells now steady (art sources have no blink)");
    if (nul > 0) notes.push_back(std::to_string(nul) + " cells of code 0 now spaces (code 0 has no glyph)");
    if (options.trim) trimRows(screen);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            if (at(screen, row, column)) leftmost = std::min(leftmost, column);
        }
    }
    Picture picture = pictureOf(screen, options.targetRow.value_or(1), options.targetColumn.value_or(leftmost), Cell{' ', 0x07});
    picture.id = options.id;
    picture.length = options.length.value_or(static_cast<int>(crunch(picture).bytes.size()));
    return picture;
}

}  // namespace pictools
