// The too-small notice: what it asks for follows what is missing, and it fits any size.
#include <gtest/gtest.h>

#include "platform/terminal/sizenotice.h"
#include "tests/terminal/vterm_model.h"

namespace {

// Draws tooSmallNotice on a model terminal of each size and compares every row with the text
// wanted there. The second line names rows, columns or both, depending on which dimension falls
// short of 80x25. The 2x12 case checks that the notice is cut in both directions.
TEST(TooSmallNotice, AsksForWhatIsMissingAndFitsTheTerminal) {
    const struct {
        int rows, columns;
        std::vector<std::string> lines;
    } cases[] = {
        {24,
         80,
         {"needs 80x25, this terminal is 80x24", "make it 25 rows, or run with --window", "q or Esc quits"}},
        {30,
         79,
         {"needs 80x25, this terminal is 79x30",
          "make it 80 columns, or run with --window",
          "q or Esc quits"}},
        {20,
         60,
         {"needs 80x25, this terminal is 60x20",
          "make it at least 80x25, or run with --window",
          "q or Esc quits"}},
        {2, 12, {"needs 80x25,", "make it at l"}},
    };
    for (const auto& c : cases) {
        VTermModel terminal(c.rows, c.columns);
        // With autowrap off, an overlong line would keep overwriting the last column, so "make it
        // at l" shows the notice cut its own text at 12.
        terminal.feed("\x1b[?7l" + tooSmallNotice(c.rows, c.columns));
        for (int row = 0; row < c.rows; ++row) {
            const std::string want = row < static_cast<int>(c.lines.size()) ? c.lines[row] : "";
            std::string got = terminal.rowText(row);
            // On a blank row the search returns npos, and adding 1 wraps it to 0, so the whole row
            // is erased.
            got.erase(got.find_last_not_of(' ') + 1);
            EXPECT_EQ(got, want) << c.columns << "x" << c.rows << ", row " << row;
        }
        EXPECT_EQ(terminal.scrolledLines(), 0);
    }
}

}  // namespace
