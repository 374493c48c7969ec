// Reading asciicast v2 files: a header object, then [time, code, data] lines.
#include "tests/record/cast_file.h"

// Cuts the text into lines and parses each as one JSON value, taking the first as the header and
// the later ones as events; replay() then feeds the data of the "o" events to a terminal in file
// order. The reader's own errors get the line number put before them, so a message gives both line
// and byte.
Cast parseCast(std::string_view text) {
    Cast cast;
    int number = 0;
    while (!text.empty()) {
        ++number;
        // The last line needs its newline too, so a file cut off inside a line is refused.
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            throw JsonError("line " + std::to_string(number) + " has no newline");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        JsonValue value;
        try {
            value = parseJson(line);
        } catch (const JsonError& error) {
            throw JsonError("line " + std::to_string(number) + ": " + error.what());
        }
        if (number == 1) {
            if (value.kind != JsonValue::Kind::object) throw JsonError("the header is not an object");
            cast.header = std::move(value);
            continue;
        }
        // The size is tested first, so that items[0] to items[2] exist when their kinds are read.
        if (value.kind != JsonValue::Kind::array || value.items.size() != 3 ||
            value.items[0].kind != JsonValue::Kind::number ||
            value.items[1].kind != JsonValue::Kind::string ||
            value.items[2].kind != JsonValue::Kind::string) {
            throw JsonError("line " + std::to_string(number) + " is not [time, code, data]");
        }
        cast.events.push_back({value.items[0].number, value.items[1].text, value.items[2].text});
    }
    if (number == 0) throw JsonError("the file is empty");
    return cast;
}

void replay(const Cast& cast, VTermModel& terminal) {
    for (const CastEvent& event : cast.events) {
        if (event.code == "o") terminal.feed(event.data);
    }
}
