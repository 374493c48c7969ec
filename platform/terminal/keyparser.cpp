// The terminal input parser: a state machine driven one byte at a time, keeping an
// unfinished sequence's bytes until more bytes or silence decide it.
#include "platform/terminal/keyparser.h"

#include <charconv>

#include "platform/cp437.h"
#include "platform/pckeys.h"

namespace {

constexpr char esc = '\x1b';
constexpr char bel = '\x07';
constexpr std::string_view pasteEnd = "\x1b[201~";
// Longer control sequences or strings are not the terminal answering: drop them.
constexpr std::size_t longestSequence = 64;
constexpr std::size_t longestString = 4096;

bool isFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }
bool isParameterByte(char c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediateByte(char c) { return c >= 0x20 && c <= 0x2F; }
bool isMarker(char c) { return c == '?' || c == '>' || c == '<' || c == '='; }
bool isStringIntroducer(char c) { return c == 'P' || c == ']' || c == '_' || c == '^' || c == 'X'; }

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
    lastInput_ = now;
    replay(bytes);
}

void KeyParser::expire(Nanos now) {
    const Nanos quiet = now - lastInput_;
    if (quiet < escapeSilence) return;
    while (state_ != State::ground) {
        if (state_ == State::paste && quiet < pasteSilence) return;
        decide();
    }
}

std::optional<Nanos> KeyParser::decisionTime() const {
    if (state_ == State::paste) return lastInput_ + pasteSilence;
    if (pending_.empty()) return std::nullopt;
    return lastInput_ + escapeSilence;
}

void KeyParser::replay(std::string_view bytes) {
    for (const char c : bytes) step(c);
}

void KeyParser::step(char c) {
    switch (state_) {
        case State::ground: ground(c); return;
        case State::literal: literal(c); return;
        case State::escape: escape(c); return;
        case State::escapeEscape: escapeEscape(c); return;
        case State::controlSequence: controlSequence(c); return;
        case State::linuxFunctionKey: linuxFunctionKey(c); return;
        case State::legacyMouse:
            if (--awaited_ == 0) finish();  // a mouse report, never a key
            return;
        case State::singleShift: singleShift(c); return;
        case State::controlString:
        case State::controlStringEscape: controlString(c); return;
        case State::utf8: utf8(c); return;
        case State::discardParameters:
        case State::discardIntermediates: discard(c); return;
        case State::discardString:
        case State::discardStringEscape: discardString(c); return;
        case State::paste: paste(c); return;
    }
}

// Silence decides what waits: a lone Esc is the Esc key, Esc with one more byte is Alt
// with it, a sequence or string that never finished is dropped.
void KeyParser::decide() {
    const State state = state_;
    const std::size_t waiting = pending_.size();
    if (state == State::literal) {
        if (!literalDecides(true)) builtInEscape(std::exchange(pending_, {}));
        return;
    }
    const char introducer = waiting >= 2 ? pending_[1] : 0;
    finish();
    switch (state) {
        case State::escape: emit(controlKey(0x1B)); return;
        case State::escapeEscape:
            emit(controlKey(0x1B));
            step(esc);
            return;
        case State::controlSequence:
        case State::singleShift:
        case State::controlString:
            if (waiting == 2) emitAlt(introducer);  // Alt+[, Alt+O, Alt+P ... on their own
            return;
        default: return;
    }
}

void KeyParser::finish() {
    state_ = State::ground;
    pending_.clear();
    alt_ = false;
}

// The sequence broke off before `c`, which starts anew.
void KeyParser::restart(char c) {
    finish();
    step(c);
}

void KeyParser::emit(NamedKey key, KeyModifiers modifiers) {
    modifiers.alt = modifiers.alt || alt_;
    keys_.push_back(pcKeyOf(key, modifiers));
}

void KeyParser::emitAlt(char c) { emit(altCharacterKey(static_cast<std::uint8_t>(c))); }

void KeyParser::ground(char c) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (c == esc) {
        startEscape();
    } else if (byte < 0x20 || byte == 0x7F) {
        emit(controlKey(byte));
    } else if (byte < 0x80) {
        emit(asciiKey(byte));
    } else {
        const std::size_t length = byte >= 0xC2 && byte <= 0xDF   ? 2
                                   : byte >= 0xE0 && byte <= 0xEF ? 3
                                   : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0) return;  // not a lead byte: dropped
        codePoint_ = byte & (0x7F >> length);
        awaited_ = length - 1;
        pending_.assign(1, c);
        state_ = State::utf8;
    }
}

