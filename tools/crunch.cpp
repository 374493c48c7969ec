// The picture encoder. The attribute of every cell is fixed, so the colour codes are
// forced; what remains to choose is how each row splits into literals and runs, which
// a dynamic programme over the row's cells settles.
#include "tools/crunch.h"

#include <limits>

#include "engine/crunch_codes.h"

namespace pictools {
namespace {

using namespace crunchCodes;

constexpr std::size_t longestRun = 256;

struct Piece {
    std::size_t cells;
    bool run;
};

// The cheapest split of a row into literals and runs; ties go to literals.
std::vector<Piece> splitRow(const std::vector<Cell>& cells) {
    const std::size_t n = cells.size();
    std::vector<std::size_t> cost(n + 1, std::numeric_limits<std::size_t>::max());
    std::vector<Piece> first(n + 1);
    cost[n] = 0;
    for (std::size_t i = n; i-- > 0;) {
        if (cells[i].ch >= firstLiteral) {
            cost[i] = 1 + cost[i + 1];
            first[i] = {1, false};
        }
        const std::size_t runCost = cells[i].ch == ' ' ? 2 : 3;
        for (std::size_t k = 1; k <= longestRun && i + k <= n && cells[i + k - 1] == cells[i]; ++k) {
            if (runCost + cost[i + k] < cost[i]) {
                cost[i] = runCost + cost[i + k];
                first[i] = {k, true};
            }
        }
    }
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < n; i += first[i].cells) pieces.push_back(first[i]);
    return pieces;
}

void changeAttribute(std::uint8_t& current, std::uint8_t wanted, std::vector<std::uint8_t>& out) {
    if ((current & 0x0F) != (wanted & 0x0F)) out.push_back(wanted & 0x0F);
    if ((current & 0x70) != (wanted & 0x70))
        out.push_back(static_cast<std::uint8_t>(firstBackground + (wanted >> 4 & 7)));
    current = wanted;
}

}  // namespace

Encoding crunch(const Picture& picture) {
    Encoding encoding;
    std::vector<std::uint8_t>& out = encoding.bytes;
    std::uint8_t attribute = 0;
    int previousRow = picture.targetRow;
    for (const PictureRow& row : picture.rows) {
        const std::size_t start = out.size();
        out.insert(out.end(), static_cast<std::size_t>(row.row - previousRow), nextRow);
        previousRow = row.row;
        std::size_t i = 0;
        for (const Piece& piece : splitRow(row.cells)) {
            const Cell& cell = row.cells[i];
            if (cell.attribute & 0x80) {
                throw SourceError(picture.id + ": row " + std::to_string(row.row) + " has a blinking cell");
            }
            changeAttribute(attribute, cell.attribute, out);
            if (!piece.run) {
                out.push_back(cell.ch);
            } else if (cell.ch == ' ') {
                out.insert(out.end(), {spaceRun, static_cast<std::uint8_t>(piece.cells - 1)});
            } else {
                out.insert(out.end(), {charRun, static_cast<std::uint8_t>(piece.cells - 1), cell.ch});
            }
            i += piece.cells;
        }
        encoding.rowBytes.push_back(out.size() - start);
    }
    encoding.finalAttribute = attribute;
    return encoding;
}

std::vector<std::uint8_t> padToLength(const Encoding& encoding, std::size_t length) {
    if (encoding.bytes.size() > length) throw SourceError("padding cannot shorten an encoding");
    std::vector<std::uint8_t> bytes = encoding.bytes;
    // Setting the foreground the stream already ends with changes nothing.
    bytes.resize(length, encoding.finalAttribute & 0x0F);
    return bytes;
}

SizeWindow sizeWindow(std::size_t length) { return {(9 * length + 9) / 10, length}; }

}  // namespace pictools
