// The picture encoder: the exact fewest-bytes streams of small pictures, the padding
// to the exact length, and random pictures that must decode back to their cells.
#include <gtest/gtest.h>

#include <random>

#include "tests/pictures/decode_check.h"
#include "tests/tools/fixtures.h"
#include "tools/crunch.h"

using namespace pictools;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Case {
    const char* name;
    Picture picture;
    Bytes stream;
};

// Drawing starts in attribute 0x00. A byte below 16 sets the foreground, 16 plus a colour sets the
// background, and 24 goes to the target column of the next row. 25 n draws n + 1 spaces and 26 n c
// draws n + 1 times c. Where a run saves nothing, literals are expected: AAA is three bytes either
// way, while AAAA shrinks from four to three. Glyph 1 would read as a colour, so it needs a run.
const std::vector<Case> cases = {
    {"black on black needs no colour code", fixturePicture(1, 1, {{1, "x", 0x00}}), {'x'}},
    {"three same characters stay literals", fixturePicture(1, 1, {{1, "AAA", 0x07}}), {7, 'A', 'A', 'A'}},
    {"four same characters become a run", fixturePicture(1, 1, {{1, "AAAA", 0x07}}), {7, 26, 3, 'A'}},
    {"two spaces stay literals", fixturePicture(1, 1, {{1, "a  b", 0x07}}), {7, 'a', ' ', ' ', 'b'}},
    {"three spaces become a space run", fixturePicture(1, 1, {{1, "a   b", 0x07}}), {7, 'a', 25, 2, 'b'}},
    {"a run needs one attribute",
     fixturePicture(1, 1, {{1, "  ", 0x07}, {1, "  ", 0x17}}),
     {7, ' ', ' ', 17, ' ', ' '}},
    {"a control-code glyph goes out as a run of one",
     fixturePicture(1, 1, {{1, "\x01", 0x0E}}),
     {14, 26, 0, 1}},
    {"only the half of the attribute that changes is coded",
     fixturePicture(1, 1, {{1, "a", 0x0F}, {1, "b", 0x1F}, {1, "c", 0x1C}, {1, "d", 0x2A}}),
     {15, 'a', 17, 'b', 12, 'c', 10, 18, 'd'}},
    {"the attribute carries over rows",
     fixturePicture(1, 1, {{1, "a", 0x0E}, {2, "b", 0x0E}}),
     {14, 'a', 24, 'b'}},
    {"skipped rows take one row step each",
     fixturePicture(1, 1, {{3, "a", 0x00}, {6, "b", 0x00}}),
     {24, 24, 'a', 24, 24, 24, 'b'}},
    {"a first row at the target row needs no step",
     fixturePicture(3, 51, {{3, "a", 0x00}, {4, "b", 0x00}}),
     {'a', 24, 'b'}},
    {"a full-width row", fixturePicture(1, 1, {{1, std::string(80, '\xDB'), 0x04}}), {4, 26, 79, 0xDB}},
};

TEST(Crunch, SmallPicturesGetTheirFewestBytes) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(crunch(c.picture).bytes, c.stream);
    }
}

TEST(Crunch, PaddingRepeatsTheLastForegroundAndDrawsTheSame) {
    // Ends on light green over cyan: the padding is three more light-green codes.
    const Picture picture = fixturePicture(1, 1, {{1, "ab", 0x1E}, {2, "    ", 0x3A}});
    const Encoding best = crunch(picture);
    const Bytes padded = padToLength(best, best.bytes.size() + 3);
    ASSERT_EQ(padded.size(), best.bytes.size() + 3);
    EXPECT_EQ(Bytes(padded.begin(), padded.end() - 3), best.bytes);
    EXPECT_EQ(Bytes(padded.end() - 3, padded.end()), Bytes(3, 0x0A));
    EXPECT_EQ(drawingDifference(padded, picture), std::nullopt);
    // Padding can only add bytes, so a length below the best encoding is refused.
    EXPECT_THROW(padToLength(best, best.bytes.size() - 1), SourceError);
}

// 90% of 197 is 177.3 and of 158 is 142.2, so both round up, to 178 and 143. For 2000 it is
// exactly 1800, which must not become 1801.
TEST(Crunch, SizeWindowIsNinetyPercentRoundedUp) {
    EXPECT_EQ(sizeWindow(197).low, 178u);
    EXPECT_EQ(sizeWindow(197).high, 197u);
    EXPECT_EQ(sizeWindow(2000).low, 1800u);
    EXPECT_EQ(sizeWindow(158).low, 143u);
}

TEST(Crunch, RandomPicturesDecodeBackToTheirCells) {
    // The fixed seed gives the same pictures in each run, so a trial number in a failure is enough
    // to find its picture again.
    std::mt19937 random(614);
    // Spaces are listed three times so that space runs come up often. 0x01, 0x18 and 0x1A are
    // glyphs whose codes mean a colour, a row step and a run in the stream.
    const std::uint8_t palette[] = {' ', ' ', ' ', 0xDB, 0xB0, 0xB1, 'x', 0x01, 0x18, 0x1A};
    for (int trial = 0; trial < 400; ++trial) {
        Picture picture;
        picture.targetRow = 1 + static_cast<int>(random() % 25);
        picture.targetColumn = 1 + static_cast<int>(random() % 80);
        for (int row = picture.targetRow; row <= 25; ++row) {
            // About a third of the rows are left out, which makes the encoder step over gaps.
            if (random() % 3 == 0) continue;
            PictureRow& out = picture.rows.emplace_back();
            out.row = row;
            // The width runs from 1 to the cells left up to column 80; from target column 80 it
            // can only be 1.
            const int width = 1 + static_cast<int>(random() % (81 - picture.targetColumn));
            Cell cell;
            for (int i = 0; i < width; ++i) {
                // Cells repeat often so that runs of every kind come up.
                if (random() % 3 == 0)
                    cell = {palette[random() % std::size(palette)],
                            static_cast<std::uint8_t>(random() % 128)};
                out.cells.push_back(cell);
            }
        }
        // Each row may have been left out, and then there is nothing to encode.
        if (picture.rows.empty()) continue;
        SCOPED_TRACE("trial " + std::to_string(trial));
        const Encoding best = crunch(picture);
        ASSERT_EQ(drawingDifference(best.bytes, picture), std::nullopt);
        ASSERT_EQ(drawingDifference(padToLength(best, best.bytes.size() + 17), picture), std::nullopt);
    }
}

}  // namespace
