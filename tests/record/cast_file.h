// An asciicast v2 file read for the tests: the header and the events, every line
// checked to be JSON of the format, and the output replayed in a terminal model.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/record/json_reader.h"
#include "tests/terminal/vterm_model.h"

struct CastEvent {
    double time;
    std::string code;  // "o"
    std::string data;  // decoded
};

struct Cast {
    JsonValue header;
    std::vector<CastEvent> events;
};

// Throws JsonError naming the line when a line is not of the format.
Cast parseCast(std::string_view text);

// Feeds every output event of `cast` into `terminal`.
void replay(const Cast& cast, VTermModel& terminal);
