// Fuzzes the .ans and .bin importers: any file either reads or is refused, and what
// reads becomes a picture that an art source holds exactly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/ansi.h"
#include "tools/artsource.h"
#include "tools/binscreen.h"
#include "tools/import.h"

using namespace pictools;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool bin = data[0] & 1, trim = data[0] & 2;
    const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
    Picture picture;
    try {
        const Screen screen = bin ? readBin(file, "fuzz.bin") : readAns(file, "fuzz.ans");
        std::vector<std::string> notes;
        // Any length an art source takes: the best encoding is fuzz_art's business, and slow.
        picture = importScreen(screen, {"F-01", {}, {}, 65535, trim}, notes);
    } catch (const SourceError&) {
        return 0;
    }
    try {
        if (!sameDrawing(readArt(writeArt(picture, "imported"), "F-01.art"), picture)) __builtin_trap();
    } catch (const SourceError&) {
        return 0;  // more colour pairs than a legend has keys
    }
    try {
        const std::string ans = writeAns(picture, {"F-01", "", "", "19960614", 0, 0, 0, {}, 0, ""});
        std::vector<std::string> notes;
        const Picture again = importScreen(readAns(ans, "again.ans"),
                                           {"F-01", picture.targetRow, picture.targetColumn, 65535, false},
                                           notes);
        if (!sameDrawing(again, picture)) __builtin_trap();
    } catch (const SourceError&) {
        // A picture with layout codes cannot be written as .ans.
    }
    return 0;
}
