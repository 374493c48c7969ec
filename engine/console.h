// The text screen as the movies use it, over the machine: texts, the window, the
// cursor, the font, the keyboard, the clock, random numbers and the process.
#pragma once

#include <cstdint>

#include "engine/machine.h"
#include "engine/state.h"

// ---------------------------------------------------------------------------------
// Texts: length-counted strings in the display's character set (CP437), at most 255
// bytes. Assigning a longer text keeps its first 255 characters.

struct Text {
    std::uint8_t length = 0;
    std::uint8_t chars[255] = {};

    constexpr Text() = default;
    constexpr Text(const char* s) {  // NOLINT: texts are written as literals
        while (length < 255 && s[length] != '\0') {
            chars[length] = static_cast<std::uint8_t>(s[length]);
            ++length;
        }
    }
};

// ---------------------------------------------------------------------------------
// The operations of the text screen, cursor, keyboard, clock and process (engine/console.cpp).
// Positions are 1-based (column, row) inside the current window.

void startPlatform();  // reads the screen the command line left; switches a graphics mode to 3

void setTextMode(std::uint8_t mode);
void setWindow(int left, int top, int right, int bottom);  // screen coordinates
void clearScreen();
void clearToLineEnd();
void insertLine();
void gotoXY(int column, int row);
int cursorColumn();
int cursorRow();
int windowWidth();
void writeText(const Text& text);
void writeChar(std::uint8_t ch);
void newLine();
void writeCharAttribute(std::uint8_t ch);
void setCursorShape(std::uint8_t start, std::uint8_t end);
std::uint8_t videoMode();
void loadFont(const std::uint8_t* table);  // 256 glyphs of 16 bytes
void delayMs(std::uint16_t ms);
bool keyPressed();
std::uint8_t readKey();
std::uint16_t randomBelow(std::uint16_t n);
void seedRandom();
[[noreturn]] void terminate(std::uint8_t code);
