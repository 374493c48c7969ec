// The run as a pixel-exact video through ffmpeg: one frame for every retrace beat, at
// 70.086 frames a second, the picture repeated while nothing changes.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/frontend.h"
#include "platform/output_file.h"
#include "platform/raster.h"
#include "platform/record/video_encoder.h"

class VideoRecorder : public MachineObserver {
public:
    // The container follows `path`'s extension (.mp4, .webm, .mkv, .gif); every dot is
    // `scale` x `scale` pixels. With `showProgress`, a line on stderr tells movie time,
    // frames and speed once a second, if stderr is a terminal. Throws OutputError (an
    // unknown extension, no ffmpeg, a target that cannot be created) before the movie starts.
    VideoRecorder(const std::string& path, int scale, bool showProgress);

    // Throws OutputError when the video cannot be written any further.
    void onBeat(const VideoAdapter& video, std::uint64_t frame) override;
    // The last frame shows the screen as the run leaves it.
    void onExit(const VideoAdapter& video, Nanos time, int code) override;

    // Completes the file and puts it in place; throws OutputError with the reason it could
    // not. After a failure nothing is left under the target's name.
    void finish();

private:
    void capture(const VideoAdapter& video, std::uint64_t frame);
    void writePending();
    void reportProgress(bool final);
    [[noreturn]] void fail(const OutputError& error);

    std::string path_;
    std::optional<OutputFile> file_;  // emptied on a failure, which removes what was written
    VideoEncoder encoder_;
    RgbImage image_;
    std::optional<RasterState> drawn_;  // what image_ shows
    bool pending_ = false;              // image_ is the frame of lastFrame_, not yet written
    std::uint64_t lastFrame_ = 0;
    std::uint64_t framesWritten_ = 0;
    std::optional<std::string> failure_;

    bool showProgress_;
    bool progressShown_ = false;
    std::chrono::steady_clock::time_point started_, lastReport_;
};
