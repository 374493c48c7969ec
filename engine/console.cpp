// The text screen's operations as a DOS-era text-screen library gives them, over the
// machine's BIOS services and its cell memory: the window, teletype output, the cursor,
// random numbers.
#include "engine/console.h"

namespace {

struct Window {
    int left = 1, top = 1, right = screenColumns, bottom = screenRows;  // screen coordinates
};
// Both edges are inclusive. setWindow refuses bad bounds, so the code below relies on the window
// lying within the screen.
Window window;

std::uint32_t randomSeed = 0;

// Two bytes a cell, character then attribute, row after row from 1. With 80 columns, column 3 of
// row 2 is at 2 * (80 + 2) = 164. The caller must keep to the screen.
std::uint8_t* cellAt(int screenColumn, int screenRow) {
    return cellMemory + 2 * ((screenRow - 1) * screenColumns + (screenColumn - 1));
}

// The BIOS counts rows and columns from 0, the code here from 1.
void screenCursor(int& column, int& row) {
    std::uint8_t r, c;
    machine::cursorPosition(r, c);
    column = c + 1;
    row = r + 1;
}

void moveScreenCursor(int column, int row) {
    machine::setCursorPosition(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1));
}

// Both ends are included; when fromColumn lies past toColumn nothing is written.
void blankCells(int fromColumn, int toColumn, int row) {
    for (int column = fromColumn; column <= toColumn; ++column) {
        std::uint8_t* cell = cellAt(column, row);
        cell[0] = ' ';
        cell[1] = textAttribute;
    }
}

// Copies the window's columns only, so the screen beside the window stays as it is.
void copyRow(int fromRow, int toRow) {
    for (int column = window.left; column <= window.right; ++column) {
        cellAt(column, toRow)[0] = cellAt(column, fromRow)[0];
        cellAt(column, toRow)[1] = cellAt(column, fromRow)[1];
    }
}

void scrollWindowUp() {
    // From the top down, so each row is copied before it is overwritten.
    for (int row = window.top; row < window.bottom; ++row) copyRow(row + 1, row);
    blankCells(window.left, window.right, window.bottom);
}

// The cursor one row down; below the window's bottom the window scrolls up instead.
void lineFeed(int column, int row) {
    if (row < window.bottom) {
        moveScreenCursor(column, row + 1);
    } else {
        scrollWindowUp();
        moveScreenCursor(column, row);
    }
}

}  // namespace

void startPlatform() {
    randomSeed = 0;
    const std::uint8_t mode = videoMode();
    // Modes 0 to 3 and 7 are kept; any other is switched to 3 before the cursor and its cell are
    // read.
    if (mode > 3 && mode != 7) machine::setVideoMode(3);
    window = Window{};
    int column, row;
    screenCursor(column, row);
    // The colours found under the cursor become the default, without the top bit: 0x87 gives 0x07.
    startupAttribute = cellAt(column, row)[1] & 0x7F;
    textAttribute = startupAttribute;
}

void setTextMode(std::uint8_t mode) {
    machine::setVideoMode(mode);
    window = Window{};
    textAttribute = startupAttribute;
}

void setWindow(int left, int top, int right, int bottom) {
    // Bad bounds change nothing: the old window and the cursor stay.
    if (left < 1 || left > right || right > screenColumns || top < 1 || top > bottom || bottom > screenRows)
        return;
    window = {left, top, right, bottom};
    moveScreenCursor(left, top);
}

void clearScreen() {
    for (int row = window.top; row <= window.bottom; ++row) blankCells(window.left, window.right, row);
    moveScreenCursor(window.left, window.top);
}

void clearToLineEnd() {
    int column, row;
    screenCursor(column, row);
    blankCells(column, window.right, row);
}

void insertLine() {
    int column, row;
    screenCursor(column, row);
    // From the bottom up, the reverse of scrollWindowUp, so no row is overwritten before it is
    // copied; the bottom row's text is lost.
    for (int r = window.bottom; r > row; --r) copyRow(r - 1, r);
    blankCells(window.left, window.right, row);
}

void gotoXY(int column, int row) {
    // Positions count from the window's corner: in a window over columns 10 to 20, column 11 is
    // the last accepted and 12 leaves the cursor alone.
    if (column < 1 || row < 1 || column > window.right - window.left + 1 ||
        row > window.bottom - window.top + 1) {
        return;
    }
    moveScreenCursor(window.left + column - 1, window.top + row - 1);
}

int cursorColumn() {
    int column, row;
    screenCursor(column, row);
    return column - window.left + 1;
}

int cursorRow() {
    int column, row;
    screenCursor(column, row);
    return row - window.top + 1;
}

int windowWidth() { return window.right - window.left + 1; }

void writeChar(std::uint8_t ch) {
    int column, row;
    screenCursor(column, row);
    // Only these four codes act as controls; any other byte is drawn as a character.
    switch (ch) {
        case 7: machine::beep(); return;
        case 8:
            // Moves without erasing, and stops at the window's left edge.
            if (column > window.left) moveScreenCursor(column - 1, row);
            return;
        // The column is kept, which is why newLine sends 13 as well.
        case 10: lineFeed(column, row); return;
        case 13: moveScreenCursor(window.left, row); return;
        default: break;
    }
    std::uint8_t* cell = cellAt(column, row);
    cell[0] = ch;
    cell[1] = textAttribute;
    if (column < window.right) {
        moveScreenCursor(column + 1, row);
    } else {
        // The wrap comes right after the last column is filled, so a character in the window's
        // bottom right corner scrolls it at once.
        lineFeed(window.left, row);
    }
}

void writeText(const Text& text) {
    for (int i = 0; i < text.length; ++i) writeChar(text.chars[i]);
}

void newLine() {
    writeChar(13);
    writeChar(10);
}

void writeCharAttribute(std::uint8_t ch) { machine::writeCharAndAttribute(ch, textAttribute); }

void setCursorShape(std::uint8_t start, std::uint8_t end) { machine::setCursorType(start, end); }

std::uint8_t videoMode() { return machine::currentVideoMode(); }

void loadFont(const std::uint8_t* table) { machine::loadUserFont(table, 16, 0, 256, 0); }

void delayMs(std::uint16_t ms) {
    if (ms > 0) machine::delay(ms);
}

bool keyPressed() { return machine::keyPressed(); }

std::uint8_t readKey() { return machine::readKey(); }

// A linear congruential generator: seed := seed * 134775813 + 1 (mod 2^32); a value
// below n is the seed's high word scaled by n.
std::uint16_t randomBelow(std::uint16_t n) {
    // The unsigned product wraps, which is the mod 2^32. From seed 0 the next seeds are 1 and
    // 134775814.
    randomSeed = randomSeed * 134775813u + 1u;
    // Needs 64 bits for the product. Seed 134775814 with n = 1000 gives 31; n = 0 gives 0.
    return static_cast<std::uint16_t>((static_cast<std::uint64_t>(randomSeed) * n) >> 32);
}

// The seed is the DOS time of day as CX:DX: hour, minute, second, hundredths.
void seedRandom() {
    const machine::TimeOfDay now = machine::timeOfDay();
    // One byte each, hour on top: 13:45:30.50 gives 0x0D2D1E32.
    randomSeed = static_cast<std::uint32_t>(now.hour) << 24 | static_cast<std::uint32_t>(now.minute) << 16 |
                 static_cast<std::uint32_t>(now.second) << 8 | now.hundredths;
}

void terminate(std::uint8_t code) { machine::exitProcess(code); }
