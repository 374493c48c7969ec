// Sixel images: a picture of colour indices as the DEC graphics string that draws it at the
// cursor, every pixel painted, colours given as the percentages the format takes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/adapter.h"

// A rectangle of colour indices, `stride` indices a row, each naming one of `colours`.
struct IndexedPicture {
    int width = 0, height = 0, stride = 0;
    const std::uint8_t* indices = nullptr;
    std::span<const Rgb> colours;
};

// Appends the image to `out`: one colour register per colour used, 1:1 pixels, and the
// pixels run-length coded six rows at a time.
void appendSixel(std::string& out, const IndexedPicture& picture);

// An 8-bit colour component as the whole percentage Sixel gives it (0..100), and the
// 8-bit value a terminal shows for that percentage.
int sixelPercent(std::uint8_t value);
std::uint8_t sixelShown(int percent);
