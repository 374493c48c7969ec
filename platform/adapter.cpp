// The emulated VGA colour text adapter: mode set, colour path, cursor and DAC ports.
#include "platform/adapter.h"

#include <algorithm>

std::uint8_t widen6to8(std::uint8_t v) { return static_cast<std::uint8_t>((v * 255 + 31) / 63); }

namespace {

// Palette registers after a mode 3 set: colour 6 takes DAC 20 (brown rather than the
// EGA set's dark yellow) and the bright colours take DAC 56..63.
constexpr std::array<std::uint8_t, 16> defaultPalette = {
    0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// DAC 0..63 hold the 64-colour EGA set: index bits 0..2 are blue, green, red at 2/3
// intensity, bits 3..5 the same at 1/3. Entries 64..255 are black.
void loadEgaColours(std::array<std::uint8_t, paletteBytes>& dac) {
    dac.fill(0);
    for (int i = 0; i < 64; ++i) {
        const auto level = [i](int twoThirdsBit, int oneThirdBit) {
            return static_cast<std::uint8_t>(0x2A * ((i >> twoThirdsBit) & 1) +
                                             0x15 * ((i >> oneThirdBit) & 1));
        };
        dac[3 * i] = level(2, 5);
        dac[3 * i + 1] = level(1, 4);
        dac[3 * i + 2] = level(0, 3);
    }
}

}  // namespace

void VideoAdapter::setMode(std::uint8_t newMode) {
    mode = newMode;
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = 0x20;
        cells[i + 1] = 0x07;
    }
    font = romFont;
    palette = defaultPalette;
    loadEgaColours(dac);
    cursorRow = cursorColumn = 0;
    cursorStart = 6;
    cursorEnd = 7;
    writeIndex_ = readIndex_ = 0;
}

bool VideoAdapter::blinkingCells() const {
    for (int at = 1; at < screenBytes; at += 2) {
        if ((cells[at] & 0x80) != 0) return true;
    }
    return false;
}

bool VideoAdapter::cursorVisible() const {
    return (cursorStart & 0x20) == 0 && cursorFirstLine() <= cursorLastLine();
}

// The BIOS takes cursor types in the 8-line terms of the CGA; the VGA's cursor emulation
// moves such a shape into the 16-line cell: an underline keeps its distance from the
// cell's bottom (6..7 becomes 13..14), lines in the upper half stretch with the cell.
namespace {
int emulatedLine(int line, bool cgaShape) {
    if (!cgaShape) return std::min(line, 15);
    return line >= 4 ? line + 7 : line * 2;
}
}  // namespace

int VideoAdapter::cursorFirstLine() const {
    const int start = cursorStart & 0x1F, end = cursorEnd & 0x1F;
    return emulatedLine(start, start < 8 && end < 8);
}

int VideoAdapter::cursorLastLine() const {
    const int start = cursorStart & 0x1F, end = cursorEnd & 0x1F;
    return emulatedLine(end, start < 8 && end < 8);
}

Rgb VideoAdapter::colour(int attributeColour) const {
    const int entry = palette[attributeColour & 15] & 0x3F;
    return {widen6to8(dac[3 * entry]), widen6to8(dac[3 * entry + 1]), widen6to8(dac[3 * entry + 2])};
}

void VideoAdapter::outPort(std::uint16_t port, std::uint8_t value) {
    switch (port) {
        case 0x3C7: readIndex_ = 3 * value; break;
        case 0x3C8: writeIndex_ = 3 * value; break;
        case 0x3C9:
            dac[writeIndex_] = value & 0x3F;
            writeIndex_ = (writeIndex_ + 1) % paletteBytes;
            break;
        default: break;
    }
}

std::uint8_t VideoAdapter::inDataPort() {
    const std::uint8_t value = dac[readIndex_];
    readIndex_ = (readIndex_ + 1) % paletteBytes;
    return value;
}
