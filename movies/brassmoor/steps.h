// The small steps movie one's scenes share: captions on the bottom row, and narration
// rows that climb up the screen.
#pragma once

#include <cstdint>
#include <span>

#include "engine/console.h"

void showCaption(const Text& text);
// The message, a new line (which scrolls the screen on the bottom row), then the wait.
void narrate(const Text& text, std::uint16_t tenths);
// Rows of the author's asides, two seconds each; an empty row is only the line break,
// and the last row keeps its line.
void playAside(std::span<const Text> rows);
