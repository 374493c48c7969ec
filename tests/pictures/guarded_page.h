// The cell memory of the picture tests: the 4000-byte page between guard bytes, so a
// decoder write outside the page shows, without the rest of the machine.
#pragma once

#include <cstdint>
#include <utility>

// Fills every cell of the page with (ch, attribute) and resets the guards.
void fillPage(std::uint8_t ch, std::uint8_t attribute);
bool guardsIntact();
std::pair<std::uint8_t, std::uint8_t> pageCell(int row, int column);  // (char, attribute), 1-based
