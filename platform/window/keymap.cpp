// SDL key presses and text to PC (ASCII, scan code) pairs, US layout scan codes.
#include "platform/window/keymap.h"

#include <array>
#include <utility>

namespace {

// Turns an SDL key press into the pair the PC's BIOS would give, and decides whether the text
// input that follows still counts. Keys that act by position are looked up here by scan code;
// letters and digits, which matter only in chords, are taken by the symbol the user's layout gives
// them. Both functions look only at the key they are handed, so the text decision cannot drift
// from the translation.
constexpr std::array<std::pair<SDL_Scancode, NamedKey>, 45> caps = {{
    {SDL_SCANCODE_ESCAPE, NamedKey::esc},
    {SDL_SCANCODE_RETURN, NamedKey::enter},
    {SDL_SCANCODE_BACKSPACE, NamedKey::backspace},
    {SDL_SCANCODE_TAB, NamedKey::tab},
    {SDL_SCANCODE_UP, NamedKey::up},
    {SDL_SCANCODE_DOWN, NamedKey::down},
    {SDL_SCANCODE_LEFT, NamedKey::left},
    {SDL_SCANCODE_RIGHT, NamedKey::right},
    {SDL_SCANCODE_HOME, NamedKey::home},
    {SDL_SCANCODE_END, NamedKey::end},
    {SDL_SCANCODE_PAGEUP, NamedKey::pageUp},
    {SDL_SCANCODE_PAGEDOWN, NamedKey::pageDown},
    {SDL_SCANCODE_INSERT, NamedKey::insert},
    {SDL_SCANCODE_DELETE, NamedKey::del},
    {SDL_SCANCODE_F1, NamedKey::f1},
    {SDL_SCANCODE_F2, NamedKey::f2},
    {SDL_SCANCODE_F3, NamedKey::f3},
    {SDL_SCANCODE_F4, NamedKey::f4},
    {SDL_SCANCODE_F5, NamedKey::f5},
    {SDL_SCANCODE_F6, NamedKey::f6},
    {SDL_SCANCODE_F7, NamedKey::f7},
    {SDL_SCANCODE_F8, NamedKey::f8},
    {SDL_SCANCODE_F9, NamedKey::f9},
    {SDL_SCANCODE_F10, NamedKey::f10},
    {SDL_SCANCODE_F11, NamedKey::f11},
    {SDL_SCANCODE_F12, NamedKey::f12},
    {SDL_SCANCODE_KP_0, NamedKey::keypad0},
    {SDL_SCANCODE_KP_1, NamedKey::keypad1},
    {SDL_SCANCODE_KP_2, NamedKey::keypad2},
    {SDL_SCANCODE_KP_3, NamedKey::keypad3},
    {SDL_SCANCODE_KP_4, NamedKey::keypad4},
    {SDL_SCANCODE_KP_5, NamedKey::keypad5},
    {SDL_SCANCODE_KP_6, NamedKey::keypad6},
    {SDL_SCANCODE_KP_7, NamedKey::keypad7},
    {SDL_SCANCODE_KP_8, NamedKey::keypad8},
    {SDL_SCANCODE_KP_9, NamedKey::keypad9},
    {SDL_SCANCODE_KP_PERIOD, NamedKey::keypadPoint},
    {SDL_SCANCODE_KP_MINUS, NamedKey::keypadMinus},
    {SDL_SCANCODE_KP_PLUS, NamedKey::keypadPlus},
    {SDL_SCANCODE_KP_MULTIPLY, NamedKey::keypadTimes},
    {SDL_SCANCODE_KP_DIVIDE, NamedKey::keypadDivide},
    {SDL_SCANCODE_KP_ENTER, NamedKey::keypadEnter},
}};

}  // namespace

std::optional<PcKey> pcKeyOfKeyDown(const SDL_Keysym& key) {
    const std::uint16_t mod = key.mod;
    if (key.scancode == SDL_SCANCODE_F11 && (mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT)) == 0)
        return std::nullopt;
    // The order is Shift, Ctrl, Alt, Num Lock; here either Alt key counts.
    const KeyModifiers modifiers{
        (mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_NUM) != 0};
    for (const auto& [scancode, cap] : caps) {
        if (scancode == key.scancode) return pcKeyOfPress(cap, modifiers);
    }
    // Only the left Alt makes chords: the right one is AltGr on many layouts, which types
    // characters.
    const bool chordKey =
        (key.sym >= SDLK_a && key.sym <= SDLK_z) || (key.sym >= SDLK_0 && key.sym <= SDLK_9);
    if (!chordKey) return std::nullopt;
    // SDL's codes for a to z and 0 to 9 are their ASCII values, so the cast loses nothing. Shift
    // is passed as false, so Ctrl+Shift+A gives the same chord as Ctrl+A.
    return pcKeyOfChord(static_cast<char>(key.sym), {false, modifiers.ctrl, (mod & KMOD_LALT) != 0, false});
}

bool keyDownSuppressesText(const SDL_Keysym& key) {
    // The first test covers chords without a code: Ctrl+; yields no pair, yet its text is dropped
    // too.
    return (key.mod & (KMOD_CTRL | KMOD_LALT)) != 0 || pcKeyOfKeyDown(key).has_value();
}
