// Where a terminal model does not show the adapter's page as the terminal front-end
// draws it, cell by cell, for the recording tests' messages.
#pragma once

#include <cstdint>
#include <string>

#include "platform/adapter.h"
#include "tests/terminal/vterm_model.h"

// Empty when every cell shows the adapter's glyph, foreground (except on a space) and
// background at beat `frame`; else the count and the first few differing cells.
std::string pageDifferences(const VTermModel& terminal, const VideoAdapter& video, std::uint64_t frame);
