// The one door of the engine and the movies to the PC: the text screen, the cursor,
// the font, the colour-table ports, the keyboard, the clock and the process.
#pragma once

#include <cstddef>
#include <cstdint>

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
// The screen: 80x25 cells, a character byte then an attribute byte, 160 bytes a row.
// Attribute: bits 0-3 foreground (bit 3 bright), bits 4-6 background, bit 7 blink.

inline constexpr int screenColumns = 80;
inline constexpr int screenRows = 25;
inline constexpr int screenBytes = screenColumns * screenRows * 2;

// cellMemory: the visible page, screenBytes bytes (the adapter's memory); writes show at once.
extern std::uint8_t* cellMemory;

extern std::uint8_t textAttribute;     // used by every write, clear, insert and scroll
extern std::uint8_t startupAttribute;  // the attribute under the cursor at start, blink cleared

// ---------------------------------------------------------------------------------
// The operations of the text screen, cursor, keyboard, clock and process (engine/platform.cpp).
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

// ---------------------------------------------------------------------------------
// The machine beneath the operations above, as a program of the period saw it: BIOS
// services, I/O ports and the interrupt flag. platform/ provides them.

namespace machine {

// INT 10h, the video services.
void setVideoMode(std::uint8_t mode);                                 // AH = 00h
void setCursorType(std::uint8_t start, std::uint8_t end);             // AH = 01h, CH, CL
void setCursorPosition(std::uint8_t row, std::uint8_t column);        // AH = 02h, 0-based
void cursorPosition(std::uint8_t& row, std::uint8_t& column);         // AH = 03h
void writeCharAndAttribute(std::uint8_t ch, std::uint8_t attribute);  // AH = 09h, count 1
std::uint8_t currentVideoMode();                                      // AH = 0Fh
// AX = 1100h: load a user font; BH bytes a glyph, BL block, CX glyphs from code DX, ES:BP table.
void loadUserFont(const std::uint8_t* table,
                  std::uint8_t bytesPerGlyph,
                  std::uint8_t block,
                  std::uint16_t count,
                  std::uint16_t firstCode);
void beep();  // the bell that a teletype write of code 7 rings

// The keyboard as DOS-era programs read it from the BIOS buffer: an extended key reads
// as 0 and then its scan code; a poll is true while that scan code is pending.
bool keyPressed();
std::uint8_t readKey();

// I/O ports and the interrupt flag (the colour table: 3C7h, 3C8h, 3C9h; status 3DAh).
std::uint8_t inPort(std::uint16_t port);
void outPort(std::uint16_t port, std::uint8_t value);
void disableInterrupts();
void enableInterrupts();

// Time and the process.
void delay(std::uint16_t ms);
struct TimeOfDay {
    std::uint8_t hour, minute, second, hundredths;
};
TimeOfDay timeOfDay();
[[noreturn]] void exitProcess(std::uint8_t code);

}  // namespace machine

// ---------------------------------------------------------------------------------
// Program start: brings the machine up as the command line asks (a terminal, a window
// or headless). Ends the process itself for --help, --version and usage errors.

struct ProgramInfo {
    const char* name;     // the program's file name: "brassmoor"
    const char* title;    // the movie's title, for recordings
    const char* version;  // "1.0.0"
};
void startMachine(int argc, char** argv, const ProgramInfo& program);
