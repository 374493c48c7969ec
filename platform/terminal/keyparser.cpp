// The terminal input parser: one sequence at a time from the front of what was read,
// waiting for more bytes while a sequence is unfinished and silence has not decided it.
#include "platform/terminal/keyparser.h"

#include <charconv>

#include "platform/cp437.h"
#include "platform/pckeys.h"

namespace {

constexpr char esc = '\x1b';
constexpr std::string_view pasteEnd = "\x1b[201~";
// Longer control sequences or strings are not the terminal answering: drop them.
constexpr std::size_t longestSequence = 64;
constexpr std::size_t longestString = 4096;

bool isFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }
bool isParameterByte(char c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediateByte(char c) { return c >= 0x20 && c <= 0x2F; }

// The sequences' tables: which final byte names which key.
struct FinalKey {
    char final;
    NamedKey key;
};

// What xterm ends with a letter, after CSI or SS3. Other letters (the keypad centre,
// focus reports and the like) are no key.
constexpr FinalKey letterKeys[] = {
    {'A', NamedKey::up},
    {'B', NamedKey::down},
    {'C', NamedKey::right},
    {'D', NamedKey::left},
    {'H', NamedKey::home},
    {'F', NamedKey::end},
    {'P', NamedKey::f1},
    {'Q', NamedKey::f2},
    {'R', NamedKey::f3},
    {'S', NamedKey::f4},
};

// rxvt's arrows with a modifier: Shift after CSI, Ctrl after SS3.
constexpr FinalKey rxvtArrows[] = {
    {'a', NamedKey::up},
    {'b', NamedKey::down},
    {'c', NamedKey::right},
    {'d', NamedKey::left},
};

// The Linux console's F1..F5 after ESC [ [.
constexpr FinalKey linuxFunctionKeys[] = {
    {'A', NamedKey::f1},
    {'B', NamedKey::f2},
    {'C', NamedKey::f3},
    {'D', NamedKey::f4},
    {'E', NamedKey::f5},
};

// The application keypad after SS3: each final byte and the character its key types
// (M is its Enter).
constexpr std::string_view keypadFinals = "pqrstuvwxyjklmnoM";
constexpr std::string_view keypadCharacters = "0123456789*+,-./\r";

template <std::size_t n>
std::optional<NamedKey> keyOf(const FinalKey (&table)[n], char final) {
    for (const FinalKey& row : table) {
        if (row.final == final) return row.key;
    }
    return std::nullopt;
}

std::optional<NamedKey> letterKey(char final) { return keyOf(letterKeys, final); }

}  // namespace

std::vector<int> parameterNumbers(std::string_view params) {
    std::vector<int> result;
    if (params.empty()) return result;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(params.find(';', start), params.size());
        const std::string_view field = params.substr(start, end - start);
        int value = 0;
        std::from_chars(field.data(), field.data() + field.size(), value);
        result.push_back(value);
        if (end == params.size()) return result;
        start = end + 1;
    }
}

void KeyParser::addSequence(std::string_view bytes, NamedKey key) {
    if (bytes.size() >= 2 && bytes[0] == esc) literals_.push_back({std::string(bytes), key});
}

void KeyParser::feed(std::string_view bytes, Nanos now) {
    expire(now);  // what waited before these bytes came was followed by silence until now
    pending_.append(bytes);
    lastInput_ = now;
    parse(0);
}

void KeyParser::expire(Nanos now) { parse(now - lastInput_); }

std::optional<Nanos> KeyParser::decisionTime() const {
    if (inPaste_) return lastInput_ + pasteSilence;
    if (pending_.empty()) return std::nullopt;
    return lastInput_ + escapeSilence;
}

void KeyParser::parse(Nanos quiet) {
    for (;;) {
        if (inPaste_) {
            skipPaste(quiet >= pasteSilence);
            if (inPaste_) return;
        }
        const bool silent = quiet >= escapeSilence;
        if (pending_.empty()) {
            if (silent) discarding_ = Discarding::nothing;
            return;
        }
        const std::size_t taken =
            discarding_ != Discarding::nothing ? discard(pending_, silent) : step(pending_, silent);
        if (taken == 0) return;
        pending_.erase(0, taken);
    }
}