void KeyParser::utf8(char c) {
    const auto next = static_cast<std::uint8_t>(c);
    if ((next & 0xC0) != 0x80) {
        restart(c);  // broken: what came so far is dropped
        return;
    }
    codePoint_ = codePoint_ << 6 | (next & 0x3F);
    pending_ += c;
    if (--awaited_ > 0) return;
    std::uint8_t code = 0;
    if (unicodeToCp437(codePoint_, code) && codePoint_ >= 0x80) emit(PcKey{code, 0});
    finish();
}

void KeyParser::startEscape() {
    pending_.assign(1, esc);
    state_ = literals_.empty() ? State::escape : State::literal;
}

// terminfo's strings take precedence over the built-in forms: while what came may still
// be one of them, its bytes wait; when none can be, they are read as the built-in forms.
void KeyParser::literal(char c) {
    pending_ += c;
    if (!literalDecides(false)) builtInEscape(std::exchange(pending_, {}));
}

// Whether the waiting bytes begin with one of terminfo's strings, or (unless `silent`) may
// still be one.
bool KeyParser::literalDecides(bool silent) {
    for (const Literal& candidate : literals_) {
        if (pending_.starts_with(candidate.bytes)) {
            emit(candidate.key, {});
            const std::string rest = pending_.substr(candidate.bytes.size());
            finish();
            replay(rest);
            return true;
        }
        if (!silent && candidate.bytes.starts_with(pending_)) return true;
    }
    return false;
}

// `bytes` start with an Esc that is none of terminfo's strings.
void KeyParser::builtInEscape(std::string_view bytes) {
    pending_.assign(1, esc);
    state_ = State::escape;
    replay(bytes.substr(1));
}

void KeyParser::escape(char c) {
    if (c == '[' || c == 'O' || isStringIntroducer(c) || c == esc) {
        pending_ += c;
        state_ = c == '['   ? State::controlSequence
                 : c == 'O' ? State::singleShift
                 : c == esc ? State::escapeEscape
                            : State::controlString;
        marker_ = 0;
        paramsEnd_ = 2;
        intermediates_ = false;
        return;
    }
    if (static_cast<std::uint8_t>(c) >= 0x80) {
        restart(c);  // Alt with a non-ASCII character: the character
        return;
    }
    emitAlt(c);
    finish();
}

// Esc before a key's sequence: rxvt's and others' Alt with that key.
void KeyParser::escapeEscape(char c) {
    if (c == '[' || c == 'O') {
        alt_ = true;
        startEscape();
        step(c);
        return;
    }
    emit(controlKey(0x1B));
    finish();
    step(esc);
    step(c);
}

void KeyParser::controlSequence(char c) {
    if (pending_.size() == 2 && c == '[') {
        pending_ += c;
        state_ = State::linuxFunctionKey;
        return;
    }
    if (pending_.size() == 2 && isMarker(c)) {
        marker_ = c;
        pending_ += c;
        paramsEnd_ = pending_.size();
        return;
    }
    // rxvt ends Shift+key with '$' (ESC [ 2 $); replies with '$' carry a '?' marker.
    dollarEnds_ = marker_ == 0 && paramsEnd_ > 2;
    if ((!intermediates_ && isParameterByte(c)) || (isIntermediateByte(c) && !(c == '$' && dollarEnds_))) {
        continueControlSequence(c);
        return;
    }
    if (!isFinalByte(c) && c != '$') {
        restart(c);  // broken off: this byte starts anew
        return;
    }
    pending_ += c;
    const bool legacyMouse = c == 'M' && pending_.size() == 3;  // ESC [ M b x y
    if (legacyMouse) {
        awaited_ = 3;
        state_ = State::legacyMouse;
        return;
    }
    finishControlSequence();
}

// A parameter or intermediate byte; a sequence longer than any key or reply is dropped.
void KeyParser::continueControlSequence(char c) {
    pending_ += c;
    if (isParameterByte(c) && !intermediates_) {
        paramsEnd_ = pending_.size();
    } else {
        intermediates_ = true;
    }
    if (pending_.size() <= longestSequence) return;
    const bool intermediates = intermediates_;
    finish();
    state_ = intermediates ? State::discardIntermediates : State::discardParameters;
}

void KeyParser::finishControlSequence() {
    const std::string_view sequence = pending_;
    const std::size_t paramsStart = marker_ != 0 ? 3 : 2;
    const bool pasteBegins =
        interpretControlSequence(marker_,
                                 sequence.substr(paramsStart, paramsEnd_ - paramsStart),
                                 sequence.substr(paramsEnd_, sequence.size() - 1 - paramsEnd_),
                                 sequence.back());
    finish();
    if (pasteBegins) {
        pasteMatched_ = 0;
        state_ = State::paste;
    }
}

