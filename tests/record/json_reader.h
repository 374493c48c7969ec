// A strict JSON reader for the tests: one value per text, UTF-8 checked, anything else
// refused with the reason.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct JsonMember;

struct JsonValue {
    enum class Kind { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    bool boolean = false;
    double number = 0;
    std::string text;  // a string, decoded to UTF-8
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;  // in the order written

    // The member named `key` of an object, or nullptr.
    const JsonValue* find(std::string_view key) const;
};

// A named member of an object (a pair could not hold the value while it is incomplete).
struct JsonMember {
    std::string name;
    JsonValue value;
};

JsonValue parseJson(std::string_view text);  // throws JsonError
