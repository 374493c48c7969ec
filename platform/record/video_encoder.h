// ffmpeg as a child process: raw frames with their times in through a pipe, the encoded
// video out into a file the caller holds open.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record/video_formats.h"

class VideoEncoder {
public:
    // Starts ffmpeg, found on PATH, reading `width` x `height` RGB frames and encoding them with `encoding` into `output`. Throws OutputError naming `target`
    // (the file the user asked for) when ffmpeg is missing or cannot start.
    VideoEncoder(std::string target, int width, int height, const VideoEncoding& encoding, std::FILE* output);
    ~VideoEncoder();  // an unfinished encoding is abandoned and its ffmpeg killed
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // The picture shown from `start` for `duration`, of the same size every time. Throws
    // OutputError when ffmpeg has stopped taking frames (it failed; its reason is given).
    void writeFrame(const std::uint8_t* pixels, std::size_t size, Micros start, Micros duration);

    // Ends the input and waits for ffmpeg to complete the file; throws OutputError when it
    // did not, with ffmpeg's reason.
    void finish();

private:
    enum class Handing { copied, byReference };
    void send(std::string_view bytes, Handing handing);
    [[noreturn]] void fail(const std::string& reason);
    int waitForChild();
    std::string ffmpegReason(int status) const;

    std::string target_;
    pid_t child_ = -1;
    int input_ = -1;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> log_;  // ffmpeg's error messages
    std::size_t pipeBytes_ = 0;                            // what the pipe holds at most
    std::vector<std::vector<std::uint8_t>> frames_;        // the ring the pixels are handed from
    std::size_t nextFrame_ = 0;
};
