// Reading and writing binary screens.
#include "tools/binscreen.h"

#include "tools/sauce.h"

namespace pictools {

// Converts between a screen and its raw dump of character and attribute pairs, ignoring a SAUCE
// record on input and refusing data of any other size than a full screen.
Screen readBin(const std::string& data, const std::string& file) {
    const std::string cells = withoutSauce(data);
    if (cells.size() != binScreenSize) {
        throw SourceError(where(file, 0) + "a screen is " + std::to_string(binScreenSize) + " bytes, not " +
                          std::to_string(cells.size()));
    }
    Screen screen;
    for (std::size_t i = 0; i < screen.size(); ++i) {
        screen[i] =
            Cell{static_cast<std::uint8_t>(cells[2 * i]), static_cast<std::uint8_t>(cells[2 * i + 1])};
    }
    return screen;
}

std::string writeBin(const Picture& picture) {
    const Screen screen = screenOf(picture);
    std::string out;
    out.reserve(binScreenSize);
    // Cells the picture does not cover come out as light grey spaces on black, so the dump has no
    // gaps.
    for (const auto& cell : screen) {
        const Cell shown = cell.value_or(Cell{' ', 0x07});
        out += static_cast<char>(shown.ch);
        out += static_cast<char>(shown.attribute);
    }
    return out;
}

}  // namespace pictools
