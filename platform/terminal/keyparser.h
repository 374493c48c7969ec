// Bytes from a terminal's keyboard to the PC's keys: the escape sequences of the xterm,
// VT220, rxvt and Linux console families (and terminfo's strings), UTF-8 text, bracketed
// pastes, and the terminal's replies to our queries, which are never taken as keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/terminal/keycodes.h"

// A terminal's answer to a query, never a key, as it came; the queries module reads them.
// A control sequence with a private marker or intermediates ("CSI ? 62 ; 22 c",
// "CSI ? 2026 ; 2 $ y") or a window report ("CSI 4 ; 400 ; 720 t"), or a control string.
struct TerminalReply {
    char introducer = '[';  // '[' a control sequence; 'P' DCS, ']' OSC, '_' APC, '^' PM, 'X' SOS
    char marker = 0;        // a sequence's private marker ('?', '>', ...), or 0
    std::string text;       // a sequence's parameters; a string's payload
    std::string intermediates;
    char final = 0;  // a sequence's final byte
    friend bool operator==(const TerminalReply&, const TerminalReply&) = default;
};

// A sequence's parameters as numbers: "1;5" -> {1, 5}; an empty field is 0; sub-parameters
// after ':' are left out.
std::vector<int> parameterNumbers(std::string_view params);

class KeyParser {
public:
    // An Esc followed by this much silence is the Esc key, not the start of a sequence.
    static constexpr Nanos escapeSilence = 40 * nanosPerMilli;
    // A paste whose end marker never comes stops being swallowed after this much silence.
    static constexpr Nanos pasteSilence = nanosPerSecond;

    // A sequence this terminal sends for a key (from terminfo), taking precedence over the
    // built-in forms.
    void addSequence(std::string_view bytes, NamedKey key);

    // Bytes read at `now` (any clock, as long as it is the same for every call).
    void feed(std::string_view bytes, Nanos now);
    // Silence until `now` decides what waits unfinished (a lone Esc is the Esc key).
    void expire(Nanos now);
    // When silence will decide an unfinished sequence, if one waits.
    std::optional<Nanos> decisionTime() const;

    std::vector<PcKey> takeKeys() { return std::exchange(keys_, {}); }
    std::vector<TerminalReply> takeReplies() { return std::exchange(replies_, {}); }

private:
    // Where the bytes since the last decided key stand; each state's bytes wait in pending_.
    enum class State : std::uint8_t {
        ground,
        literal,  // an Esc that may start one of terminfo's strings
        escape,
        escapeEscape,
        controlSequence,
        linuxFunctionKey,  // ESC [ [ and its letter
        legacyMouse,       // ESC [ M and the three bytes of its report
        singleShift,
        controlString,
        controlStringEscape,  // an Esc in a string: ST or part of the string
        utf8,
        // The rest of an over-long sequence or string, already dropped in part, is dropped
        // as it comes, so that it means the same however the terminal's bytes were split.
        discardParameters,
        discardIntermediates,
        discardString,
        discardStringEscape,
        paste,
    };

    // One byte in the current state. A byte that cannot continue a sequence ends it and
    // is read anew; bytes that waited for terminfo's strings, or for silence, are replayed.
    void step(char c);
    void replay(std::string_view bytes);
    void decide();
    void finish();
    void restart(char c);
    void startEscape();
    void literal(char c);
    bool literalDecides(bool silent);
    void builtInEscape(std::string_view bytes);
    void escape(char c);
    void escapeEscape(char c);
    void ground(char c);
    void controlSequence(char c);
    void continueControlSequence(char c);
    void finishControlSequence();
    void linuxFunctionKey(char c);
    void singleShift(char c);
    void controlString(char c);
    void endString(std::size_t end);
    void discardString(char c);
    void discard(char c);
    void utf8(char c);
    void paste(char c);
    // Whether the sequence begins a bracketed paste.
    bool interpretControlSequence(char marker,
                                  std::string_view params,
                                  std::string_view intermediates,
                                  char final);
    void emit(NamedKey key, KeyModifiers modifiers);
    void emit(PcKey key) { keys_.push_back(key); }
    void emitAlt(char c);

    struct Literal {
        std::string bytes;
        NamedKey key;
    };
    std::vector<Literal> literals_;
    State state_ = State::ground;
    std::string pending_;
    Nanos lastInput_ = 0;
    bool alt_ = false;  // an Esc came before this key's sequence: the key comes with Alt
    char marker_ = 0;   // a control sequence's private marker
    std::size_t paramsEnd_ = 0;
    bool intermediates_ = false;
    bool dollarEnds_ = false;  // the control sequence may end with rxvt's '$'
    std::size_t awaited_ = 0;  // the bytes a UTF-8 character or mouse report still needs
    char32_t codePoint_ = 0;
    std::size_t pasteMatched_ = 0;  // how much of the paste's end marker has come
    std::vector<PcKey> keys_;
    std::vector<TerminalReply> replies_;
};
