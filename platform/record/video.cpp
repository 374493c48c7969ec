// The video recorder: rasters each beat, feeds the frames to ffmpeg, reports progress.
#include "platform/record/video.h"

#include <unistd.h>

#include <cstdio>

#include "platform/record/video_formats.h"

namespace {

// Checked first, so that an unknown type is named as the fault rather than the folder.
const std::string& knownVideoType(const std::string& path) {
    if (!videoEncoding(path, 1))
        throw OutputError("cannot write " + path + ": a video is .mp4, .webm, .mkv or .gif");
    return path;
}

}  // namespace

VideoRecorder::VideoRecorder(const std::string& path, int scale, bool showProgress)
    : path_(knownVideoType(path)),
      file_(std::in_place, path),
      encoder_(path, rasterWidth, rasterHeight, *videoEncoding(path, scale), file_->stream()),
      showProgress_(showProgress && isatty(STDERR_FILENO) != 0),
      started_(std::chrono::steady_clock::now()),
      lastReport_(started_) {}

void VideoRecorder::capture(const VideoAdapter& video, std::uint64_t frame) {
    RasterState state = rasterState(video, frame);
    if (!drawn_ || !(*drawn_ == state)) {
        rasterize(state, image_);
        drawn_ = state;
    }
    lastFrame_ = frame;
    pending_ = true;
}

void VideoRecorder::writePending() {
    if (!pending_) return;
    pending_ = false;
    try {
        encoder_.writeFrame(image_.pixels.data(), image_.pixels.size());
    } catch (const OutputError& error) {
        fail(error);
    }
    ++framesWritten_;
}

// The program may end without unwinding, so the partial file goes now rather than in a
// destructor.
void VideoRecorder::fail(const OutputError& error) {
    failure_ = error.what();
    file_.reset();
    throw error;
}

void VideoRecorder::onBeat(const VideoAdapter& video, std::uint64_t frame) {
    if (failure_) return;
    // A beat's frame is written when the next beat comes, so that the last one can still
    // take the screen as the run leaves it.
    writePending();
    capture(video, frame);
    if (showProgress_) reportProgress(false);
}

void VideoRecorder::onExit(const VideoAdapter& video, Nanos /*time*/, int /*code*/) {
    if (!failure_) capture(video, lastFrame_);
    // Whatever is said next (the closing line, an error) goes on a line of its own.
    if (progressShown_) reportProgress(true);
}

void VideoRecorder::finish() {
    if (failure_) throw OutputError(*failure_);
    writePending();
    try {
        encoder_.finish();
        file_->commit();
    } catch (const OutputError& error) {
        fail(error);
    }
}

void VideoRecorder::reportProgress(bool final) {
    const auto now = std::chrono::steady_clock::now();
    if (!final && now - lastReport_ < std::chrono::seconds(1)) return;
    lastReport_ = now;
    progressShown_ = true;
    const std::uint64_t frames = framesWritten_ + (pending_ ? 1 : 0);
    const double movieSeconds = toSeconds(beatTime(frames));
    const double realSeconds = std::chrono::duration<double>(now - started_).count();
    std::fprintf(stderr,
                 "\r%s: %.1f s of movie, %llu frames, %.1fx real time\033[K%s",
                 path_.c_str(),
                 movieSeconds,
                 static_cast<unsigned long long>(frames),
                 realSeconds > 0 ? movieSeconds / realSeconds : 0.0,
                 final ? "\n" : "");
}
