// asciicast v2 recordings of a run: the terminal output that draws the 80x25 page, one
// output event per beat at which something visible changed, at the beat's movie time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/frontend.h"
#include "platform/output_file.h"
#include "platform/terminal/encoder.h"

class AsciicastRecorder : public MachineObserver {
public:
    struct Header {
        std::string title;
        // Unix time the run started; left out of headless recordings so that a key script
        // gives the same file every time.
        std::optional<std::int64_t> timestamp;
    };

    AsciicastRecorder(const std::string& path, const Header& header);  // throws OutputError

    void onBeat(const VideoAdapter& video, std::uint64_t frame) override;
    void onExit(const VideoAdapter& video, Nanos time, int code) override;
    void finish() { file_.commit(); }

private:
    void record(const VideoAdapter& video, std::uint64_t frame, Nanos time);

    OutputFile file_;
    TerminalEncoder encoder_{ColourDepth::truecolour};
    bool started_ = false;
    std::string line_;
};
