// What the BIOS delivers for each key of the keyboard with Shift, Ctrl, Alt and Num Lock:
// the rules every front-end's key mapping shares, whatever its keys are called there.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

// The keys that type by themselves rather than as characters. The editing block comes
// first and F1..F12 run in order, which the terminal's key tables count on.
enum class NamedKey : std::uint8_t {
    up,
    down,
    left,
    right,
    home,
    end,
    pageUp,
    pageDown,
    insert,
    del,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    esc,
    enter,
    backspace,
    tab,
    keypad0,
    keypad1,
    keypad2,
    keypad3,
    keypad4,
    keypad5,
    keypad6,
    keypad7,
    keypad8,
    keypad9,
    keypadPoint,
    keypadMinus,
    keypadPlus,
    keypadTimes,
    keypadDivide,
    keypadEnter,
};

struct KeyModifiers {
    bool shift = false, ctrl = false, alt = false, numLock = false;
};

// The (ASCII, scan code) of a key pressed with these modifiers in the window and the page;
// empty where the BIOS has none (the keypad's centre without Num Lock). The terminal
// reports Ctrl and Alt with the editing keys in codes of their own (pcKeyOf).
std::optional<PcKey> pcKeyOfPress(NamedKey key, KeyModifiers modifiers);

// Ctrl with a letter types its control code (Ctrl+A is 1); Alt with a letter or digit
// gives 0 and a scan code (Alt+N is 49, Alt+1 is 120). Empty for any other combination.
std::optional<PcKey> pcKeyOfChord(char letterOrDigit, KeyModifiers modifiers);

// The keys that type a text (UTF-8), in CP437; characters CP437 lacks type nothing.
std::vector<PcKey> pcKeysOfText(std::string_view utf8);
