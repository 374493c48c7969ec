// The asciicast header (size, title, terminal type, the VGA's default colours as the
// theme) and the output events.
#include "platform/record/asciicast.h"

#include <string_view>

#include <cstdio>

#include "platform/record/json_string.h"

namespace {

void appendHexColour(std::string& out, Rgb rgb) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
    out += buffer;
}

// A theme's palette is in ANSI order, where red is colour 1 and blue colour 4: the
// reverse of the PC's bit order.
int vgaColourOfAnsi(int ansi) { return (ansi & 0b1010) | (ansi & 1) << 2 | (ansi & 4) >> 2; }

std::string headerLine(const AsciicastRecorder::Header& header) {
    const VideoAdapter standard;
    std::string line = R"({"version":2,"width":)" + std::to_string(VideoAdapter::columns) + R"(,"height":)" +
                       std::to_string(VideoAdapter::rows);
    if (header.timestamp) line += R"(,"timestamp":)" + std::to_string(*header.timestamp);
    line += R"(,"title":)";
    appendJsonString(line, header.title);
    line += R"(,"env":{"TERM":"xterm-256color"},"theme":{"fg":")";
    appendHexColour(line, standard.colour(7));
    line += R"(","bg":")";
    appendHexColour(line, standard.colour(0));
    line += R"(","palette":")";
    for (int ansi = 0; ansi < 16; ++ansi) {
        if (ansi > 0) line += ':';
        appendHexColour(line, standard.colour(vgaColourOfAnsi(ansi)));
    }
    line += "\"}}\n";
    return line;
}

// Seconds with six decimals, rounded to the microsecond, without going through floating
// point so that equal times always print alike.
void appendSeconds(std::string& out, Nanos time) {
    const long long micros = (time + 500) / 1000;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld.%06lld", micros / 1'000'000, micros % 1'000'000);
    out += buffer;
}

}  // namespace

AsciicastRecorder::AsciicastRecorder(const std::string& path, const Header& header, std::uint64_t limit)
    : file_(path), limit_(limit) {
    if (!file_.writeWithin(headerLine(header), limit_)) endedAtLimit_ = 0;
}

void AsciicastRecorder::onBeat(const VideoAdapter& video, std::uint64_t frame) {
    record(video, frame, beatTime(frame) - seekShift_);
}

// A seek's jump in movie time is left out: the recording plays what was shown, end to end.
void AsciicastRecorder::onEvent(Nanos time, const MachineEvent& event) {
    if (std::string_view(event.name) == "seek") seekShift_ += time - event.value1 * nanosPerMilli;
}

// The page as the program leaves it, which may have changed since the last beat.
void AsciicastRecorder::onExit(const VideoAdapter& video, Nanos time, int /*code*/) {
    record(video, beatAt(time), time - seekShift_);
}

void AsciicastRecorder::record(const VideoAdapter& video, std::uint64_t frame, Nanos time) {
    if (endedAtLimit_) return;
    std::string output;
    if (!started_) {
        // A player starts from whatever its terminal holds: reset the pen, clear, home.
        output = "\x1b[0m\x1b[2J\x1b[H";
        started_ = true;
    }
    output += encoder_.encode(video, frame);
    if (output.empty()) return;
    line_.assign("[");
    appendSeconds(line_, time);
    line_ += R"(,"o",)";
    appendJsonString(line_, output);
    line_ += "]\n";
    if (!file_.writeWithin(line_, limit_)) endedAtLimit_ = time;
}
