// The start-up query round trip and the reading of its answers.
#include "platform/terminal/queries.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include <poll.h>

#include "platform/terminal/input.h"
#include "platform/terminal/output.h"

namespace {

// The parameters are not checked, so a DA1 reply counts whatever attributes it lists. The fence in
// `askTerminal` and the lookup in `deviceAttributes` share this test and so agree on which reply
// is meant.
bool isDeviceAttributes(const TerminalReply& reply) {
    return reply.introducer == '[' && reply.marker == '?' && reply.final == 'c' &&
           reply.intermediates.empty();
}

}  // namespace

TerminalAnswers askTerminal(TerminalOutput& output,
                            TerminalInput& input,
                            KeyParser& parser,
                            std::string_view queries,
                            Nanos timeout,
                            std::vector<PcKey>& typed) {
    output.send(std::string(queries) + "\x1b[c");
    TerminalAnswers answers;
    const Nanos end = steadyNow() + timeout;
    while (!answers.fenced && !output.failed()) {
        const Nanos now = steadyNow();
        if (now >= end) break;
        pollfd readable{input.fd(), POLLIN, 0};
        // `tv_nsec` must stay below one second or ppoll rejects the timespec, so a longer wait is
        // slept in slices and the loop goes round again.
        const timespec wait{0, std::min<Nanos>(end - now, 999'999'999)};
        // A timeout and a signal's interruption both land here; the loop head then decides by the
        // clock whether to go on.
        if (ppoll(&readable, 1, &wait, nullptr) <= 0) continue;
        std::string bytes;
        if (input.read(bytes) == TerminalInput::Read::hungUp) break;  // the first wait sees it again
        parser.feed(bytes, steadyNow());
        for (TerminalReply& reply : parser.takeReplies()) {
            // Once set, the fence stays set, so another reply parsed from the same bytes cannot
            // clear it and is still kept.
            answers.fenced = answers.fenced || isDeviceAttributes(reply);
            answers.replies.push_back(std::move(reply));
        }
        for (const PcKey key : parser.takeKeys()) typed.push_back(key);
    }
    return answers;
}

std::string modeQuery(int mode) { return "\x1b[?" + std::to_string(mode) + "$p"; }

std::string statusStringQuery(std::string_view setting) {
    return "\x1bP$q" + std::string(setting) + "\x1b\\";
}

std::string paletteQuery(int index) { return "\x1b]4;" + std::to_string(index) + ";?\x1b\\"; }

std::vector<int> deviceAttributes(const TerminalAnswers& answers) {
    for (const TerminalReply& reply : answers.replies) {
        if (isDeviceAttributes(reply)) return parameterNumbers(reply.text);
    }
    return {};
}

std::optional<int> modeState(const TerminalAnswers& answers, int mode) {
    for (const TerminalReply& reply : answers.replies) {
        if (reply.introducer != '[' || reply.marker != '?' || reply.intermediates != "$" ||
            reply.final != 'y')
            continue;
        const std::vector<int> fields = parameterNumbers(reply.text);
        // For mode 2026, the fields 2026 and 2 give state 2; an answer about another mode is
        // passed over.
        if (fields.size() == 2 && fields[0] == mode) return fields[1];
    }
    return std::nullopt;
}

std::optional<std::string> statusString(const TerminalAnswers& answers) {
    for (const TerminalReply& reply : answers.replies) {
        // The size test comes first because `substr(1, 2)` throws on an empty text.
        if (reply.introducer != 'P' || reply.text.size() < 3 || reply.text.substr(1, 2) != "$r") continue;
        if (reply.text[0] == '1') return reply.text.substr(3);
        return std::nullopt;  // "0$r": the setting is not known
    }
    return std::nullopt;
}

std::optional<Rgb> parseColourSpec(std::string_view spec) {
    if (!spec.starts_with("rgb:")) return std::nullopt;
    spec.remove_prefix(4);
    std::uint8_t components[3];
    for (int i = 0; i < 3; ++i) {
        // The last component takes all that remains, so a fourth one as in "rgb:1/2/3/4" fails
        // below, where the number stops at the slash.
        const std::size_t end = i < 2 ? spec.find('/') : spec.size();
        // At most four digits also keeps the shift and the product below within 32 bits.
        if (end == std::string_view::npos || end == 0 || end > 4) return std::nullopt;
        unsigned value = 0;
        const auto [last, error] = std::from_chars(spec.data(), spec.data() + end, value, 16);
        if (error != std::errc() || last != spec.data() + end) return std::nullopt;
        // h, hh, hhh or hhhh: a fraction of 16^n - 1, as X11 reads it.
        const unsigned maximum = (1u << (4 * end)) - 1;
        // Adding half of the maximum rounds to nearest: "8" gives (8 * 255 + 7) / 15 = 136, and
        // "8000" gives 128.
        components[i] = static_cast<std::uint8_t>((value * 255 + maximum / 2) / maximum);
        // After the last component there is no slash to skip, and removing more than the view
        // holds is undefined.
        spec.remove_prefix(std::min(end + 1, spec.size()));
    }
    return Rgb{components[0], components[1], components[2]};
}

std::optional<PaletteAnswer> paletteAnswer(const TerminalAnswers& answers, int index) {
    // The closing semicolon keeps entry 1 from matching an answer for entry 12.
    const std::string prefix = "4;" + std::to_string(index) + ";";
    for (const TerminalReply& reply : answers.replies) {
        if (reply.introducer != ']' || !reply.text.starts_with(prefix)) continue;
        const std::string spec = reply.text.substr(prefix.size());
        // A colour in a form that `parseColourSpec` does not read is skipped, and a later answer
        // for the same entry can still serve.
        if (const auto rgb = parseColourSpec(spec)) return PaletteAnswer{spec, *rgb};
    }
    return std::nullopt;
}

bool answersPalette(const TerminalAnswers& answers) {
    return std::any_of(answers.replies.begin(), answers.replies.end(), [](const TerminalReply& reply) {
        return reply.introducer == ']' && reply.text.starts_with("4;");
    });
}
