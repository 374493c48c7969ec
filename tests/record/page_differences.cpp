// Comparing a terminal model's cells with the adapter's page or its picture.
#include "tests/record/page_differences.h"

#include <cstdio>
#include <functional>
#include <optional>

namespace {

// Compares a terminal model, cell by cell, with what a callback wants at each place, and describes
// the cells that differ. The two public functions differ in that callback: one takes glyph and
// colours from the adapter, the other takes the glyph from saved cells and the colours from dots
// of a picture. A colour left empty matches anything, which keeps a colour that cannot be seen in
// a cell out of the comparison.
struct Wanted {
    char32_t glyph;
    std::optional<Rgb> fg, bg;  // empty: not compared
};

std::string describe(const std::optional<Rgb>& c) {
    if (!c) return "any";
    // Room for '#', six hex digits and the terminating zero.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c->r, c->g, c->b);
    return buffer;
}

std::string differences(const VTermModel& terminal,
                        const std::function<Wanted(int row, int column)>& wantedAt) {
    std::string report;
    int count = 0;
    for (int row = 0; row < VideoAdapter::rows; ++row) {
        for (int column = 0; column < VideoAdapter::columns; ++column) {
            const Wanted want = wantedAt(row, column);
            const VTermModel::Cell got = terminal.cell(row, column);
            if (got.glyph == want.glyph && (!want.fg || got.fg == *want.fg) &&
                (!want.bg || got.bg == *want.bg)) {
                continue;
            }
            // Cells after the fifth are still counted, so the total is right while the report
            // stays short.
            if (++count > 5) continue;
            char glyphs[40];
            std::snprintf(glyphs,
                          sizeof glyphs,
                          "(%d,%d): U+%04X want U+%04X, ",
                          row,
                          column,
                          static_cast<unsigned>(got.glyph),
                          static_cast<unsigned>(want.glyph));
            report += glyphs + describe(got.fg) + " on " + describe(got.bg) + ", want " + describe(want.fg) +
                      " on " + describe(want.bg) + "\n";
        }
    }
    if (count == 0) return {};
    return std::to_string(count) + " cells differ:\n" + report;
}

Rgb dot(const RgbImage& picture, int x, int y) {
    const std::uint8_t* p = picture.pixel(x, y);
    return {p[0], p[1], p[2]};
}

// A dot of the glyph's eight columns that the ROM font sets (`set`) or leaves clear.
std::optional<std::pair<int, int>> glyphDot(std::uint8_t code, bool set) {
    for (int y = 0; y < cellHeight; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The font has 16 bytes a glyph, one for each dot row, with the leftmost dot in bit 7.
            if (((romFont[16 * code + y] >> (7 - x)) & 1) == (set ? 1 : 0)) return std::pair{x, y};
        }
    }
    // A glyph whose dots are all alike lacks one of the two sorts; the caller then leaves that
    // colour uncompared.
    return std::nullopt;
}

}  // namespace

std::string pageDifferences(const VTermModel& terminal, const VideoAdapter& video, std::uint64_t frame) {
    return differences(terminal, [&](int row, int column) {
        const ExpectedCell cell = expectedCell(video, row, column, VideoAdapter::blinkOn(frame));
        return Wanted{cell.glyph, cell.glyph == U' ' ? std::nullopt : std::optional(cell.fg), cell.bg};
    });
}

std::string pictureDifferences(const VTermModel& terminal,
                               const std::array<std::uint8_t, screenBytes>& cells,
                               const RgbImage& picture,
                               std::uint64_t frame) {
    // This adapter serves only to work out the glyphs at the beat; its colours go unused, as the
    // picture supplies them.
    VideoAdapter video;
    video.cells = cells;
    return differences(terminal, [&](int row, int column) {
        Wanted want{expectedCell(video, row, column, VideoAdapter::blinkOn(frame)).glyph, {}, {}};
        // Cells are pairs of character and attribute: with 80 columns, row 1, column 2 has its
        // character at 2 * (80 + 2) = 164.
        const std::uint8_t code = cells[2 * (row * VideoAdapter::columns + column)];
        const int left = column * cellWidth, top = row * cellHeight;
        // A space is background throughout, so its top left dot will do and the font is not asked.
        if (want.glyph == U' ') {
            want.bg = dot(picture, left, top);
            return want;
        }
        if (const auto clear = glyphDot(code, false))
            want.bg = dot(picture, left + clear->first, top + clear->second);
        if (const auto set = glyphDot(code, true))
            want.fg = dot(picture, left + set->first, top + set->second);
        return want;
    });
}
