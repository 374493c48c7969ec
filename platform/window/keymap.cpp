// SDL key presses and text to PC (ASCII, scan code) pairs, US layout scan codes.
#include "platform/window/keymap.h"

#include <array>

#include "platform/cp437.h"
#include "platform/pckeys.h"

namespace {

struct ExtendedKey {
    SDL_Scancode scancode;
    std::uint8_t scan;      // alone or with Shift
    std::uint8_t ctrlScan;  // with Ctrl; 0 when the BIOS gives that key no Ctrl code
};

constexpr std::array<ExtendedKey, 10> editingKeys = {{
    {SDL_SCANCODE_UP, 72, 0},
    {SDL_SCANCODE_DOWN, 80, 0},
    {SDL_SCANCODE_LEFT, 75, 115},
    {SDL_SCANCODE_RIGHT, 77, 116},
    {SDL_SCANCODE_HOME, 71, 119},
    {SDL_SCANCODE_END, 79, 117},
    {SDL_SCANCODE_PAGEUP, 73, 132},
    {SDL_SCANCODE_PAGEDOWN, 81, 118},
    {SDL_SCANCODE_INSERT, 82, 0},
    {SDL_SCANCODE_DELETE, 83, 0},
}};

// Without Num Lock the digits and the point are the cursor keys of the same scan codes,
// the centre key types nothing, and the operators stay what they are.
enum class WithoutNumLock { cursorKey, nothing, same };

struct KeypadKey {
    SDL_Scancode scancode;
    std::uint8_t scan;
    char character;
    WithoutNumLock withoutNumLock;
};

constexpr std::array<KeypadKey, 15> keypadKeys = {{
    {SDL_SCANCODE_KP_7, 71, '7', WithoutNumLock::cursorKey},
    {SDL_SCANCODE_KP_8, 72, '8', WithoutNumLock::cursorKey},
    {SDL_SCANCODE_KP_9, 73, '9', WithoutNumLock::cursorKey},
    {SDL_SCANCODE_KP_4, 75, '4', WithoutNumLock::cursorKey},
    {SDL_SCANCODE_KP_5, 76, '5', WithoutNumLock::nothing},
    {SDL_SCANCODE_KP_6, 77, '6', WithoutNumLock::cursorKey},
    {SDL_SCANCODE_KP_1, 79, '1', WithoutNumLock::cursorKey},
    {SDL_SCANCODE_KP_2, 80, '2', WithoutNumLock::cursorKey},
    {SDL_SCANCODE_KP_3, 81, '3', WithoutNumLock::cursorKey},
    {SDL_SCANCODE_KP_0, 82, '0', WithoutNumLock::cursorKey},
    {SDL_SCANCODE_KP_PERIOD, 83, '.', WithoutNumLock::cursorKey},
    {SDL_SCANCODE_KP_MINUS, 74, '-', WithoutNumLock::same},
    {SDL_SCANCODE_KP_PLUS, 78, '+', WithoutNumLock::same},
    {SDL_SCANCODE_KP_MULTIPLY, 55, '*', WithoutNumLock::same},
    {SDL_SCANCODE_KP_DIVIDE, 53, '/', WithoutNumLock::same},
}};

// F1..F10 are 59..68, with Shift 84..93, Ctrl 94..103, Alt 104..113; F11 and F12 are
// 133, 134, then two codes further on for each of Shift, Ctrl and Alt.
std::optional<PcKey> functionKey(int index, std::uint16_t mod) {
    const int modifier = (mod & KMOD_ALT) ? 3 : (mod & KMOD_CTRL) ? 2 : (mod & KMOD_SHIFT) ? 1 : 0;
    if (index < 10)
        return PcKey{0, static_cast<std::uint8_t>(59 + index + std::array{0, 25, 35, 45}[modifier])};
    return PcKey{0, static_cast<std::uint8_t>(133 + (index - 10) + 2 * modifier)};
}

std::optional<PcKey> keypadKey(const KeypadKey& key, std::uint16_t mod) {
    const PcKey typed{static_cast<std::uint8_t>(key.character), key.scan};
    if ((mod & KMOD_NUM) != 0) return typed;
    switch (key.withoutNumLock) {
        case WithoutNumLock::cursorKey: return PcKey{0, key.scan};
        case WithoutNumLock::nothing: return std::nullopt;
        case WithoutNumLock::same: break;
    }
    return typed;
}

// The code point at `at`, moving `at` past it; a malformed sequence reads as U+FFFD.
char32_t nextCodePoint(std::string_view utf8, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(utf8[at++]);
    const int length = lead < 0x80           ? 0
                       : (lead >> 5) == 0x6  ? 1
                       : (lead >> 4) == 0xE  ? 2
                       : (lead >> 3) == 0x1E ? 3
                                             : -1;
    if (length < 0) return 0xFFFD;
    char32_t codePoint = length == 0 ? lead : lead & (0x3F >> length);
    for (int i = 0; i < length; ++i) {
        if (at >= utf8.size() || (static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80) return 0xFFFD;
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[at++]) & 0x3F);
    }
    return codePoint;
}

