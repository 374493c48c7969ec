// The glyph source format of the custom fonts: reading a source and laying its glyphs
// over a 256-glyph 8x16 font table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/machine.h"

using FontTable = std::array<std::uint8_t, fontBytes>;  // glyph k at byte 16k, bit 7 leftmost

struct FontSourceError {
    std::string file;
    int line = 0;  // 1-based; 0 when the error concerns the whole file
    std::string message;
};

// Lays every glyph of `text` (named `file` in errors) over `table`. Glyphs of a
// source with errors are still laid, so that one run reports all its errors.
std::vector<FontSourceError> layFontSource(FontTable& table, const std::string& file, std::string_view text);

// Reads each file in turn and lays it over a copy of `base`, later files over earlier.
std::vector<FontSourceError> compileFont(FontTable& table,
                                         const FontTable& base,
                                         const std::vector<std::string>& files);

std::string describe(const FontSourceError& error);  // "file:line: message"
