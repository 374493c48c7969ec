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

TEST_F(PngFile, ReadsBackAsTheScaledPicture) {
    VideoAdapter video;
    for (int i = 0; i < 2000; ++i) {
        video.cells[2 * i] = static_cast<std::uint8_t>(i * 7);
        video.cells[2 * i + 1] = static_cast<std::uint8_t>(i * 13);
    }
    const RgbImage picture = rasterImage(video, 0, 2);
    const std::string path = (dir_ / "screen.png").string();
    std::ofstream(path) << "an older and much longer file that the new picture replaces whole";
    writePng(path, picture);
    EXPECT_EQ(firstDifference(picture, readPng(path)), "");
    EXPECT_EQ(entries(), std::vector<std::string>{"screen.png"});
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
            ADD_FAILURE() << c.target << " was written";
        } catch (const OutputError& error) {
            EXPECT_EQ(std::string(error.what()), "cannot write " + c.target.string() + ": " + c.reason);
        }
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"a directory.png"}) << "no temporary file is left";
    EXPECT_TRUE(fs::is_empty(dir_ / "a directory.png"));
}

}  // namespace