void KeyParser::skipPaste(bool silent) {
    const std::size_t end = pending_.find(pasteEnd);
    if (end != std::string::npos) {
        pending_.erase(0, end + pasteEnd.size());
        inPaste_ = false;
    } else if (silent) {
        pending_.clear();
        inPaste_ = false;
    } else if (pending_.size() > pasteEnd.size()) {
        pending_.erase(0, pending_.size() - (pasteEnd.size() - 1));  // the end marker may be split
    }
}

std::size_t KeyParser::discardString(std::string_view s, bool silent) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\x07' || (s[i] == esc && i + 1 < s.size() && s[i + 1] == '\\')) {
            discarding_ = Discarding::nothing;
            return i + (s[i] == esc ? 2 : 1);
        }
    }
    if (s.back() == esc && !silent) return s.size() - 1;  // the end marker may be split
    return s.size();
}

std::size_t KeyParser::discard(std::string_view s, bool silent) {
    if (discarding_ == Discarding::string) return discardString(s, silent);
    std::size_t i = 0;
    if (discarding_ == Discarding::parameters) {
        while (i < s.size() && isParameterByte(s[i])) ++i;
        if (i < s.size()) discarding_ = Discarding::intermediates;
    }
    while (i < s.size() && isIntermediateByte(s[i]) && !(s[i] == '$' && dollarEnds_)) ++i;
    if (i == s.size()) return i;
    discarding_ = Discarding::nothing;
    return isFinalByte(s[i]) || s[i] == '$' ? i + 1 : i;
}

void KeyParser::emit(NamedKey key, KeyModifiers modifiers) {
    modifiers.alt = modifiers.alt || alt_;
    keys_.push_back(pcKeyOf(key, modifiers));
}

void KeyParser::emitAlt(char c) { emit(altCharacterKey(static_cast<std::uint8_t>(c))); }

std::size_t KeyParser::step(std::string_view s, bool silent) {
    const auto byte = static_cast<std::uint8_t>(s[0]);
    if (s[0] == esc) return escape(s, silent);
    if (byte < 0x20 || byte == 0x7F) {
        emit(controlKey(byte));
        return 1;
    }
    if (byte < 0x80) {
        emit(asciiKey(byte));
        return 1;
    }
    return utf8(s, silent);
}

std::size_t KeyParser::utf8(std::string_view s, bool silent) {
    const auto lead = static_cast<std::uint8_t>(s[0]);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0) return 1;  // not a lead byte: dropped
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= s.size()) return silent ? s.size() : 0;
        const auto next = static_cast<std::uint8_t>(s[i]);
        if ((next & 0xC0) != 0x80) return i;  // broken: drop what came so far
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    std::uint8_t code = 0;
    if (unicodeToCp437(codePoint, code) && codePoint >= 0x80) emit(PcKey{code, 0});
    return length;
}

std::size_t KeyParser::escape(std::string_view s, bool silent) {
    for (const Literal& literal : literals_) {
        if (s.starts_with(literal.bytes)) {
            emit(literal.key, {});
            return literal.bytes.size();
        }
        if (!silent && literal.bytes.starts_with(s)) return 0;
    }
    if (s.size() == 1) {
        if (!silent) return 0;
        emit(controlKey(0x1B));
        return 1;
    }
    switch (s[1]) {
        case '[': return controlSequence(s, silent);
        case 'O': return singleShift(s, silent);
        case 'P':
        case ']':
        case '_':
        case '^':
        case 'X': return controlString(s, silent);
        case esc: {
            // Esc before a key's sequence: rxvt's and others' Alt with that key.
            if (s.size() == 2 && !silent) return 0;
            if (s.size() > 2 && (s[2] == '[' || s[2] == 'O')) {
                alt_ = true;
                const std::size_t taken = escape(s.substr(1), silent);
                alt_ = false;
                return taken == 0 ? 0 : taken + 1;
            }
            emit(controlKey(0x1B));
            return 1;
        }
        default: break;
    }
    if (static_cast<std::uint8_t>(s[1]) >= 0x80) return 1;  // Alt with a non-ASCII character: the character
    emitAlt(s[1]);
    return 2;
}

