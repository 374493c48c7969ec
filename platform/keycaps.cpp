// The BIOS codes of the keyboard's own keys, chords and characters, US layout.
#include "platform/keycaps.h"

#include <array>

#include "platform/cp437.h"
#include "platform/pckeys.h"

namespace {

struct EditingKey {
    NamedKey cap;
    std::uint8_t scan;      // alone or with Shift
    std::uint8_t ctrlScan;  // with Ctrl; 0 when the BIOS gives that key no Ctrl code
};

constexpr std::array<EditingKey, 10> editingKeys = {{
    {NamedKey::up, 72, 0},
    {NamedKey::down, 80, 0},
    {NamedKey::left, 75, 115},
    {NamedKey::right, 77, 116},
    {NamedKey::home, 71, 119},
    {NamedKey::end, 79, 117},
    {NamedKey::pageUp, 73, 132},
    {NamedKey::pageDown, 81, 118},
    {NamedKey::insert, 82, 0},
    {NamedKey::del, 83, 0},
}};

// Without Num Lock the digits and the point are the cursor keys of the same scan codes,
// the centre key types nothing, and the operators stay what they are.
enum class WithoutNumLock { cursorKey, nothing, same };

struct KeypadKey {
    NamedKey cap;
    std::uint8_t scan;
    char character;
    WithoutNumLock withoutNumLock;
};

constexpr std::array<KeypadKey, 15> keypadKeys = {{
    {NamedKey::keypad7, 71, '7', WithoutNumLock::cursorKey},
    {NamedKey::keypad8, 72, '8', WithoutNumLock::cursorKey},
    {NamedKey::keypad9, 73, '9', WithoutNumLock::cursorKey},
    {NamedKey::keypad4, 75, '4', WithoutNumLock::cursorKey},
    {NamedKey::keypad5, 76, '5', WithoutNumLock::nothing},
    {NamedKey::keypad6, 77, '6', WithoutNumLock::cursorKey},
    {NamedKey::keypad1, 79, '1', WithoutNumLock::cursorKey},
    {NamedKey::keypad2, 80, '2', WithoutNumLock::cursorKey},
    {NamedKey::keypad3, 81, '3', WithoutNumLock::cursorKey},
    {NamedKey::keypad0, 82, '0', WithoutNumLock::cursorKey},
    {NamedKey::keypadPoint, 83, '.', WithoutNumLock::cursorKey},
    {NamedKey::keypadMinus, 74, '-', WithoutNumLock::same},
    {NamedKey::keypadPlus, 78, '+', WithoutNumLock::same},
    {NamedKey::keypadTimes, 55, '*', WithoutNumLock::same},
    {NamedKey::keypadDivide, 53, '/', WithoutNumLock::same},
}};

// F1..F10 are 59..68, with Shift 84..93, Ctrl 94..103, Alt 104..113; F11 and F12 are
// 133, 134, then two codes further on for each of Shift, Ctrl and Alt.
PcKey functionKey(int index, KeyModifiers mods) {
    const int modifier = mods.alt ? 3 : mods.ctrl ? 2 : mods.shift ? 1 : 0;
    if (index < 10)
        return PcKey{0, static_cast<std::uint8_t>(59 + index + std::array{0, 25, 35, 45}[modifier])};
    return PcKey{0, static_cast<std::uint8_t>(133 + (index - 10) + 2 * modifier)};
}

std::optional<PcKey> keypadKey(const KeypadKey& key, KeyModifiers mods) {
    const PcKey typed{static_cast<std::uint8_t>(key.character), key.scan};
    if (mods.numLock) return typed;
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

}  // namespace

std::optional<PcKey> pcKeyOfPress(NamedKey cap, KeyModifiers mods) {
    switch (cap) {
        case NamedKey::esc: return PcKey{27, 1};
        case NamedKey::enter:
        case NamedKey::keypadEnter: return PcKey{static_cast<std::uint8_t>(mods.ctrl ? 10 : 13), 28};
        case NamedKey::backspace: return PcKey{static_cast<std::uint8_t>(mods.ctrl ? 127 : 8), 14};
        case NamedKey::tab: return PcKey{static_cast<std::uint8_t>(mods.shift ? 0 : 9), 15};
        default: break;
    }
    if (cap >= NamedKey::f1 && cap <= NamedKey::f12) {
        return functionKey(static_cast<int>(cap) - static_cast<int>(NamedKey::f1), mods);
    }
    for (const EditingKey& editing : editingKeys) {
        if (editing.cap == cap)
            return PcKey{0, mods.ctrl && editing.ctrlScan != 0 ? editing.ctrlScan : editing.scan};
    }
    for (const KeypadKey& keypad : keypadKeys) {
        if (keypad.cap == cap) return keypadKey(keypad, mods);
    }
    return std::nullopt;
}

std::optional<PcKey> pcKeyOfChord(char letterOrDigit, KeyModifiers mods) {
    const bool letter = letterOrDigit >= 'a' && letterOrDigit <= 'z';
    const bool digit = letterOrDigit >= '0' && letterOrDigit <= '9';
    if (mods.alt && (letter || digit)) {
        PcKey key{};
        altKey(letterOrDigit, key);
        return key;
    }
    if (mods.ctrl && letter) {
        return PcKey{static_cast<std::uint8_t>(letterOrDigit - 'a' + 1),
                     asciiKey(static_cast<std::uint8_t>(letterOrDigit)).scan};
    }
    return std::nullopt;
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
