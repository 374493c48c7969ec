// Cross-check of the picture against Debian's ansilove rendering the same cell bytes in
// its 9-dot mode: every cell shows the same colours under the default palette. The fonts
// differ, so cells are compared by the colours they hold and by their half blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "platform/raster.h"
#include "tests/raster/png_reader.h"

namespace {

namespace fs = std::filesystem;

bool near(const std::uint8_t* a, const std::uint8_t* b) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > 1) return false;
    }
    return true;
}

// The distinct colours of a cell, as 0xRRGGBB.
std::set<std::uint32_t> cellColours(const RgbImage& image, int cell) {
    std::set<std::uint32_t> colours;
    const int x0 = (cell % 80) * cellWidth, y0 = (cell / 80) * cellHeight;
    for (int y = y0; y < y0 + cellHeight; ++y) {
        for (int x = x0; x < x0 + cellWidth; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            colours.insert(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
        }
    }
    return colours;
}

// ansilove's 9-dot .bin drawing folds the bright backgrounds 9..15 of bit-7 cells back to
// 1..7 but leaves 8 as dark grey, where the VGA shows black; those cells cannot agree.
bool ansiloveDrawsItsOwnWay(std::uint8_t attribute) { return (attribute & 0xF0) == 0x80; }

bool sameColours(const std::set<std::uint32_t>& a, const std::set<std::uint32_t>& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        const std::uint8_t x[3] = {std::uint8_t(*i >> 16), std::uint8_t(*i >> 8), std::uint8_t(*i)};
        const std::uint8_t y[3] = {std::uint8_t(*j >> 16), std::uint8_t(*j >> 8), std::uint8_t(*j)};
        if (!near(x, y)) return false;
    }
    return true;
}

TEST(AnsiloveCrossCheck, EveryCellShowsTheSameColours) {
    // Cells 0..255: a lower half block in every attribute (top half background, bottom
    // foreground); 256..511: a full block in every attribute; then characters of all
    // kinds in assorted attributes.
    VideoAdapter video;
    video.cursorStart = 0x20;
    std::mt19937 random(1989);
    for (int cell = 0; cell < 2000; ++cell) {
        const std::uint8_t code = cell < 256 ? 0xDC : cell < 512 ? 0xDB : static_cast<std::uint8_t>(random());
        const std::uint8_t attribute =
            cell < 512 ? static_cast<std::uint8_t>(cell % 256) : static_cast<std::uint8_t>(random());
        video.cells[2 * cell] = code;
        video.cells[2 * cell + 1] = attribute;
    }
    const fs::path dir = fs::temp_directory_path() / ("ansilove_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path bin = dir / "screen.bin", png = dir / "screen.png";
    std::ofstream(bin, std::ios::binary)
        .write(reinterpret_cast<const char*>(video.cells.data()), screenBytes);
    const std::string command = "ansilove -q -b 9 -c 80 -o '" + png.string() + "' '" + bin.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const RgbImage theirs = readPng(png.string());
    fs::remove_all(dir);
    ASSERT_EQ(theirs.width, rasterWidth);
    ASSERT_GE(theirs.height, rasterHeight);

    // Blink on: bit-7 cells show their character, as ansilove draws them without iCE colours.
    const RgbImage ours = rasterImage(video, 0);
    for (int cell = 0; cell < 2000; ++cell) {
        if (ansiloveDrawsItsOwnWay(video.cells[2 * cell + 1])) continue;
        EXPECT_TRUE(sameColours(cellColours(ours, cell), cellColours(theirs, cell)))
            << "cell " << cell << " (code " << int(video.cells[2 * cell]) << ", attribute "
            << int(video.cells[2 * cell + 1]) << ")";
    }
    for (int cell = 0; cell < 512; ++cell) {
        if (ansiloveDrawsItsOwnWay(video.cells[2 * cell + 1])) continue;
        const int x = (cell % 80) * cellWidth, y = (cell / 80) * cellHeight;
        for (const auto& [dx, dy] : {std::pair{4, 2}, std::pair{4, 13}, std::pair{8, 13}}) {
            EXPECT_TRUE(near(ours.pixel(x + dx, y + dy), theirs.pixel(x + dx, y + dy)))
                << "cell " << cell << " dot " << dx << ", line " << dy;
        }
    }
}

}  // namespace
