// Fuzzes the key-script reader: any text is either a list of keys, one per item, with
// times exactly as written, or refused with a one-line message naming an item.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyscript.h"
#include "platform/pckeys.h"

namespace {

bool separator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; }

std::vector<std::string_view> items(std::string_view script) {
    std::vector<std::string_view> found;
    for (std::size_t i = 0; i < script.size();) {
        if (separator(script[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < script.size() && !separator(script[end])) ++end;
        found.push_back(script.substr(i, end - i));
        i = end;
    }
    return found;
}

// The exact value of decimal seconds in nanoseconds (tooLong past nine billion
// seconds); nullopt when it is not a plain decimal number with at most nine places.
constexpr Nanos tooLong = INT64_MAX;
std::optional<Nanos> exactNanos(std::string_view text) {
    Nanos whole = 0, fraction = 0;
    std::size_t i = 0, digits = 0, places = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        if (whole <= 9'000'000'000) whole = whole * 10 + (text[i] - '0');
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits, ++places) {
            if (places < 9) fraction = fraction * 10 + (text[i] - '0');
        }
    }
    if (i != text.size() || digits == 0 || places > 9) return std::nullopt;
    if (whole > 9'000'000'000) return tooLong;
    for (; places < 9; ++places) fraction *= 10;
    return whole * nanosPerSecond + fraction;
}

// A time nobody types: longer than thirty years may be refused, anything shorter not.
constexpr Nanos longestRequired = 1'000'000'000 * nanosPerSecond;

// A refusal names the item by its number and as written, on one line; a known key with
// a plain decimal time short enough is never refused.
void checkRefusal(const std::string& message, const std::vector<std::string_view>& written) {
    if (message.find('\n') != std::string::npos || message.rfind("key script item ", 0) != 0)
        __builtin_trap();
    const std::size_t number = std::stoul(message.substr(16));
    if (number < 1 || number > written.size()) __builtin_trap();
    const std::string_view item = written[number - 1];
    if (message.find("'" + std::string(item) + "'") == std::string::npos) __builtin_trap();
    const std::size_t mark = item.find_last_of("@+");
    PcKey key;
    if (mark != std::string_view::npos && mark > 0 && keyByName(item.substr(0, mark), key)) {
        const std::optional<Nanos> nanos = exactNanos(item.substr(mark + 1));
        if (nanos && *nanos <= longestRequired) __builtin_trap();
    }
}

// An accepted script has a key for each item, each timed as its item says.
void checkAccepted(const std::vector<ScriptedKey>& keys, const std::vector<std::string_view>& written) {
    if (keys.size() != written.size()) __builtin_trap();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].when == ScriptedKey::When::asked) {
            if (keys[i].time != 0) __builtin_trap();
            continue;
        }
        const std::string_view item = written[i];
        const std::size_t mark = item.find_last_of("@+");
        if (mark == std::string_view::npos ||
            (item[mark] == '@') != (keys[i].when == ScriptedKey::When::at)) {
            __builtin_trap();
        }
        if (exactNanos(item.substr(mark + 1)) != keys[i].time) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A script comes as one command-line argument, which ends at its first NUL.
    std::string_view script(reinterpret_cast<const char*>(data), size);
    script = script.substr(0, script.find('\0'));
    const std::vector<std::string_view> written = items(script);
    try {
        checkAccepted(parseKeyScript(script), written);
    } catch (const KeyScriptError& error) {
        checkRefusal(error.what(), written);
    }
    return 0;
}