// The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
void KeyParser::linuxFunctionKey(char c) {
    if (const auto key = keyOf(linuxFunctionKeys, c)) emit(*key, {});
    finish();
}

void KeyParser::discard(char c) {
    if (state_ == State::discardParameters) {
        if (isParameterByte(c)) return;
        state_ = State::discardIntermediates;
    }
    if (isIntermediateByte(c) && !(c == '$' && dollarEnds_)) return;
    finish();
    if (!isFinalByte(c) && c != '$') step(c);
}

bool KeyParser::interpretControlSequence(char marker,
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
        return false;
    }
    KeyModifiers modifiers;
    switch (final) {
        case '~':
        case '^':
        case '$':
        case '@': {
            const int number = arg(0, 0);
            if (final == '~' && number == 200) return true;
            if (final == '~') modifiers = xtermModifiers(arg(1, 1));
            modifiers.ctrl = modifiers.ctrl || final == '^' || final == '@';  // rxvt
            modifiers.shift = modifiers.shift || final == '$' || final == '@';
            if (const auto key = tildeKey(number, modifiers)) emit(*key, modifiers);
            return false;
        }
        case 'Z': emit(PcKey{0, 15}); return false;  // Shift+Tab
        default: break;
    }
    if (const auto arrow = keyOf(rxvtArrows, final)) {
        emit(*arrow, {.shift = true});
        return false;
    }
    // xterm: CSI 1 ; m A. An older form puts the modifier first (CSI 5 A); a cursor
    // position report (CSI row ; col R) is not F3, and none is asked for.
    const int modifier = args.size() >= 2 ? arg(1, 1) : arg(0, 1);
    if (args.size() >= 2 && arg(0, 1) != 1) return false;
    if (const auto key = letterKey(final)) emit(*key, xtermModifiers(modifier));
    return false;
}

void KeyParser::singleShift(char c) {
    if (pending_.size() < longestSequence && isParameterByte(c)) {
        pending_ += c;
        return;
    }
    if (!isFinalByte(c)) {
        restart(c);
        return;
    }
    if (const auto key = letterKey(c)) {
        const std::vector<int> args =
            parameterNumbers(std::string_view(pending_).substr(2));  // old xterm: ESC O 2 P
        emit(*key, xtermModifiers(args.empty() ? 1 : args.back()));
    } else if (const auto arrow = keyOf(rxvtArrows, c)) {
        emit(*arrow, {.ctrl = true});
    } else if (const std::size_t k = keypadFinals.find(c); k != std::string_view::npos) {
        const auto character = static_cast<std::uint8_t>(keypadCharacters[k]);
        emit(character == '\r' ? controlKey(character) : asciiKey(character));
    }
    finish();
}

// DCS, OSC, APC, PM and SOS: a string ended by ST (ESC \), or BEL for OSC.
void KeyParser::controlString(char c) {
    if (state_ == State::controlStringEscape) {
        if (c == '\\') {
            endString(pending_.size() - 1);
            return;
        }
        state_ = State::controlString;  // the Esc was the string's
    }
    if (c == bel) {
        endString(pending_.size());
        return;
    }
    pending_ += c;
    if (c == esc) state_ = State::controlStringEscape;
    const std::size_t end = pending_.size() - (c == esc ? 1 : 0);  // an Esc may start ST
    if (end <= longestString) return;
    finish();
    if (c == esc) pending_.assign(1, esc);
    state_ = c == esc ? State::discardStringEscape : State::discardString;
}

// A string ends at `end`, where its terminator starts; one too long for a reply is dropped.
void KeyParser::endString(std::size_t end) {
    if (end <= longestString) replies_.push_back({pending_[1], 0, pending_.substr(2, end - 2), {}, 0});
    finish();
}

void KeyParser::discardString(char c) {
    const bool afterEscape = state_ == State::discardStringEscape;
    finish();
    if (afterEscape && c == '\\') return;
    if (c == bel) return;
    state_ = c == esc ? State::discardStringEscape : State::discardString;
    if (c == esc) pending_.assign(1, esc);
}

void KeyParser::paste(char c) {
    if (c == pasteEnd[pasteMatched_]) {
        if (++pasteMatched_ == pasteEnd.size()) finish();
        return;
    }
    pasteMatched_ = c == esc ? 1 : 0;
}
