// The run as a video through ffmpeg: one frame for every picture the screen shows, at
// the beat it first showed, lasting until the next one.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/output_file.h"
#include "platform/raster.h"
#include "platform/record/video_encoder.h"
#include "platform/record/yuv_picture.h"

class VideoRecorder : public MachineObserver {
public:
    struct Settings {
        int scale = 2;          // every dot is scale x scale pixels
        bool lossless = false;  // RGB, every dot's colour exact (always for .mkv)
        // A line on stderr once a second (if stderr is a terminal) with the movie time
        // reached, the speed and, with the run's movie-time limit, the time it may still take.
        bool showProgress = false;
        std::optional<Nanos> timeLimit{};
    };

    // The container follows `path`'s extension (.mp4, .webm, .mkv, .gif). Throws
    // OutputError (an unknown extension, no ffmpeg, a target that cannot be created)
    // before the movie starts.
    VideoRecorder(const std::string& path, const Settings& settings);

    // Throws OutputError when the video cannot be written any further.
    void onBeat(const VideoAdapter& video, std::uint64_t frame) override;
    void onEvent(Nanos time, const MachineEvent& event) override;
    // The last frame shows the screen as the run leaves it.
    void onExit(const VideoAdapter& video, Nanos time, int code) override;

    // Completes the file and puts it in place; throws OutputError with the reason it could
    // not. After a failure nothing is left under the target's name.
    void finish();

private:
    void show(const VideoAdapter& video, std::uint64_t frame);
    Micros frameTime(std::uint64_t frame) const;
    void writePending(Micros until);
    void reportProgress(bool final);
    [[noreturn]] void fail(const OutputError& error);

    std::string path_;
    VideoEncoding encoding_;
    bool hundredths_;                 // GIF: frame times rounded to whole hundredths of a second
    std::optional<OutputFile> file_;  // emptied on a failure, which removes what was written
    VideoEncoder encoder_;
    RgbImage image_;                    // the picture, for the encodings that take RGB
    YuvPicture yuv_;                    // the picture, for the encodings that take yuv420p
    std::optional<RasterState> drawn_;  // what the picture shows
    bool pending_ = false;              // the picture is shown from pendingStart_, not yet written
    Micros pendingStart_ = 0;
    std::uint64_t lastFrame_ = 0;
    Nanos seekShift_ = 0;  // movie time the seeks jumped over, forward less back
    std::uint64_t framesWritten_ = 0;
    std::optional<std::string> failure_;

    Settings settings_;
    bool progressShown_ = false;
    std::chrono::steady_clock::time_point started_, lastReport_;
};
