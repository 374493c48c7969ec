// The display's character set, CP437, to and from Unicode, and UTF-8 encoding.
#pragma once

#include <cstdint>
#include <string>

// Code 0 is U+0000 in the table; front-ends show it as a space.
char32_t cp437ToUnicode(std::uint8_t code);
// False when the code point has no CP437 form.
bool unicodeToCp437(char32_t codePoint, std::uint8_t& code);
void appendUtf8(std::string& out, char32_t codePoint);
