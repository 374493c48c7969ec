// The crunched-screen decoder: colour codes, row steps, runs and literals, written
// into cellMemory with nothing drawn outside its 4000 bytes.
#include "engine/pictures.h"

#include <cstddef>

#include "engine/crunch_codes.h"

namespace {

using namespace crunchCodes;

// Writes `count` cells from byte offset `at`; cells that would not lie wholly inside
// the page are dropped, so an odd target cannot reach byte 4000 either.
void fillCells(
    std::uint8_t* page, std::size_t at, std::size_t count, std::uint8_t ch, std::uint8_t attribute) {
    const std::size_t lastStart = screenBytes - 2;
    for (; count > 0 && at <= lastStart; --count, at += 2) {
        page[at] = ch;
        page[at + 1] = attribute;
    }
}

}  // namespace

void uncrunch(const std::uint8_t* bytes, std::uint16_t target, std::uint16_t length) {
    // A byte store may alias any object, the global pointer too: read once, it stays in a
    // register instead of being fetched again after every cell (a third of the time).
    std::uint8_t* const page = cellMemory;
    std::uint8_t attribute = 0;
    std::size_t rowOrigin = target;
    std::size_t at = target;
    std::size_t next = 0;
    while (next < length) {
        const std::uint8_t code = bytes[next++];
        if (code <= lastForeground) {
            attribute = static_cast<std::uint8_t>((attribute & 0xF0) | code);
        } else if (code <= lastBackground) {
            attribute = static_cast<std::uint8_t>((attribute & 0x8F) | (code - firstBackground) << 4);
        } else if (code == nextRow) {
            rowOrigin += 160;
            at = rowOrigin;
        } else if (code == spaceRun || code == charRun) {
            // A run cut off by the end of the data ends the picture and draws nothing.
            const std::size_t arguments = code == spaceRun ? 1 : 2;
            if (length - next < arguments) return;
            const std::size_t count = bytes[next] + std::size_t{1};
            const std::uint8_t ch = code == spaceRun ? ' ' : bytes[next + 1];
            next += arguments;
            fillCells(page, at, count, ch, attribute);
            at += 2 * count;
        } else if (code == blinkToggle) {
            attribute ^= 0x80;
        } else if (code >= firstLiteral) {
            fillCells(page, at, 1, code, attribute);
            at += 2;
        }
    }
}

void uncrunch(const CrunchedScreen& picture, std::uint16_t target) {
    uncrunch(picture.bytes, target, picture.length);
}
