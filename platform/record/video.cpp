// The video recorder: rasters each picture the screen changes to, gives it to ffmpeg
// with its time once the next change ends it, reports progress.
#include "platform/record/video.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include <unistd.h>

#include "platform/record/yuv_picture.h"

namespace {

// Checked first, so that an unknown type is named as the fault rather than the folder.
VideoEncoding knownVideoType(const std::string& path, const VideoRecorder::Settings& settings) {
    std::optional<VideoEncoding> encoding = videoEncoding(path, settings.scale, settings.lossless);
    if (!encoding) throw OutputError("cannot write " + path + ": a video is .mp4, .webm, .mkv or .gif");
    return *encoding;
}

int pictureWidth(const VideoEncoding& encoding, int scale) {
    return encoding.layout == PixelLayout::yuv420p ? rasterWidth * scale : rasterWidth;
}
int pictureHeight(const VideoEncoding& encoding, int scale) {
    return encoding.layout == PixelLayout::yuv420p ? rasterHeight * scale : rasterHeight;
}

constexpr Micros hundredth = 10'000;
// GIF players stretch a delay under two hundredths to a tenth of a second or more.
constexpr Micros shortestGifFrame = 2 * hundredth;
constexpr Micros gifFinalDelay = gifFinalHundredths * hundredth;

std::string clockText(double seconds) {
    char text[32];
    const long long whole = std::llround(seconds);
    if (whole >= 60)
        std::snprintf(text, sizeof text, "%lld min %02lld s", whole / 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

}  // namespace

VideoRecorder::VideoRecorder(const std::string& path, const Settings& settings)
    : path_(path),
      encoding_(knownVideoType(path, settings)),
      hundredths_(hundredthsVideo(path)),
      file_(std::in_place, path),
      encoder_(path,
               pictureWidth(encoding_, settings.scale),
               pictureHeight(encoding_, settings.scale),
               encoding_,
               file_->stream()),
      yuv_(settings.scale),
      settings_(settings),
      started_(std::chrono::steady_clock::now()),
      lastReport_(started_) {
    settings_.showProgress = settings.showProgress && isatty(STDERR_FILENO) != 0;
}

// Rounded to the container's tick: whole hundredths for GIF, each one from the beat's
// own time, so that the delays add up to the movie clock instead of drifting from it.
Micros VideoRecorder::frameTime(std::uint64_t frame) const {
    const Micros tick = hundredths_ ? hundredth : 1;
    const Nanos nanosPerTick = tick * 1000;
    return (beatTime(frame) - seekShift_ + nanosPerTick / 2) / nanosPerTick * tick;
}

void VideoRecorder::show(const VideoAdapter& video, std::uint64_t frame) {
    RasterState state = rasterState(video, frame);
    if (drawn_ && *drawn_ == state) return;
    const Micros start = frameTime(frame);
    // A change too soon after the picture waiting to be written takes that picture's place.
    const Micros shortest = hundredths_ ? shortestGifFrame : 1;
    if (!pending_ || start >= pendingStart_ + shortest) {
        writePending(start);
        pendingStart_ = start;
    }
    if (encoding_.layout == PixelLayout::yuv420p)
        yuv_.update(state);
    else
        rasterize(state, image_);
    drawn_ = state;
    pending_ = true;
}

void VideoRecorder::writePending(Micros until) {
    if (!pending_) return;
    pending_ = false;
    const Micros shortest = hundredths_ ? hundredth : 1;
    const std::vector<std::uint8_t>& picture =
        encoding_.layout == PixelLayout::yuv420p ? yuv_.planes() : image_.pixels;
    try {
        encoder_.writeFrame(
            picture.data(), picture.size(), pendingStart_, std::max(until - pendingStart_, shortest));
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

// A seek's jump in movie time is left out: the video shows what was played, end to end.
void VideoRecorder::onEvent(Nanos time, const MachineEvent& event) {
    if (std::string_view(event.name) == "seek") seekShift_ += time - event.value1 * nanosPerMilli;
}

void VideoRecorder::onBeat(const VideoAdapter& video, std::uint64_t frame) {
    if (failure_) return;
    show(video, frame);
    lastFrame_ = frame;
    if (settings_.showProgress) reportProgress(false);
}

void VideoRecorder::onExit(const VideoAdapter& video, Nanos /*time*/, int /*code*/) {
    if (!failure_) show(video, lastFrame_);
    // Whatever is said next (the closing line, an error) goes on a line of its own.
    if (progressShown_) reportProgress(true);
}

void VideoRecorder::finish() {
    if (failure_) throw OutputError(*failure_);
    // Players take a video's end from its last frame's start: the last picture is written
    // once more at the last beat (for GIF, whose last delay is fixed, that long before the
    // end), so that it lasts to the end of the last beat, as every other one did.
    const Micros end = frameTime(lastFrame_ + 1);
    const Micros again = hundredths_ ? end - gifFinalDelay : frameTime(lastFrame_);
    if (pending_ && again >= pendingStart_ + (hundredths_ ? shortestGifFrame : 1)) {
        writePending(again);
        pending_ = true;
        pendingStart_ = again;
    }
    writePending(end);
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
    const double movieSeconds = toSeconds(beatTime(lastFrame_ + 1));
    const double realSeconds = std::chrono::duration<double>(now - started_).count();
    const double speed = realSeconds > 0 ? movieSeconds / realSeconds : 0.0;
    std::string estimate;
    if (settings_.timeLimit && !final && speed > 0) {
        const double left = std::max(0.0, toSeconds(*settings_.timeLimit) - movieSeconds);
        estimate = ", at most " + clockText(left / speed) + " to go (to " +
                   clockText(toSeconds(*settings_.timeLimit)) + " of movie)";
    }
    std::fprintf(stderr,
                 "\r%s: %s of movie, %llu frames, %.1fx real time%s\033[K%s",
                 path_.c_str(),
                 clockText(movieSeconds).c_str(),
                 static_cast<unsigned long long>(framesWritten_ + (pending_ ? 1 : 0)),
                 speed,
                 estimate.c_str(),
                 final ? "\n" : "");
}
