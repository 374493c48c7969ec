// PNG files: what is written reads back the same, and a failed write leaves nothing
// under the target's name.
#include "platform/png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/output_file.h"
#include "tests/raster/png_reader.h"
#include "tests/raster/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

using PngFile = ScratchDirectory;

// Writes pictures with writePng into the fixture's scratch directory and checks the file by
// decoding it, by its header bytes and by what else lies in the directory. The listing matters as
// much as the pixels: after success only the target may be there, and after a failure nothing new.
TEST_F(PngFile, ReadsBackAsTheScaledPicture) {
    VideoAdapter video;
    // Both factors are odd, so 256 cells in a row run through every character code and every
    // attribute once the values wrap to a byte.
    for (int i = 0; i < 2000; ++i) {
        video.cells[2 * i] = static_cast<std::uint8_t>(i * 7);
        video.cells[2 * i + 1] = static_cast<std::uint8_t>(i * 13);
    }
    const RgbImage picture = rasterImage(video, 0, 2);
    const std::string path = (dir_ / "screen.png").string();
    // The temporary stream closes at the end of this statement, so the old contents are on disk
    // before writePng runs.
    std::ofstream(path) << "an older and much longer file that the new picture replaces whole";
    writePng(path, picture);
    EXPECT_EQ(firstDifference(picture, readPng(path)), "");
    EXPECT_EQ(entries(), std::vector<std::string>{"screen.png"});
}

// The adapter's 16 colours make a 4-bit palette image; up to 256 colours an 8-bit one;
// more fall back to RGB. Each reads back pixel for pixel.
TEST_F(PngFile, FewColoursMakeAPaletteImage) {
    struct Case {
        int colours;
        int bitDepth, colourType;
    };
    // Colour type 3 is a palette image and 2 is RGB. The counts sit on both sides of each limit:
    // 16 and 17, 256 and 257.
    const Case cases[] = {{2, 4, 3}, {16, 4, 3}, {17, 8, 3}, {256, 8, 3}, {257, 8, 2}, {700, 8, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colours);
        RgbImage picture;
        // 35 x 21 is 735 pixels, enough for all 700 colours of the last case. The odd width also
        // makes a 4-bit row end in the middle of a byte.
        picture.resize(35, 21);
        for (std::size_t at = 0; at < picture.pixels.size() / 3; ++at) {
            // The colour number is spread over red and green to keep colours distinct past 255:
            // number 256 becomes (0, 1, 55h), where number 0 is (0, 0, 55h).
            const std::size_t colour = at % static_cast<std::size_t>(c.colours);
            picture.pixels[3 * at] = static_cast<std::uint8_t>(colour);
            picture.pixels[3 * at + 1] = static_cast<std::uint8_t>(colour >> 8);
            picture.pixels[3 * at + 2] = 0x55;
        }
        const std::string path = (dir_ / "colours.png").string();
        writePng(path, picture);
        std::ifstream in(path, std::ios::binary);
        // The 8-byte signature, the chunk's length and type (4 each) and the width and height (4
        // each) come to 24 bytes, so bit depth and colour type are bytes 24 and 25.
        char header[26];
        in.read(header, sizeof header);
        EXPECT_EQ(header[24], c.bitDepth);
        EXPECT_EQ(header[25], c.colourType);
        EXPECT_EQ(firstDifference(picture, readPng(path)), "");
    }
}

TEST_F(PngFile, FailureNamesTheFileAndLeavesNothingBehind) {
    const RgbImage picture = rasterImage(VideoAdapter{}, 0);
    const struct {
        fs::path target;
        const char* reason;
    } cases[] = {
        {dir_ / "missing" / "shot.png", "No such file or directory"},
        {dir_ / "a directory.png", "Is a directory"},
    };
    fs::create_directory(dir_ / "a directory.png");
    for (const auto& c : cases) {
        try {
            writePng(c.target.string(), picture);
            // Not FAIL, which would return and leave the second target untried.
            ADD_FAILURE() << c.target << " was written";
        } catch (const OutputError& error) {
            EXPECT_EQ(std::string(error.what()), "cannot write " + c.target.string() + ": " + c.reason);
        }
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"a directory.png"}) << "no temporary file is left";
    // The directory in the way must stay as it was, with no picture put inside it.
    EXPECT_TRUE(fs::is_empty(dir_ / "a directory.png"));
}

}  // namespace
