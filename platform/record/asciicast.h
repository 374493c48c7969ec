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

    // The recording ends, a valid file, where the next frame would take it past `limit`
    // bytes. Throws OutputError.
    AsciicastRecorder(const std::string& path, const Header& header, std::uint64_t limit = UINT64_MAX);

    void onBeat(const VideoAdapter& video, std::uint64_t frame) override;
    void onEvent(Nanos time, const MachineEvent& event) override;
    void onExit(const VideoAdapter& video, Nanos time, int code) override;
    void finish() { file_.commit(); }
    const std::string& path() const { return file_.path(); }
    std::optional<Nanos> endedAtLimit() const { return endedAtLimit_; }

private:
    void record(const VideoAdapter& video, std::uint64_t frame, Nanos time);

    OutputFile file_;
    std::uint64_t limit_;
    std::optional<Nanos> endedAtLimit_;
    // Players of recordings are xterm's kin: they delete and insert characters.
    TerminalEncoder encoder_{ColourDepth::truecolour, {.editCharacters = true}};
    bool started_ = false;
    Nanos seekShift_ = 0;  // movie time the seeks jumped over, forward less back
    std::string line_;
};
