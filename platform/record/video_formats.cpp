// The containers. By default .mp4 and .webm are what browsers, phones and hardware
// decoders play: H.264 High and VP9 profile 0 in 4:2:0 YUV (BT.709, limited range), whose
// halved chroma stays within each dot once the dots are 2x2 pixels or larger. Lossless,
// and always in .mkv: RGB H.264 and RGB VP9, every dot's colour exact. GIF takes each
// frame's own exact palette (a text screen shows at most 16 colours at once).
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

// What the pictures are (YuvPicture makes them so), said in the file for the players.
const std::vector<std::string> bt709 = {
    "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range", "tv"};

std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

bool hundredthsVideo(const std::string& path) { return lowerExtension(path) == "gif"; }

std::optional<VideoEncoding> videoEncoding(const std::string& path, int scale, bool lossless) {
    const std::string extension = lowerExtension(path);
    if (extension == "mkv") lossless = true;
    if (extension == "mp4" && !lossless) {
        // x264's fastest preset with the High profile's entropy coder and 8x8 transform: a
        // screen of text and flat colours keeps its dots at this quality. A constant
        // quantiser rather than a constant quality spares x264 its estimate of every
        // frame's complexity, a fifth of its work; at this quantiser the deblocking filter
        // never changes a pixel, so it is not run. Six threads: as fast as three on two
        // cores and a quarter faster on more; for frames this small more threads than that
        // (x264's own choice on a large machine) cost more in handing work over than they
        // save.
        return VideoEncoding{PixelLayout::yuv420p,
                             joined({"-c:v",
                                     "libx264",
                                     "-profile:v",
                                     "high",
                                     "-preset",
                                     "ultrafast",
                                     "-threads",
                                     "6",
                                     "-x264-params",
                                     "cabac=1:8x8dct=1:no-deblock=1",
                                     "-qp",
                                     "8"},
                                    joined(bt709, {"-movflags", "+faststart", "-f", "mp4"}))};
    }
    if (extension == "webm" && !lossless) {
        return VideoEncoding{PixelLayout::yuv420p,
                             joined({"-c:v",
                                     "libvpx-vp9",
                                     "-profile:v",
                                     "0",
                                     "-crf",
                                     "16",
                                     "-b:v",
                                     "0",
                                     "-deadline",
                                     "realtime",
                                     "-cpu-used",
                                     "6",
                                     "-row-mt",
                                     "1"},
                                    joined(bt709, {"-f", "webm"}))};
    }
    // Nearest-neighbour enlargement keeps the dots square and their colours untouched.
    const std::string n = std::to_string(scale);
    std::string graph = scale > 1 ? "scale=iw*" + n + ":ih*" + n + ":flags=neighbor" : "";
    std::vector<std::string> codec;
    if (extension == "mp4" || extension == "mkv") {
        // x264's own default preset: its faster ones store a still screen at some thirty
        // times the size, and no faster.
        codec = {"-c:v", "libx264rgb", "-qp", "0", "-f", extension == "mp4" ? "mp4" : "matroska"};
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
                 "1",
                 "-f",
                 "webm"};
    } else if (extension == "gif") {
        graph += std::string(graph.empty() ? "" : ",") +
                 "split[a][b];[a]palettegen=stats_mode=single:reserve_transparent=0[p];"
                 "[b][p]paletteuse=new=1:dither=none";
        codec = {"-final_delay", std::to_string(gifFinalHundredths), "-f", "gif"};
    } else {
        return std::nullopt;
    }
    return VideoEncoding{PixelLayout::rgb24, graph.empty() ? codec : joined({"-vf", graph}, codec)};
}
