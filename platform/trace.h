// The machine's events as JSON lines: {"t":1234.5,"ev":"delay","ms":100}, t in
// milliseconds of movie time.
#pragma once

#include <string>

#include "platform/frontend.h"
#include "platform/output_file.h"

class TraceWriter : public MachineObserver {
public:
    explicit TraceWriter(const std::string& path) : file_(path) {}

    void onEvent(Nanos time, const MachineEvent& event) override;
    void finish() { file_.commit(); }

private:
    OutputFile file_;
    std::string line_;
};

// Milliseconds with their fraction, shortest exact form: 1500000 ns -> "1.5".
void appendMilliseconds(std::string& out, Nanos time);
