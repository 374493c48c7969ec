// JSON-lines trace of the machine's events.
#include "platform/trace.h"

#include <cstdio>

// The remainder is padded to six digits, so 1500000 ns is first "1.500000", then loses its zeros.
// For 2000000 ns the loop stops at the point, which goes next, leaving "2"; zeros of the whole
// part are never reached.
void appendMilliseconds(std::string& out, Nanos time) {
    char buffer[40];
    int n = std::snprintf(buffer,
                          sizeof buffer,
                          "%lld.%06lld",
                          static_cast<long long>(time / nanosPerMilli),
                          static_cast<long long>(time % nanosPerMilli));
    while (buffer[n - 1] == '0') --n;
    if (buffer[n - 1] == '.') --n;
    out.append(buffer, n);
}

void TraceWriter::onEvent(Nanos time, const MachineEvent& event) {
    // After one line has been refused, a shorter one might still fit and leave a gap in the trace.
    if (endedAtLimit_) return;
    line_.assign("{\"t\":");
    appendMilliseconds(line_, time);
    line_ += ",\"ev\":\"";
    line_ += event.name;
    line_ += '"';
    const auto field = [this](const char* name, std::int64_t value) {
        // A null name marks a field the event does not use.
        if (name == nullptr) return;
        line_ += ",\"";
        line_ += name;
        line_ += "\":";
        line_ += std::to_string(value);
    };
    field(event.field1, event.value1);
    field(event.field2, event.value2);
    line_ += "}\n";
    if (!file_.writeWithin(line_, limit_)) endedAtLimit_ = time;
}
