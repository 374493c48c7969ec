// Escaping the controls of message text.
#include "platform/message_text.h"

namespace {

// The length of the valid UTF-8 sequence at the start of `text` (shortest form, no
// surrogates, at most U+10FFFF), and its code point; 0 when there is none.
std::size_t utf8Length(std::string_view text, char32_t& point) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t low = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1Fu, low = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, point = lead & 0x0Fu, low = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07u, low = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        point = point << 6 | (byte(i) & 0x3Fu);
    }
    if (point < low || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

void appendEscaped(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        static const char digits[] = "0123456789abcdef";
        const auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
}

}  // namespace

std::string shownText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F) {
                appendEscaped(shown, text.substr(at, 1));
            } else {
                shown += text[at];
            }
            ++at;
            continue;
        }
        char32_t point = 0;
        const std::size_t length = utf8Length(text.substr(at), point);
        if (length == 0) {
            // Not UTF-8: a byte an 8-bit terminal would take for a C1 control is escaped.
            if (byte <= 0x9F) {
                appendEscaped(shown, text.substr(at, 1));
            } else {
                shown += text[at];
            }
            ++at;
            continue;
        }
        if (point <= 0x9F) {
            appendEscaped(shown, text.substr(at, length));
        } else {
            shown.append(text.substr(at, length));
        }
        at += length;
    }
    return shown;
}

void printLine(std::FILE* stream, std::string_view line) {
    const std::string shown = shownText(line) + '\n';
    std::fwrite(shown.data(), 1, shown.size(), stream);
}
