// What the engine needs from the PC beneath it: the text page in memory, the BIOS
// services, the I/O ports and the process. platform/ implements all of it.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------------
// The screen: 80x25 cells, a character byte then an attribute byte, 160 bytes a row.
// Attribute: bits 0-3 foreground (bit 3 bright), bits 4-6 background, bit 7 blink.

inline constexpr int screenColumns = 80;
inline constexpr int screenRows = 25;
inline constexpr int screenBytes = screenColumns * screenRows * 2;  // 4000
inline constexpr int paletteBytes = 768;  // the colour table: 256 entries of red, green, blue, 0..63 each
inline constexpr int fontBytes = 4096;    // a font: 256 glyphs of 16 rows, a byte a row

// cellMemory: the visible page, screenBytes bytes (the adapter's memory); writes show at once.
extern std::uint8_t* cellMemory;

// ---------------------------------------------------------------------------------
// The machine as a program of the period saw it: BIOS services, I/O ports and the
// interrupt flag.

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

// The story's scenes: a script names each block of its story as the block begins. The
// player lists them and seeks to them; a mark takes no movie time and leaves no trace.
void beginScene(const char* name);

// A wait that a key cuts short begins: for at most `ms` the movie only delays and polls
// the keyboard, until a key is waiting. A screen may then sleep through it in one piece
// instead of waking at every poll; like a scene mark it takes no movie time and leaves no
// trace.
void beginKeyCutWait(std::uint32_t ms);
