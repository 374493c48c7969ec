// The chase step on the visible page: the upper band rotates left, the lower band
// sways by the phase and wears its edge columns, row 25 never moves.
#include "engine/effects.h"

#include <cstring>

#include "engine/console.h"

namespace {

constexpr int cellBytes = 2;
constexpr int rowBytes = screenColumns * cellBytes;
constexpr int rowShiftBytes = rowBytes - cellBytes;
constexpr int upperBandFirstRow = 1;
constexpr int lowerBandFirstRow = 13;
constexpr int bandRows = 12;

std::uint8_t* rowStart(int row) { return cellMemory + (row - 1) * rowBytes; }

void rotateUpperBandLeft() {
    for (int row = upperBandFirstRow; row < upperBandFirstRow + bandRows; ++row) {
        std::uint8_t* cells = rowStart(row);
        std::uint8_t first[cellBytes];
        std::memcpy(first, cells, cellBytes);
        std::memmove(cells, cells + cellBytes, rowShiftBytes);
        std::memcpy(cells + rowShiftBytes, first, cellBytes);
    }
}

// A shift loses the cell at the edge it moves towards and leaves the other edge's cell
// doubled: the wear the sway leaves in columns 1 and 80.
void shiftLowerBand(bool left) {
    for (int row = lowerBandFirstRow; row < lowerBandFirstRow + bandRows; ++row) {
        std::uint8_t* cells = rowStart(row);
        if (left) {
            std::memmove(cells, cells + cellBytes, rowShiftBytes);
        } else {
            std::memmove(cells + cellBytes, cells, rowShiftBytes);
        }
    }
}

}  // namespace

// Phase 40 is set to 0 and then counted on like any other, so the sway cycle runs
// 1..40; phases above 40 climb to 255 and wrap through 0 into the cycle.
void chaseScrollStep() {
    rotateUpperBandLeft();
    switch (chasePhase) {
        case 1:
        case 31: shiftLowerBand(true); break;
        case 11:
        case 21: shiftLowerBand(false); break;
        case 40: chasePhase = 0; break;
        default: break;
    }
    ++chasePhase;
}
