// Headless key scripts: "n 2 n Space@400 Esc@600" -> the keys a viewer types and when.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"

struct ScriptedKey {
    PcKey key;
    enum class When { asked, at, after } when = When::asked;  // no time, @SECONDS, +SECONDS
    Nanos time = 0;
};

struct KeyScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Seconds with an optional fraction ("12", "3.05", ".5"), exactly in nanoseconds.
bool parseSeconds(std::string_view text, Nanos& out);

// Parses a script; throws KeyScriptError naming the offending item.
std::vector<ScriptedKey> parseKeyScript(std::string_view script);
