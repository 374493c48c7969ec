// The machine's events as JSON lines: {"t":1234.5,"ev":"delay","ms":100}, t in
// milliseconds of movie time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/frontend.h"
#include "platform/output_file.h"

class TraceWriter : public MachineObserver {
public:
    // The trace ends, every line whole, where the next line would take it past `limit` bytes.
    explicit TraceWriter(const std::string& path, std::uint64_t limit = UINT64_MAX)
        : file_(path), limit_(limit) {}

    void onEvent(Nanos time, const MachineEvent& event) override;
    void finish() { file_.commit(); }
    const std::string& path() const { return file_.path(); }
    std::optional<Nanos> endedAtLimit() const { return endedAtLimit_; }

private:
    OutputFile file_;
    std::uint64_t limit_;
    std::optional<Nanos> endedAtLimit_;
    std::string line_;
};

// Milliseconds with their fraction, shortest exact form: 1500000 ns -> "1.5".
void appendMilliseconds(std::string& out, Nanos time);
