// Fuzzes the terminal key parser: any bytes, with any terminfo strings, read in any
// pieces at any times. Pieces read at one moment give the keys the whole read gives,
// and enough silence decides everything that waits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/keyparser.h"

namespace {

constexpr Nanos longSilence = KeyParser::pasteSilence + KeyParser::escapeSilence;

struct Input {
    struct Sequence {
        std::string bytes;
        NamedKey key;
    };
    std::vector<Sequence> terminfo;
    std::string_view stream;
};

// Byte 0: how many terminfo strings follow (0..3), each as a length byte, that many
// bytes after an Esc, and a key byte; the rest is what the terminal sends.
Input split(const std::uint8_t* data, std::size_t size) {
    Input input;
    std::size_t at = 1;
    const int count = size > 0 ? data[0] & 3 : 0;
    for (int i = 0; i < count && at < size; ++i) {
        const std::size_t length = 1 + data[at++] % 7;
        if (at + length + 1 > size) break;
        input.terminfo.push_back({"\x1b" + std::string(reinterpret_cast<const char*>(data + at), length),
                                  static_cast<NamedKey>(data[at + length] % 22)});
        at += length + 1;
    }
    if (at < size) input.stream = {reinterpret_cast<const char*>(data + at), size - at};
    return input;
}

// Piece lengths and gaps drawn from the input itself, so a run repeats exactly.
class Draws {
public:
    explicit Draws(std::string_view bytes) {
        for (const char c : bytes) state_ = (state_ ^ static_cast<std::uint8_t>(c)) * 0x100000001B3ull;
    }
    std::uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }

private:
    std::uint64_t state_ = 0xCBF29CE484222325ull;
};

KeyParser parserFor(const Input& input) {
    KeyParser parser;
    for (const Input::Sequence& sequence : input.terminfo) parser.addSequence(sequence.bytes, sequence.key);
    return parser;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input input = split(data, size);
    Draws draws(input.stream);

    KeyParser whole = parserFor(input);
    whole.feed(input.stream, 0);
    whole.expire(longSilence);
    if (whole.decisionTime()) __builtin_trap();

    KeyParser pieces = parserFor(input);
    for (std::size_t at = 0; at < input.stream.size();) {
        const std::size_t length = 1 + draws.next() % 8;
        pieces.feed(input.stream.substr(at, length), 0);
        at += length;
    }
    pieces.expire(longSilence);
    if (pieces.takeKeys() != whole.takeKeys() || pieces.takeReplies() != whole.takeReplies())
        __builtin_trap();

    // Pieces apart in time: short gaps, gaps that decide a lone Esc, gaps that end a paste.
    KeyParser timed = parserFor(input);
    Nanos now = 0;
    std::size_t keys = 0;
    for (std::size_t at = 0; at < input.stream.size();) {
        const std::size_t length = 1 + draws.next() % 8;
        const std::uint64_t gap = draws.next() % 16;
        now += gap < 10   ? static_cast<Nanos>(gap) * nanosPerMilli
               : gap < 15 ? KeyParser::escapeSilence
                          : KeyParser::pasteSilence;
        if (const auto decision = timed.decisionTime(); decision && *decision < now && gap % 2)
            timed.expire(*decision);
        timed.feed(input.stream.substr(at, length), now);
        keys += timed.takeKeys().size();
        at += length;
    }
    timed.expire(now + longSilence);
    keys += timed.takeKeys().size();
    if (timed.decisionTime() || keys > input.stream.size()) __builtin_trap();
    return 0;
}
