// Text as a JSON string literal, for the recordings' header and output events.
#pragma once

#include <string>
#include <string_view>

// Appends `text` quoted: '"' and '\' escaped, control bytes (0..1Fh, 7Fh) as \u00XX,
// every other byte as it is, so UTF-8 passes through unchanged.
void appendJsonString(std::string& out, std::string_view text);
