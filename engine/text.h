// One-line messages in the viewer's chosen style (Typewriter, Flash, Weird) and the
// small text helpers: centred writes and repeated characters.
#pragma once

#include <cstdint>

#include "engine/console.h"

void showMessage(const Text& text);
void writeTypewriter(const Text& text);
void writeFlash(const Text& text);
void writeWeird(const Text& text, std::uint8_t first, std::uint8_t second, std::uint8_t third);

void writeCentered(const Text& text);
void writeCenteredLine(const Text& text);
Text repeatChar(std::uint8_t count, std::uint8_t ch);
// A key as the menus and questions compare it: a to z upper-cased, every other code as it is.
std::uint8_t upperCase(std::uint8_t key);
