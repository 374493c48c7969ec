// How each video container is encoded: the pictures ffmpeg is given and its arguments,
// chosen by the file's extension.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/record/timed_frames.h"

struct VideoEncoding {
    // yuv420p pictures come already enlarged (see YuvPicture); rgb24 ones at 720x400,
    // enlarged by ffmpeg.
    PixelLayout layout;
    // ffmpeg's arguments after its input, up to and including the muxer (-f NAME); the
    // output path follows.
    std::vector<std::string> arguments;
};

// None for an extension other than .mp4, .webm, .mkv or .gif. Every dot becomes `scale`
// x `scale` pixels; `lossless` keeps every dot's exact RGB colour in .mp4 and .webm too
// (.mkv always does).
std::optional<VideoEncoding> videoEncoding(const std::string& path, int scale, bool lossless);

// Whether `path` is a GIF, whose frame times are whole hundredths of a second and whose
// last frame lasts `gifFinalHundredths`.
inline constexpr int gifFinalHundredths = 2;
bool hundredthsVideo(const std::string& path);
