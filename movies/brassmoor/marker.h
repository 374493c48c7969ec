// The tracker marker of the street map: one character that grows into view, walks the
// streets a cell at a time and shrinks away. Paced by delays only; no key cuts it short.
#pragma once

#include <cstdint>

// The marker's glyph and the cell it drew last (1-based, in the current window).
extern std::uint8_t markerGlyph;
extern std::uint8_t markerColumn;
extern std::uint8_t markerRow;

void markerAppear(std::uint8_t column, std::uint8_t row);
void markerVanish();
void markerStep(std::uint8_t column, std::uint8_t row);
void markerUpTo(std::uint8_t row);
void markerDownTo(std::uint8_t row);
void markerLeftTo(std::uint8_t column);
void markerRightTo(std::uint8_t column);
