// Fuzzes the art-source reader and the compiler: whatever reads as a picture must
// encode to a stream that decodes to exactly its cells, padded or not, and must read
// back the same after being written out again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/pictures/decode_check.h"
#include "tools/artsource.h"
#include "tools/compile.h"
#include "tools/crunch.h"

using namespace pictools;

namespace {

const Catalogue catalogue = readCatalogue("F-01\t300\t1\t1\t1\t25\tfuzzed picture\n", "catalogue.tsv");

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
    if (drawingDifference(best.bytes, picture)) __builtin_trap();
    if (drawingDifference(padToLength(best, best.bytes.size() + size % 40), picture)) __builtin_trap();
    if (!sameDrawing(readArt(writeArt(picture, "again"), "again.art"), picture)) __builtin_trap();
    return 0;
}
