// Turning a screen read from an .ans or .bin file into a picture an art source can
// hold: no blink, no code 0, optionally without the blank ends of its rows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/picture.h"

namespace pictools {

struct ImportOptions {
    std::string id;
    std::optional<int> targetRow;     // default 1
    std::optional<int> targetColumn;  // default: the leftmost written column
    std::optional<int> length;        // default: the best encoding's size
    bool trim = false;                // leave spaces on black at the ends of rows untouched
};

// Gaps inside a row become spaces in attribute 07h. Each change made to the cells is
// described in `notes`.
Picture importScreen(Screen screen, const ImportOptions& options, std::vector<std::string>& notes);

}  // namespace pictools