// A control sequence's fields from the front of `s` (ESC [ already there): where its
// parameters, intermediates and final byte are, as far as `s` goes.
struct KeyParser::SequenceShape {
    char marker = 0;  // a private marker: ? > < =
    std::string_view params, intermediates;
    std::size_t end = 0;  // the final byte's index; s.size() when it has not come
};

KeyParser::SequenceShape KeyParser::shapeOf(std::string_view s) {
    SequenceShape shape;
    std::size_t i = 2;
    if (i < s.size() && (s[i] == '?' || s[i] == '>' || s[i] == '<' || s[i] == '=')) shape.marker = s[i++];
    const std::size_t paramsStart = i;
    while (i < s.size() && isParameterByte(s[i])) ++i;
    shape.params = s.substr(paramsStart, i - paramsStart);
    const std::size_t intermediatesStart = i;
    // rxvt ends Shift+key with '$' (ESC [ 2 $); replies with '$' carry a '?' marker.
    const bool dollarEnds = shape.marker == 0 && !shape.params.empty();
    while (i < s.size() && isIntermediateByte(s[i]) && !(s[i] == '$' && dollarEnds)) ++i;
    shape.intermediates = s.substr(intermediatesStart, i - intermediatesStart);
    shape.end = i;
    return shape;
}

// The bytes after a final byte that belong to the sequence: the three of a legacy mouse
// report (ESC [ M b x y), which are never keys.
std::size_t KeyParser::trailingBytes(const SequenceShape& shape, char final) {
    const bool legacyMouse =
        final == 'M' && shape.marker == 0 && shape.params.empty() && shape.intermediates.empty();
    return legacyMouse ? 3 : 0;
}

// The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
std::size_t KeyParser::linuxFunctionKey(std::string_view s, bool silent) {
    if (s.size() < 4) return silent ? s.size() : 0;
    if (const auto key = keyOf(linuxFunctionKeys, s[3])) emit(*key, {});
    return 4;
}

// A sequence longer than any key or reply: what came is dropped, and the rest as it comes.
std::size_t KeyParser::overlongSequence(std::string_view s, const SequenceShape& shape, bool silent) {
    const std::size_t i = shape.end;
    if (i < s.size()) return isFinalByte(s[i]) || s[i] == '$' ? i + 1 : i;
    if (!silent) {
        discarding_ = shape.intermediates.empty() ? Discarding::parameters : Discarding::intermediates;
        dollarEnds_ = shape.marker == 0 && !shape.params.empty();
    }
    return i;
}

std::size_t KeyParser::controlSequence(std::string_view s, bool silent) {
    const auto unfinished = [&]() -> std::size_t {
        if (!silent) return 0;
        if (s.size() == 2) {
            emitAlt('[');
            return 2;
        }
        return s.size();  // never finished: dropped
    };
    if (s.size() > 2 && s[2] == '[') return linuxFunctionKey(s, silent);
    const SequenceShape shape = shapeOf(s);
    const std::size_t i = shape.end;
    if (i > longestSequence) return overlongSequence(s, shape, silent);
    if (i >= s.size()) return unfinished();
    if (!isFinalByte(s[i]) && s[i] != '$') return i;  // broken off: the next byte starts anew
    const std::size_t length = i + 1 + trailingBytes(shape, s[i]);
    if (length > s.size()) return unfinished();
    interpretControlSequence(shape.marker, shape.params, shape.intermediates, s[i]);
    return length;
}

