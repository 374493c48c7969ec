// The PC's keys: scan codes of the US layout and the key names of key scripts.
#include "platform/pckeys.h"

#include <array>
#include <cctype>

namespace {

// Scan codes of the keys that type ASCII 32..126 (shifted or not).
constexpr std::array<std::uint8_t, 95> scanOfAscii = {
    57, 2,  40, 4,  5,  6,  8,  40, 10, 11, 9,  13, 51, 12, 52, 53,  // space ! " # $ % & ' ( ) * + , - . /
    11, 2,  3,  4,  5,  6,  7,  8,  9,  10, 39, 39, 51, 13, 52, 53,  // 0-9 : ; < = > ?
    3,  30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24,  // @ A-O
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 26, 43, 27, 7,  12,  // P-Z [ \ ] ^ _
    41, 30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24,  // ` a-o
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 26, 43, 27, 41,      // p-z { | } ~
};

struct NamedKey {
    std::string_view name;
    PcKey key;
};

// ASCII 0 marks a key that types no character and is told apart by its scan code alone. F11 and
// F12 do not continue the run from F1 to F10 (59 to 68).
constexpr std::array<NamedKey, 27> namedKeys = {{
    {"Esc", {27, 1}},  {"Enter", {13, 28}}, {"Space", {32, 57}}, {"Tab", {9, 15}},    {"Backspace", {8, 14}},
    {"Up", {0, 72}},   {"Down", {0, 80}},   {"Left", {0, 75}},   {"Right", {0, 77}},  {"Home", {0, 71}},
    {"End", {0, 79}},  {"PgUp", {0, 73}},   {"PgDn", {0, 81}},   {"Insert", {0, 82}}, {"Delete", {0, 83}},
    {"F1", {0, 59}},   {"F2", {0, 60}},     {"F3", {0, 61}},     {"F4", {0, 62}},     {"F5", {0, 63}},
    {"F6", {0, 64}},   {"F7", {0, 65}},     {"F8", {0, 66}},     {"F9", {0, 67}},     {"F10", {0, 68}},
    {"F11", {0, 133}}, {"F12", {0, 134}},
}};

// The casts matter: std::tolower is undefined for a negative char other than EOF.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

PcKey asciiKey(std::uint8_t ascii) {
    // Other codes, control codes among them, get scan code 0; the test also keeps the index below
    // within the table's 95 entries.
    if (ascii < 32 || ascii > 126) return {ascii, 0};
    // Both cases share a key: 'A' (65) reads entry 33 and 'a' (97) entry 65, and both hold 30.
    return {ascii, scanOfAscii[ascii - 32]};
}

// `key` is left as it was when the result is false.
bool altKey(char letterOrDigit, PcKey& key) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(letterOrDigit)));
    if (c >= 'a' && c <= 'z') {
        key = {0, asciiKey(static_cast<std::uint8_t>(c)).scan};
        return true;
    }
    if (c >= '1' && c <= '9') {
        // Alt with a digit has codes of its own, not those in scanOfAscii: '1' gives 120 and '9'
        // gives 128. '0' comes after '9', at 129.
        key = {0, static_cast<std::uint8_t>(120 + (c - '1'))};
        return true;
    }
    if (c == '0') {
        key = {0, 129};
        return true;
    }
    return false;
}

bool keyByName(std::string_view name, PcKey& key) {
    // Case counts here: "a" gives ASCII 97, "A" gives 65. A lone space is not accepted; scripts
    // write "Space".
    if (name.size() == 1 && name[0] >= 33 && name[0] <= 126) {
        key = asciiKey(static_cast<std::uint8_t>(name[0]));
        return true;
    }
    // The length test makes name[4] valid. "Enter" has five characters too, but fails the prefix
    // test and goes on to the table.
    if (name.size() == 5 && sameIgnoringCase(name.substr(0, 4), "Alt+")) return altKey(name[4], key);
    for (const NamedKey& named : namedKeys) {
        if (sameIgnoringCase(name, named.name)) {
            key = named.key;
            return true;
        }
    }
    return false;
}
