// How each video container is encoded: the ffmpeg arguments chosen by the file's extension.
#pragma once

#include <optional>
#include <string>
#include <vector>

// ffmpeg's arguments after its input, up to and including the muxer (-f NAME); the
// output path follows. Empty for an extension other than .mp4, .webm, .mkv or .gif.
// `scale` > 1 enlarges every dot to a block.
std::optional<std::vector<std::string>> videoEncoding(const std::string& path, int scale);
