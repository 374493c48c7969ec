// Decoding a stream and comparing the page with the picture it should draw.
#include "tests/pictures/decode_check.h"

#include "engine/pictures.h"
#include "tests/pictures/guarded_page.h"

// Fills the page with a backdrop, decodes the stream at the picture's target cell, then compares
// all cells row by row, so the text returned names the topmost, leftmost difference. The guards
// are checked before the cells, so a write outside the page is reported ahead of a wrong cell.
std::optional<std::string> drawingDifference(const std::vector<std::uint8_t>& stream,
                                             const pictools::Picture& picture) {
    constexpr pictools::Cell backdrop{0xFA, 0x5A};
    fillPage(backdrop.ch, backdrop.attribute);
    uncrunch(stream.data(),
             screenOffset(picture.targetRow, picture.targetColumn),
             static_cast<std::uint16_t>(stream.size()));
    if (!guardsIntact()) return "a write outside the page";
    const pictools::Screen expected = pictools::screenOf(picture);
    for (int row = 1; row <= pictools::rows; ++row) {
        for (int column = 1; column <= pictools::columns; ++column) {
            // A cell the picture does not cover has no value here, so the backdrop is expected
            // there.
            const pictools::Cell cell = pictools::at(expected, row, column).value_or(backdrop);
            if (pageCell(row, column) != std::make_pair(cell.ch, cell.attribute)) {
                return "cell " + std::to_string(row) + "," + std::to_string(column) + " differs";
            }
        }
    }
    return std::nullopt;
}
