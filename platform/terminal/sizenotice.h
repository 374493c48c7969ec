// What a terminal too small for the page shows instead: its size, what to do about it,
// and how to leave.
#pragma once

#include <string>

// The notice as bytes that clear the screen and write it from the top-left, each line cut
// to the terminal's width and only as many lines as it has rows.
std::string tooSmallNotice(int rows, int columns);
