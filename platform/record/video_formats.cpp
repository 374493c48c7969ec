// The containers: every one but GIF keeps each dot's exact colour at every beat. MP4 and
// Matroska carry lossless RGB H.264, WebM lossless RGB VP9. GIF cannot: its frame delays
// are whole hundredths of a second and players stretch the shortest ones, so it is
// resampled to 50 frames a second, each frame with its own exact palette.
#include "platform/record/video_formats.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lowerExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
        return static_cast<char>(std::tolower(c));
    });
    return extension;
}

}  // namespace

std::optional<std::vector<std::string>> videoEncoding(const std::string& path, int scale) {
    const std::string extension = lowerExtension(path);
    // Nearest-neighbour enlargement keeps the dots square and their colours untouched.
    const std::string n = std::to_string(scale);
    std::string graph = scale > 1 ? "scale=iw*" + n + ":ih*" + n + ":flags=neighbor" : "";
    std::vector<std::string> codec;
    std::string muxer;
    if (extension == "mp4" || extension == "mkv") {
        // x264's own default preset: its faster ones store a still screen at some thirty
        // times the size, and no faster.
        codec = {"-c:v", "libx264rgb", "-qp", "0"};
        muxer = extension == "mp4" ? "mp4" : "matroska";
    } else if (extension == "webm") {
        codec = {"-c:v",
                 "libvpx-vp9",
                 "-lossless",
                 "1",
                 "-pix_fmt",
                 "gbrp",
                 "-deadline",
                 "realtime",
                 "-cpu-used",
                 "6",
                 "-row-mt",
                 "1"};
        muxer = "webm";
    } else if (extension == "gif") {
        graph += std::string(graph.empty() ? "" : ",") +
                 "fps=50,split[a][b];[a]palettegen=stats_mode=single:reserve_transparent=0[p];"
                 "[b][p]paletteuse=new=1:dither=none";
        muxer = "gif";
    } else {
        return std::nullopt;
    }
    std::vector<std::string> arguments;
    if (!graph.empty()) arguments = {"-vf", graph};
    arguments.insert(arguments.end(), codec.begin(), codec.end());
    arguments.insert(arguments.end(), {"-f", muxer});
    return arguments;
}
