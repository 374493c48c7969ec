// Messages for a terminal: what a user typed or a file held, quoted so that it sends no
// control to the terminal it is shown on.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// `text` with every control shown as \xNN: the C0 ones and DEL, the C1 ones (U+0080 to
// U+009F in UTF-8, and bytes 0x80 to 0x9F outside a valid UTF-8 sequence), so that it
// stays one line and no terminal acts on it. Valid UTF-8 otherwise stays as it is.
std::string shownText(std::string_view text);

// Writes `line` shown so, and a newline.
void printLine(std::FILE* stream, std::string_view line);
