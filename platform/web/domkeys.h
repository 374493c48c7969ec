// The page's key presses (DOM keydown events) as the PC's BIOS would deliver them.
#pragma once

#include <optional>
#include <string_view>

#include "platform/keycaps.h"

// A keydown event: `code` names the physical key ("KeyN", "ArrowUp", "Numpad7"), `key`
// what it types in the viewer's layout ("n", "N", "ArrowUp", "7").
struct DomKeyDown {
    std::string_view code, key;
    bool shift = false, ctrl = false, alt = false, meta = false;
};

// The PC key a press types; empty for keys the page leaves to the browser (plain F11,
// anything with the system's Meta key), for lone modifiers and keys the PC has no code for.
std::optional<PcKey> pcKeyOfDomKeyDown(const DomKeyDown& event);
