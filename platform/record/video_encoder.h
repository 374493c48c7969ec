// ffmpeg as a child process: raw RGB frames in through a pipe, the encoded video out into
// a file the caller holds open.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class VideoEncoder {
public:
    // Starts ffmpeg, found on PATH, reading `width` x `height` RGB frames at the beat rate
    // and encoding them with `encoding` into `output`. Throws OutputError naming `target`
    // (the file the user asked for) when ffmpeg is missing or cannot start.
    VideoEncoder(std::string target,
                 int width,
                 int height,
                 const std::vector<std::string>& encoding,
                 std::FILE* output);
    ~VideoEncoder();  // an unfinished encoding is abandoned and its ffmpeg killed
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Throws OutputError when ffmpeg has stopped taking frames (it failed; its reason is given).
    void writeFrame(const std::uint8_t* rgb, std::size_t size);

    // Ends the input and waits for ffmpeg to complete the file; throws OutputError when it
    // did not, with ffmpeg's reason.
    void finish();

private:
    [[noreturn]] void fail(const std::string& reason);
    int waitForChild();
    std::string ffmpegReason(int status) const;

    std::string target_;
    pid_t child_ = -1;
    int input_ = -1;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> log_;  // ffmpeg's error messages
};
