// What a program leaves on the screen for the command line: the text above the cursor,
// which a PC would go on showing and the terminal prints on its normal screen afterwards.
#pragma once

#include <string>
#include <string_view>

#include "platform/adapter.h"

// The rows from the top to the cursor (the cursor's row up to the cursor), as UTF-8 lines
// each ending in `lineEnd`, trailing blanks and blank rows at either end left out.
std::string textAboveCursor(const VideoAdapter& video, std::string_view lineEnd);
