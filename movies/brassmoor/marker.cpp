// The marker's animations and walks, drawn in the current attribute.
#include "movies/brassmoor/marker.h"

#include "engine/console.h"

std::uint8_t markerGlyph = 0;
std::uint8_t markerColumn = 0;
std::uint8_t markerRow = 0;

namespace {

// The frames in standard code-page characters: 250 is a small centred dot.
constexpr std::uint8_t growingFrames[] = {250, 'o', 'x'};
constexpr std::uint8_t shrinkingFrames[] = {'x', 'o', 250, ' '};

void drawAt(std::uint8_t column, std::uint8_t row, std::uint8_t ch) {
    gotoXY(column, row);
    writeChar(ch);
}

}  // namespace

// The glyph goes in without moving the cursor or acting on control codes.
void markerAppear(std::uint8_t column, std::uint8_t row) {
    for (std::uint8_t frame : growingFrames) {
        delayMs(400);
        drawAt(column, row, frame);
    }
    delayMs(400);
    gotoXY(column, row);
    writeCharAttribute(markerGlyph);
    markerColumn = column;
    markerRow = row;
}

// Animates the stored cell whether the marker shows there or not; the position stays.
void markerVanish() {
    for (std::uint8_t frame : shrinkingFrames) {
        delayMs(200);
        drawAt(markerColumn, markerRow, frame);
    }
}

// The new cell is drawn before the old one is blanked, so a step onto the marker's own
// cell erases it. Whatever the map showed in the old cell is not restored.
void markerStep(std::uint8_t column, std::uint8_t row) {
    delayMs(200);
    gotoXY(column, row);
    writeCharAttribute(markerGlyph);
    drawAt(markerColumn, markerRow, ' ');
    markerColumn = column;
    markerRow = row;
}

// A walk starts on the marker's own cell, so it makes d + 1 steps over d cells and the
// marker is gone for the first one; a target on the wrong side does nothing.
void markerUpTo(std::uint8_t row) {
    for (int r = markerRow; r >= row; --r) {
        markerStep(markerColumn, static_cast<std::uint8_t>(r));
    }
}

void markerDownTo(std::uint8_t row) {
    for (int r = markerRow; r <= row; ++r) {
        markerStep(markerColumn, static_cast<std::uint8_t>(r));
    }
}

void markerLeftTo(std::uint8_t column) {
    for (int c = markerColumn; c >= column; --c) {
        markerStep(static_cast<std::uint8_t>(c), markerRow);
    }
}

void markerRightTo(std::uint8_t column) {
    for (int c = markerColumn; c <= column; ++c) {
        markerStep(static_cast<std::uint8_t>(c), markerRow);
    }
}
