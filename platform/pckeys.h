// The PC's keys as the BIOS delivers them: (ASCII, scan code) for the US layout, and the
// names key scripts use for them.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/keyboard.h"

// The key that types a printable ASCII character (32..126), with its scan code.
PcKey asciiKey(std::uint8_t ascii);

// Alt with a letter or digit: 0 and the key's scan code (Alt+N is 0, 49; Alt+1 is 0, 120).
bool altKey(char letterOrDigit, PcKey& key);

// A named key ("Esc", "F5", "PgDn", "Alt+N"; names ignore case) or a single printable
// ASCII character. False when unknown.
bool keyByName(std::string_view name, PcKey& key);
