// The screen's text above the cursor as lines for the normal screen.
#include "platform/leftovertext.h"

#include <vector>

#include "platform/cp437.h"

std::string textAboveCursor(const VideoAdapter& video, std::string_view lineEnd) {
    std::vector<std::string> lines;
    for (int row = 0; row <= video.cursorRow && row < VideoAdapter::rows; ++row) {
        // The cursor's own row counts only up to the cursor, so a cursor in column 0 adds an empty
        // line.
        const int width = row == video.cursorRow ? video.cursorColumn : VideoAdapter::columns;
        std::string line;
        std::size_t kept = 0;
        for (int column = 0; column < width; ++column) {
            // A cell is two bytes, the character first: row 1, column 2 is at 164.
            const std::uint8_t code = video.cells[2 * (row * VideoAdapter::columns + column)];
            const bool blank = code == 0 || code == ' ' || code == 0xFF;
            appendUtf8(line, blank ? U' ' : cp437ToUnicode(code));
            // Measured in bytes, as a character may take several in UTF-8; the resize below then
            // cuts just the trailing blanks.
            if (!blank) kept = line.size();
        }
        line.resize(kept);
        lines.push_back(std::move(line));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    // Empty lines go at both ends, while those between lines of text stay.
    std::size_t first = 0;
    while (first < lines.size() && lines[first].empty()) ++first;
    std::string text;
    for (std::size_t i = first; i < lines.size(); ++i) {
        text += lines[i];
        text += lineEnd;
    }
    return text;
}
