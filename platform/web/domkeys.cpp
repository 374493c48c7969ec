// DOM key codes and key values to PC (ASCII, scan code) pairs.
#include "platform/web/domkeys.h"

#include <array>
#include <utility>
#include <vector>

namespace {

constexpr std::array<std::pair<std::string_view, NamedKey>, 45> caps = {{
    {"Escape", NamedKey::esc},
    {"Enter", NamedKey::enter},
    {"Backspace", NamedKey::backspace},
    {"Tab", NamedKey::tab},
    {"ArrowUp", NamedKey::up},
    {"ArrowDown", NamedKey::down},
    {"ArrowLeft", NamedKey::left},
    {"ArrowRight", NamedKey::right},
    {"Home", NamedKey::home},
    {"End", NamedKey::end},
    {"PageUp", NamedKey::pageUp},
    {"PageDown", NamedKey::pageDown},
    {"Insert", NamedKey::insert},
    {"Delete", NamedKey::del},
    {"F1", NamedKey::f1},
    {"F2", NamedKey::f2},
    {"F3", NamedKey::f3},
    {"F4", NamedKey::f4},
    {"F5", NamedKey::f5},
    {"F6", NamedKey::f6},
    {"F7", NamedKey::f7},
    {"F8", NamedKey::f8},
    {"F9", NamedKey::f9},
    {"F10", NamedKey::f10},
    {"F11", NamedKey::f11},
    {"F12", NamedKey::f12},
    {"Numpad0", NamedKey::keypad0},
    {"Numpad1", NamedKey::keypad1},
    {"Numpad2", NamedKey::keypad2},
    {"Numpad3", NamedKey::keypad3},
    {"Numpad4", NamedKey::keypad4},
    {"Numpad5", NamedKey::keypad5},
    {"Numpad6", NamedKey::keypad6},
    {"Numpad7", NamedKey::keypad7},
    {"Numpad8", NamedKey::keypad8},
    {"Numpad9", NamedKey::keypad9},
    {"NumpadDecimal", NamedKey::keypadPoint},
    {"NumpadSubtract", NamedKey::keypadMinus},
    {"NumpadAdd", NamedKey::keypadPlus},
    {"NumpadMultiply", NamedKey::keypadTimes},
    {"NumpadDivide", NamedKey::keypadDivide},
    {"NumpadEnter", NamedKey::keypadEnter},
}};

// The letter or digit of a chord: what the key types in the viewer's layout, or, where
// the modifier changed that (Alt on some systems types other characters), the key's
// place on a US keyboard.
char chordCharacter(const DomKeyDown& event) {
    if (event.key.size() == 1) {
        const char c = event.key[0];
        if (c >= 'a' && c <= 'z') return c;
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
        if (c >= '0' && c <= '9') return c;
    }
    if (event.code.size() == 4 && event.code.substr(0, 3) == "Key") {
        const char c = event.code[3];
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    }
    if (event.code.size() == 6 && event.code.substr(0, 5) == "Digit") return event.code[5];
    return 0;
}

}  // namespace

std::optional<PcKey> pcKeyOfDomKeyDown(const DomKeyDown& event) {
    if (event.meta) return std::nullopt;
    if (event.code == "F11" && !event.shift && !event.ctrl && !event.alt) return std::nullopt;
    // Num Lock shows in what a keypad key types: "7" with it, "Home" without.
    const KeyModifiers modifiers{event.shift, event.ctrl, event.alt, event.key.size() == 1};
    for (const auto& [code, cap] : caps) {
        if (code == event.code) return pcKeyOfPress(cap, modifiers);
    }
    if (event.ctrl || event.alt) {
        const char c = chordCharacter(event);
        if (c == 0) return std::nullopt;
        return pcKeyOfChord(c, modifiers);
    }
    // A character: its value is one code point ("a", "é", " "); names such as "Shift"
    // or "Dead" are longer and type nothing.
    const std::vector<PcKey> typed = pcKeysOfText(event.key);
    if (typed.size() != 1) return std::nullopt;
    return typed.front();
}
