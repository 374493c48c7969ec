// Headless key scripts: items separated by blanks or commas, each a key and an optional
// "@SECONDS" (typed at that movie time) or "+SECONDS" (that long after the previous key).
#include "platform/keyscript.h"

#include <string>

#include "platform/pckeys.h"

bool parseSeconds(std::string_view text, Nanos& out) {
    if (text.empty()) return false;
    Nanos whole = 0, fraction = 0, scale = nanosPerSecond;
    std::size_t i = 0;
    // Beyond thirty years of seconds, sums of times could leave the range of Nanos.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        whole = whole * 10 + (text[i] - '0');
        if (whole > 1'000'000'000) return false;
    }
    const bool hadWhole = i > 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        const std::size_t start = i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (scale == 1) return false;
            scale /= 10;
            fraction += (text[i] - '0') * scale;
        }
        if (i == start && !hadWhole) return false;
    } else if (!hadWhole) {
        return false;
    }
    if (i != text.size()) return false;
    out = whole * nanosPerSecond + fraction;
    return true;
}

namespace {

ScriptedKey parseItem(std::string_view item, int number) {
    ScriptedKey scripted;
    if (keyByName(item, scripted.key)) return scripted;
    const std::size_t mark = item.find_last_of("@+");
    // Neither a key nor a time around the mark ("Alt+?", "Ctrl+C"): the whole item is unknown.
    if (mark != std::string_view::npos && mark > 0 &&
        (keyByName(item.substr(0, mark), scripted.key) ||
         parseSeconds(item.substr(mark + 1), scripted.time))) {
        const std::string_view name = item.substr(0, mark);
        if (!keyByName(name, scripted.key)) {
            throw KeyScriptError("key script item " + std::to_string(number) + " '" + std::string(item) +
                                 "': unknown key '" + std::string(name) + "'");
        }
        if (!parseSeconds(item.substr(mark + 1), scripted.time)) {
            throw KeyScriptError("key script item " + std::to_string(number) + " '" + std::string(item) +
                                 "': '" + std::string(item.substr(mark + 1)) +
                                 "' is not a number of seconds");
        }
        scripted.when = item[mark] == '@' ? ScriptedKey::When::at : ScriptedKey::When::after;
        return scripted;
    }
    throw KeyScriptError("key script item " + std::to_string(number) + " '" + std::string(item) +
                         "': unknown key");
}

}  // namespace

std::vector<ScriptedKey> parseKeyScript(std::string_view script) {
    std::vector<ScriptedKey> keys;
    std::size_t i = 0;
    int number = 0;
    const auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < script.size()) {
        if (separator(script[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < script.size() && !separator(script[end])) ++end;
        keys.push_back(parseItem(script.substr(i, end - i), ++number));
        i = end;
    }
    return keys;
}