// Ctrl with a letter types its control code (Ctrl+A is 1) and left Alt gives 0 and the
// letter's scan code; Alt with a digit has codes of its own (Alt+1 is 120).
std::optional<PcKey> combinedKey(SDL_Keycode sym, std::uint16_t mod) {
    const bool letter = sym >= SDLK_a && sym <= SDLK_z;
    const bool digit = sym >= SDLK_0 && sym <= SDLK_9;
    if ((mod & KMOD_LALT) != 0 && (letter || digit)) {
        PcKey key{};
        altKey(static_cast<char>(sym), key);
        return key;
    }
    if ((mod & KMOD_CTRL) != 0 && letter) {
        return PcKey{static_cast<std::uint8_t>(sym - SDLK_a + 1),
                     asciiKey(static_cast<std::uint8_t>(sym)).scan};
    }
    return std::nullopt;
}

}  // namespace

std::optional<PcKey> pcKeyOfKeyDown(const SDL_Keysym& key) {
    const std::uint16_t mod = key.mod;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    switch (key.scancode) {
        case SDL_SCANCODE_ESCAPE: return PcKey{27, 1};
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return PcKey{static_cast<std::uint8_t>(ctrl ? 10 : 13), 28};
        case SDL_SCANCODE_BACKSPACE: return PcKey{static_cast<std::uint8_t>(ctrl ? 127 : 8), 14};
        case SDL_SCANCODE_TAB: return PcKey{static_cast<std::uint8_t>((mod & KMOD_SHIFT) ? 0 : 9), 15};
        default: break;
    }
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12) {
        const int index = key.scancode - SDL_SCANCODE_F1;
        if (index == 10 && (mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT)) == 0) return std::nullopt;
        return functionKey(index, mod);
    }
    for (const ExtendedKey& extended : editingKeys) {
        if (extended.scancode == key.scancode) {
            return PcKey{0, ctrl && extended.ctrlScan != 0 ? extended.ctrlScan : extended.scan};
        }
    }
    for (const KeypadKey& keypad : keypadKeys) {
        if (keypad.scancode == key.scancode) return keypadKey(keypad, mod);
    }
    return combinedKey(key.sym, mod);
}

std::vector<PcKey> pcKeysOfText(std::string_view utf8) {
    std::vector<PcKey> keys;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t codePoint = nextCodePoint(utf8, i);
        std::uint8_t code = 0;
        if (codePoint >= 32 && codePoint < 127) {
            keys.push_back(asciiKey(static_cast<std::uint8_t>(codePoint)));
        } else if (codePoint >= 128 && unicodeToCp437(codePoint, code)) {
            // A character beyond ASCII has no US scan code; the BIOS's Alt+keypad entry
            // delivers such codes with scan code 0 too.
            keys.push_back({code, 0});
        }
    }
    return keys;
}

bool keyDownSuppressesText(const SDL_Keysym& key) {
    return (key.mod & (KMOD_CTRL | KMOD_LALT)) != 0 || pcKeyOfKeyDown(key).has_value();
}
