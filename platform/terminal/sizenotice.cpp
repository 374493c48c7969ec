// The too-small notice's words, fitted to the terminal.
#include "platform/terminal/sizenotice.h"

#include <algorithm>
#include <vector>

#include "platform/adapter.h"

std::string tooSmallNotice(int rows, int columns) {
    const bool fewRows = rows < VideoAdapter::rows, fewColumns = columns < VideoAdapter::columns;
    // The last case is also reached when neither side is short, so callers check the size first.
    const std::string wanted = fewRows && fewColumns ? "at least 80x25" : fewRows ? "25 rows" : "80 columns";
    const std::vector<std::string> lines = {
        "needs 80x25, this terminal is " + std::to_string(columns) + "x" + std::to_string(rows),
        "make it " + wanted + ", or run with --window",
        "q or Esc quits",
    };
    std::string out = "\x1b[0m\x1b[2J";
    // With no rows, only the clearing sequence is returned.
    for (int row = 0; row < std::min<int>(rows, static_cast<int>(lines.size())); ++row) {
        out += "\x1b[" + std::to_string(row + 1) + "H";
        // A negative width would turn into a huge length and cut nothing, hence the floor of 0.
        out += lines[row].substr(0, static_cast<std::size_t>(std::max(columns, 0)));
    }
    return out;
}