void KeyParser::interpretControlSequence(char marker,
                                         std::string_view params,
                                         std::string_view intermediates,
                                         char final) {
    const std::vector<int> args = parameterNumbers(params);
    const auto arg = [&args](std::size_t i, int fallback) {
        return i < args.size() && args[i] != 0 ? args[i] : fallback;
    };
    // No key has a marker or intermediates, or ends with 't' (a window report).
    if (marker != 0 || !intermediates.empty() || final == 't') {
        replies_.push_back({'[', marker, std::string(params), std::string(intermediates), final});
        return;
    }
    KeyModifiers modifiers;
    switch (final) {
        case '~':
        case '^':
        case '$':
        case '@': {
            const int number = arg(0, 0);
            if (final == '~' && number == 200) {
                inPaste_ = true;
                return;
            }
            if (final == '~') modifiers = xtermModifiers(arg(1, 1));
            modifiers.ctrl = modifiers.ctrl || final == '^' || final == '@';  // rxvt
            modifiers.shift = modifiers.shift || final == '$' || final == '@';
            if (const auto key = tildeKey(number, modifiers)) emit(*key, modifiers);
            return;
        }
        case 'Z': emit(PcKey{0, 15}); return;  // Shift+Tab
        default: break;
    }
    if (const auto arrow = keyOf(rxvtArrows, final)) {
        emit(*arrow, {.shift = true});
        return;
    }
    // xterm: CSI 1 ; m A. An older form puts the modifier first (CSI 5 A); a cursor
    // position report (CSI row ; col R) is not F3, and none is asked for.
    const int modifier = args.size() >= 2 ? arg(1, 1) : arg(0, 1);
    if (args.size() >= 2 && arg(0, 1) != 1) return;
    if (const auto key = letterKey(final)) emit(*key, xtermModifiers(modifier));
}

std::size_t KeyParser::singleShift(std::string_view s, bool silent) {
    std::size_t i = 2;
    while (i < s.size() && i < longestSequence && isParameterByte(s[i])) ++i;
    if (i >= s.size()) {
        if (!silent) return 0;
        if (s.size() == 2) {
            emitAlt('O');
            return 2;
        }
        return s.size();
    }
    const char final = s[i];
    if (!isFinalByte(final)) return i;
    if (const auto key = letterKey(final)) {
        const std::vector<int> args = parameterNumbers(s.substr(2, i - 2));  // old xterm: ESC O 2 P
        emit(*key, xtermModifiers(args.empty() ? 1 : args.back()));
        return i + 1;
    }
    if (const auto arrow = keyOf(rxvtArrows, final)) {
        emit(*arrow, {.ctrl = true});
    } else if (const std::size_t k = keypadFinals.find(final); k != std::string_view::npos) {
        const auto c = static_cast<std::uint8_t>(keypadCharacters[k]);
        emit(c == '\r' ? controlKey(c) : asciiKey(c));
    }
    return i + 1;
}

std::size_t KeyParser::controlString(std::string_view s, bool silent) {
    // DCS, OSC, APC, PM and SOS: a string ended by ST (ESC \), or BEL for OSC.
    if (s.size() == 2) {
        if (!silent) return 0;
        emitAlt(s[1]);  // Alt+P, Alt+] ... on their own
        return 2;
    }
    std::size_t end = 2;
    while (end < s.size() && s[end] != '\x07' &&
           !(s[end] == esc && end + 1 < s.size() && s[end + 1] == '\\')) {
        ++end;
    }
    if (end >= s.size()) {
        if (silent) return s.size();
        if (s.back() == esc) --end;  // it may start the end marker: it stays
        if (end <= longestString) return 0;
        discarding_ = Discarding::string;
        return end;
    }
    if (end > longestString) return end + (s[end] == esc ? 2 : 1);  // too long for a reply
    replies_.push_back({s[1], 0, std::string(s.substr(2, end - 2)), {}, 0});
    return end + (s[end] == esc ? 2 : 1);
}
