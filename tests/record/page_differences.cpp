// Comparing a terminal model's cells with the adapter's page.
#include "tests/record/page_differences.h"

#include <cstdio>

namespace {

std::string describe(Rgb c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
    return buffer;
}

}  // namespace

std::string pageDifferences(const VTermModel& terminal, const VideoAdapter& video, std::uint64_t frame) {
    std::string report;
    int count = 0;
    for (int row = 0; row < VideoAdapter::rows; ++row) {
        for (int column = 0; column < VideoAdapter::columns; ++column) {
            const ExpectedCell want = expectedCell(video, row, column, VideoAdapter::blinkOn(frame));
            const VTermModel::Cell got = terminal.cell(row, column);
            if (got.glyph == want.glyph && got.bg == want.bg && (want.glyph == U' ' || got.fg == want.fg)) continue;
            if (++count > 5) continue;
            report += "(" + std::to_string(row) + "," + std::to_string(column) + "): U+" +
                      std::to_string(static_cast<unsigned>(got.glyph)) + " " + describe(got.fg) + " on " +
                      describe(got.bg) + ", want U+" + std::to_string(static_cast<unsigned>(want.glyph)) + " " +
                      describe(want.fg) + " on " + describe(want.bg) + "\n";
        }
    }
    if (count == 0) return {};
    return std::to_string(count) + " cells differ:\n" + report;
}
