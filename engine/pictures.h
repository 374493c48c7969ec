// Crunched screens: run-length encoded text pictures and their decoder, which draws
// straight into the visible page.
#pragma once

#include <cstdint>

#include "engine/console.h"

struct CrunchedScreen {
    const std::uint8_t* bytes;
    std::uint16_t length;
};

// Byte offset in cellMemory of a 1-based screen row and column.
constexpr std::uint16_t screenOffset(int row, int column) {
    return static_cast<std::uint16_t>(160 * (row - 1) + 2 * (column - 1));
}

// A movie's picture as its catalogue lists it (each movie's generated pictures.h has a
// table of them all): the name ("M1-05"), what it shows, and where it is drawn.
struct CataloguedPicture {
    const char* id;
    const char* role;
    const CrunchedScreen* picture;
    std::uint16_t target;
};

// Decodes `length` bytes of a crunched stream with its first cell at byte offset
// `target`. Leaves the window, the cursor and textAttribute alone.
void uncrunch(const std::uint8_t* bytes, std::uint16_t target, std::uint16_t length);
void uncrunch(const CrunchedScreen& picture, std::uint16_t target = 0);
