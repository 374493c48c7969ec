// Trace lines are flat objects of numbers and one short string: read field by field.
#include "platform/trace_reader.h"

#include <fstream>
#include <stdexcept>

namespace {

// The quotes and colon in the search keep a name from matching inside a longer one, and are the 3
// added to skip past it. stod stops at the first character that is not part of the number, so
// "100}" gives 100; it throws when no number follows.
double number(const std::string& line, const std::string& name, double otherwise) {
    const std::size_t at = line.find("\"" + name + "\":");
    return at == std::string::npos ? otherwise : std::stod(line.substr(at + name.size() + 3));
}

// The value runs to the next quote, with no escapes understood; an absent field gives "".
std::string text(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":\"";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return "";
    const std::size_t from = at + key.size();
    return line.substr(from, line.find('"', from) - from);
}

}  // namespace

std::vector<TraceEvent> readTrace(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the trace " + path);
    std::vector<TraceEvent> trace;
    for (std::string line; std::getline(in, line);) {
        // A missing field does not reject the line: an empty one still adds an event, with t 0, no
        // name and -1 in the rest.
        trace.push_back({number(line, "t", 0),
                         text(line, "ev"),
                         static_cast<long>(number(line, "ms", -1)),
                         static_cast<long>(number(line, "frame", -1)),
                         static_cast<long>(number(line, "code", -1))});
    }
    return trace;
}

std::vector<TraceEvent> eventsNamed(const std::vector<TraceEvent>& trace, const std::string& name) {
    std::vector<TraceEvent> found;
    for (const TraceEvent& event : trace) {
        if (event.ev == name) found.push_back(event);
    }
    return found;
}
