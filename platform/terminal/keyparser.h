// Bytes from a terminal's keyboard to the PC's keys: the escape sequences of the xterm,
// VT220, rxvt and Linux console families (and terminfo's strings), UTF-8 text, bracketed
// pastes, and the terminal's replies to our queries, which are never taken as keys.
#pragma once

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
    // Each returns the bytes it took from the front of `s`, 0 when `s` is an unfinished
    // sequence that more bytes may complete; `silent`: none will, decide now.
    std::size_t step(std::string_view s, bool silent);
    std::size_t escape(std::string_view s, bool silent);
    std::size_t controlSequence(std::string_view s, bool silent);
    struct SequenceShape;
    static SequenceShape shapeOf(std::string_view s);
    static std::size_t trailingBytes(const SequenceShape& shape, char final);
    std::size_t linuxFunctionKey(std::string_view s, bool silent);
    std::size_t overlongSequence(std::string_view s, const SequenceShape& shape, bool silent);
    std::size_t singleShift(std::string_view s, bool silent);
    std::size_t controlString(std::string_view s, bool silent);
    std::size_t utf8(std::string_view s, bool silent);
    void interpretControlSequence(char marker,
                                  std::string_view params,
                                  std::string_view intermediates,
                                  char final);
    void skipPaste(bool silent);
    std::size_t discard(std::string_view s, bool silent);
    std::size_t discardString(std::string_view s, bool silent);
    void parse(Nanos quiet);
    void emit(NamedKey key, KeyModifiers modifiers);
    void emit(PcKey key) { keys_.push_back(key); }
    void emitAlt(char c);

    struct Literal {
        std::string bytes;
        NamedKey key;
    };
    std::vector<Literal> literals_;
    std::string pending_;
    Nanos lastInput_ = 0;
    bool inPaste_ = false;
    bool alt_ = false;  // an Esc came before this key's sequence: the key comes with Alt
    // The rest of an over-long sequence or string, already dropped in part, is dropped as
    // it comes, so that it means the same however the terminal's bytes were split.
    enum class Discarding { nothing, parameters, intermediates, string } discarding_ = Discarding::nothing;
    bool dollarEnds_ = false;  // the dropped sequence may end with rxvt's '$'
    std::vector<PcKey> keys_;
    std::vector<TerminalReply> replies_;
};
