// The text a run leaves for the normal screen.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/leftovertext.h"

namespace {

// Fills only the character byte of each two-byte cell and leaves the attribute byte alone; row 2,
// column 4 starts at byte 328.
void put(VideoAdapter& video, int row, int column, const char* text) {
    for (std::size_t i = 0; i < std::strlen(text); ++i)
        video.cells[2 * (row * 80 + column + static_cast<int>(i))] = static_cast<std::uint8_t>(text[i]);
}

TEST(TextAboveCursor, IsTheClosingLineAfterANormalEnd) {
    VideoAdapter video;
    put(video, 0, 0, "So long, and mind the tram lines.");
    video.cursorRow = 1;
    video.cursorColumn = 0;
    EXPECT_EQ(textAboveCursor(video, "\r\n"), "So long, and mind the tram lines.\r\n");
    EXPECT_EQ(textAboveCursor(video, "\n"), "So long, and mind the tram lines.\n");
}

TEST(TextAboveCursor, LeavesOutWhatIsBelowOrAfterTheCursorAndBlankEnds) {
    VideoAdapter video;
    put(video, 2, 4, "\x01 two \xB0");
    put(video, 3, 0, "ab");
    put(video, 3, 10, "after the cursor");
    put(video, 20, 0, "below the cursor");
    // The text ends at column 10, so this 0xFF at column 20 counts as a trailing blank and must
    // not lengthen the row.
    video.cells[2 * (2 * 80 + 20)] = 0xFF;
    video.cursorRow = 3;
    // Cuts row 3 at column 5: "ab" stays, the text from column 10 goes.
    video.cursorColumn = 5;
    EXPECT_EQ(textAboveCursor(video, "\r\n"), "    \xE2\x98\xBA two \xE2\x96\x91\r\nab\r\n");
    video.setMode(3);
    EXPECT_EQ(textAboveCursor(video, "\r\n"), "") << "a blank screen leaves nothing";
}

}  // namespace
