// What the PC's BIOS delivers for the keys a terminal reports: extended codes for the
// cursor and editing block and the function keys with Shift, Ctrl and Alt, control
// bytes and Alt with a character.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keycaps.h"

// Shift changes only the function keys; Alt wins over Ctrl, Ctrl over Shift.
PcKey pcKeyOf(NamedKey key, KeyModifiers modifiers);

// The modifier parameter of xterm's sequences: 1 + Shift 1 + Alt 2 + Ctrl 4 (+ Meta 8, as Alt).
KeyModifiers xtermModifiers(int parameter);

// The number of a "CSI n ~" key (VT220, xterm, rxvt and Linux console numbering); rxvt
// and the Linux console send Shift+F3..F10 as 25..34.
std::optional<NamedKey> tildeKey(int number, KeyModifiers& modifiers);

// A byte below 32, or 127: Enter, Tab, Backspace, Ctrl with a letter.
PcKey controlKey(std::uint8_t byte);

// Alt with an ASCII character, as the terminal sends it: Esc then the character.
PcKey altCharacterKey(std::uint8_t c);
