// A sensible full-repaint terminal frame encoder for the benchmarks: every cell that
// looks different from what was last sent, an absolute move where the cell does not
// follow the last one written, and each colour only where it changes.
// Also the least bytes any encoder could describe a frame's changes in.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/adapter.h"

// A cell as a 24-bit terminal shows it; the foreground of a space does not show.
struct CellLook {
    char32_t glyph;
    Rgb fg, bg;
    bool sameOnScreen(const CellLook& other) const;
};

using PageLooks = std::array<CellLook, VideoAdapter::columns * VideoAdapter::rows>;

PageLooks pageLooks(const VideoAdapter& video, std::uint64_t frame);

class ReferenceEncoder {
public:
    std::string encode(const VideoAdapter& video, std::uint64_t frame);

private:
    std::array<std::optional<CellLook>, VideoAdapter::columns * VideoAdapter::rows> sent_{};
    std::optional<Rgb> penFg_, penBg_;
};

// The changed cells' glyphs in UTF-8 plus one 24-bit colour sequence at every change of
// colour along the rows (a foreground only where a glyph shows); cursor moves are free.
std::size_t leastFrameBytes(const PageLooks& before, const PageLooks& after);
