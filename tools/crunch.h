// The picture encoder: the fewest-bytes crunched stream that draws exactly a picture's
// cells, and its padding to the picture's exact length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/picture.h"

namespace pictools {

struct Encoding {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t>
        rowBytes;  // per picture row: its cells plus the row steps and colour codes before them
    std::uint8_t finalAttribute = 0;
};

// Uses colour codes only where the attribute changes, code 24 between rows, runs
// (25, 26) where they are shorter than literals, and never codes 27..31.
Encoding crunch(const Picture& picture);

// The best encoding padded with redundant colour codes to exactly `length` bytes;
// `length` must be at least the best size.
std::vector<std::uint8_t> padToLength(const Encoding& encoding, std::size_t length);

// The sizes a picture of `length` bytes may have before padding: [ceil(0.9 x length), length].
struct SizeWindow {
    std::size_t low, high;
};
SizeWindow sizeWindow(std::size_t length);

}  // namespace pictools
