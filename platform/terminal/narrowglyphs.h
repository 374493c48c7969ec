// The page's glyphs for a terminal without UTF-8: the VT100's line-drawing characters
// where the terminal has them, else the nearest ASCII.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// How a terminal draws lines, from its terminfo entry.
struct LineDrawing {
    std::string enable, on, off;    // "enacs" once, "smacs" before line-drawing characters, "rmacs" after
    std::array<char, 128> chars{};  // a VT100 line-drawing character -> what this terminal takes; 0: none
};
// Empty `chars` when the entry has no way in or out of line drawing.
LineDrawing lineDrawingOf(std::string_view enable,
                          std::string_view on,
                          std::string_view off,
                          std::string_view acsc);

struct NarrowGlyph {
    char c;
    bool lineDrawing;  // `c` is sent between `on` and `off`
};
NarrowGlyph narrowGlyph(std::uint8_t code, const LineDrawing& drawing);
