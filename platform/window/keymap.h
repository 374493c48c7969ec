// The window's keys as the PC's BIOS would deliver them: (ASCII, scan code) pairs.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/keycaps.h"

// A key press that types something by itself: Esc, Enter, Backspace, Tab, the cursor and
// editing block, the keypad, F1..F12 with Shift, Ctrl or Alt, Ctrl or left Alt with a
// letter, Alt with a digit. Empty for keys that type through text input (letters,
// digits, punctuation, Space), for plain F11 (the window's full-screen key) and for keys
// the PC has no code for.
std::optional<PcKey> pcKeyOfKeyDown(const SDL_Keysym& key);

// Whether the text input that follows this key press is to be dropped: the press typed
// its own code (the keypad, Ctrl+A, Alt+X), or Ctrl or left Alt makes it no character.
bool keyDownSuppressesText(const SDL_Keysym& key);
