// Fuzzes the art-source reader and the compiler: whatever reads as a picture must
// encode to a stream that decodes to exactly its cells, padded or not, and must read
// back the same after being written out again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/pictures.h"
#include "tests/pictures/guarded_page.h"
#include "tools/artsource.h"
#include "tools/compile.h"
#include "tools/crunch.h"

using namespace pictools;

namespace {

const Catalogue catalogue = readCatalogue("F-01\t300\t1\t1\t1\t25\tfuzzed picture\n", "catalogue.tsv");

void expectDrawn(const std::vector<std::uint8_t>& stream, const Picture& picture) {
    fillPage(0xFA, 0x5A);
    uncrunch(stream.data(), screenOffset(picture.targetRow, picture.targetColumn), static_cast<std::uint16_t>(stream.size()));
    const Screen expected = screenOf(picture);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const Cell cell = at(expected, row, column).value_or(Cell{0xFA, 0x5A});
            if (pageCell(row, column) != std::make_pair(cell.ch, cell.attribute)) __builtin_trap();
        }
    }
    if (!guardsIntact()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Picture picture;
    try {
        picture = readArt(std::string(reinterpret_cast<const char*>(data), size), "F-01.art");
    } catch (const SourceError&) {
        return 0;
    }
    catalogueProblems(picture, catalogue, "F-01.art");
    const Encoding best = crunch(picture);
    if (best.bytes.size() > 65535 - 40) return 0;
    expectDrawn(best.bytes, picture);
    expectDrawn(padToLength(best, best.bytes.size() + size % 40), picture);
    if (!sameDrawing(readArt(writeArt(picture, "again"), "again.art"), picture)) __builtin_trap();
    return 0;
}
