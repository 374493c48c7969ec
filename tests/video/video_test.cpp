// Videos of a headless run: every container lasts the run's movie time and shows at every
// beat what the raster showed (exactly when lossless, within a small tolerance in the
// players' 4:2:0 encodings); GIF delays add up to the movie clock; failures of ffmpeg
// stop the recording with its reason and leave no file behind.
#include "platform/record/video.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/headless.h"
#include "platform/machine.h"
#include "tests/raster/scratch_directory.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

// ffprobe's answers as key=value pairs.
std::map<std::string, std::string> probe(const fs::path& file) {
    const std::string text =
        runShell(
            "ffprobe -v error -select_streams v:0 -show_entries "
            "stream=width,height,profile,pix_fmt:format=duration -of default=noprint_wrappers=1 '" +
            file.string() + "'")
            .out;
    std::map<std::string, std::string> values;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        if (const std::size_t eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return values;
}

// Every decoded frame as rgb24, with the time it starts, as the file holds them.
struct DecodedFrame {
    double start;
    std::string rgb;
};
std::vector<DecodedFrame> decodedFrames(const fs::path& file, std::size_t frameBytes) {
    const std::string all = runShell("ffmpeg -v error -i '" + file.string() +
                                     "' -fps_mode passthrough -enc_time_base -1 -f rawvideo -pix_fmt rgb24 -")
                                .out;
    const std::string times =
        runShell(
            "ffprobe -v error -select_streams v:0 -show_entries frame=best_effort_timestamp_time "
            "-of default=nw=1:nk=1 '" +
            file.string() + "'")
            .out;
    std::vector<DecodedFrame> frames;
    std::size_t line = 0;
    for (std::size_t at = 0; at + frameBytes <= all.size(); at += frameBytes) {
        const std::size_t end = times.find('\n', line);
        frames.push_back({std::stod(times.substr(line, end - line)), all.substr(at, frameBytes)});
        line = end + 1;
    }
    return frames;
}

// The frame on show at movie time `t`.
const std::string& shownAt(const std::vector<DecodedFrame>& frames, double t) {
    std::size_t shown = 0;
    // Matroska keeps whole milliseconds; beats are 14 ms apart.
    while (shown + 1 < frames.size() && frames[shown + 1].start <= t + 0.001) ++shown;
    return frames[shown].rgb;
}

// The largest difference of a colour channel between a decoded frame and the picture,
// each dot's pixels averaged first.
int largestDotDifference(const std::string& decoded, const RgbImage& picture, int scale) {
    int largest = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const std::size_t at =
                            3 * ((static_cast<std::size_t>(y) * scale + dy) * picture.width * scale +
                                 x * scale + dx);
                        sum += static_cast<unsigned char>(decoded[at + c]);
                    }
                largest = std::max(largest, std::abs(sum / (scale * scale) - picture.pixel(x, y)[c]));
            }
        }
    }
    return largest;
}

std::string pictureBytes(const RgbImage& image) { return {image.pixels.begin(), image.pixels.end()}; }

class VideoRecording : public ScratchDirectory {
protected:
    // What each beat showed, as the machine passed it.
    struct BeatLog : MachineObserver {
        std::vector<RasterState> states;
        void onBeat(const VideoAdapter& video, std::uint64_t frame) override {
            states.push_back(rasterState(video, frame));
        }
    };

    // A headless run to movie time `end` that changes the screen as it goes: a counter
    // every tenth of a second, a blinking cell, and the DAC behind colour 6 at the end.
    // Returns the screen as the run left it.
    VideoAdapter record(VideoRecorder& recorder, Nanos end) {
        HeadlessFrontend headless;
        Machine machine(headless, {});
        machine.addObserver(recorder);
        machine.addObserver(beats_);
        VideoAdapter& video = machine.video;
        video.cells[2 * 80] = '*';
        video.cells[2 * 80 + 1] = 0x9E;
        video.cells[2 * 160] = 0xDB;
        video.cells[2 * 160 + 1] = 0x06;
        for (Nanos t = 0; t < end; t += nanosPerSecond / 10) {
            machine.advanceTo(t);
            const std::string count = std::to_string(t / (nanosPerSecond / 10));
            for (std::size_t i = 0; i < count.size(); ++i)
                video.cells[2 * i] = static_cast<std::uint8_t>(count[i]);
        }
        machine.advanceTo(end);
        for (const std::uint8_t value :
             {std::uint8_t{20}, std::uint8_t{63}, std::uint8_t{10}, std::uint8_t{40}}) {
            machine.outPort(value == 20 ? 0x3C8 : 0x3C9, value);
        }
        const VideoAdapter last = video;
        try {
            machine.end({0, ""});
        } catch (const MachineExit& exit) {
            if (exit.code != 0) throw;
        }
        return last;
    }

    BeatLog beats_;
};

TEST_F(VideoRecording, EveryContainerLastsTheRunInWhatPlayersTake) {
    const Nanos end = 1'300'000'000;
    const struct {
        const char* name;
        bool lossless;
        const char* width;
        const char* profile;
        const char* pixels;
    } cases[] = {
        {"run.mp4", false, "1440", "High", "yuv420p"},
        {"run.webm", false, "1440", "Profile 0", "yuv420p"},
        {"run.mkv", false, "1440", "High 4:4:4 Predictive", "gbrp"},
        {"exact.mp4", true, "1440", "High 4:4:4 Predictive", "gbrp"},
        {"exact.webm", true, "1440", "Profile 1", "gbrp"},
        {"run.gif", false, "1440", "", "bgra"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir_ / c.name;
        {
            VideoRecorder recorder(file.string(), {.lossless = c.lossless});
            record(recorder, end);
            recorder.finish();
        }
        ASSERT_TRUE(fs::exists(file)) << c.name;
        std::map<std::string, std::string> info = probe(file);
        EXPECT_EQ(info["width"], c.width) << c.name;
        if (*c.profile != '\0') {
            EXPECT_EQ(info["profile"], c.profile) << c.name;
        }
        EXPECT_EQ(info["pix_fmt"], c.pixels) << c.name;
        // The last beat lasts to the end, within the container's tick or a beat.
        EXPECT_NEAR(std::stod(info["duration"]), toSeconds(end), 1.0 / 70.086 + 0.011) << c.name;
    }
    EXPECT_EQ(entries().size(), std::size(cases)) << "no temporary files are left";
}

TEST_F(VideoRecording, OnlyChangesAreFramesAndEveryBeatShowsItsPicture) {
    const Nanos end = 600'000'000;  // beats 0..42
    const struct {
        const char* name;
        int scale;
        bool lossless;
        int tolerance;
    } cases[] = {
        {"exact.mkv", 1, false, 0},
        {"exact.webm", 1, true, 0},
        {"big.mp4", 2, true, 0},
        {"plays.mp4", 2, false, 8},
        {"plays.webm", 4, false, 8},
    };
    for (const auto& c : cases) {
        const fs::path file = dir_ / c.name;
        beats_.states.clear();
        VideoAdapter last;
        {
            VideoRecorder recorder(file.string(), {.scale = c.scale, .lossless = c.lossless});
            last = record(recorder, end);
            recorder.finish();
        }
        const std::uint64_t lastBeat = beatAt(end);
        ASSERT_EQ(beats_.states.size(), lastBeat + 1);
        const std::vector<DecodedFrame> frames =
            decodedFrames(file, 3u * rasterWidth * rasterHeight * c.scale * c.scale);
        std::size_t changes = 1;
        for (std::size_t beat = 1; beat < lastBeat; ++beat)
            changes += beats_.states[beat] == beats_.states[beat - 1] ? 0 : 1;
        // Each change once, and the screen as the run left it, new at the last beat.
        EXPECT_EQ(frames.size(), changes + 1) << c.name;

        RgbImage picture, scaled;
        for (std::size_t beat = 0; beat < lastBeat; ++beat) {
            rasterize(beats_.states[beat], picture);
            const std::string& shown = shownAt(frames, toSeconds(beatTime(beat)));
            if (c.tolerance == 0) {
                scaleImage(picture, c.scale, scaled);
                EXPECT_TRUE(shown == pictureBytes(scaled)) << c.name << " beat " << beat;
            } else {
                EXPECT_LE(largestDotDifference(shown, picture, c.scale), c.tolerance)
                    << c.name << " beat " << beat;
            }
        }
        const RgbImage leftAs = rasterImage(last, lastBeat, 1);
        EXPECT_LE(largestDotDifference(shownAt(frames, toSeconds(beatTime(lastBeat))), leftAs, c.scale),
                  c.tolerance)
            << c.name << " last beat";
        EXPECT_GT(largestDotDifference(shownAt(frames, toSeconds(beatTime(lastBeat - 1))), leftAs, c.scale),
                  10)
            << c.name << " the new colour 6 shows only at the end";
    }
}

TEST_F(VideoRecording, GifDelaysAreTheBeatTimesInHundredthsWithoutDrift) {
    const Nanos end = 2'000'000'000;
    const fs::path file = dir_ / "run.gif";
    {
        VideoRecorder recorder(file.string(), {.scale = 1});
        record(recorder, end);
        recorder.finish();
    }
    const std::string text =
        runShell("ffprobe -v error -select_streams v:0 -show_entries packet=pts,duration -of csv=p=0 '" +
                 file.string() + "'")
            .out;
    std::vector<std::pair<long, long>> packets;  // start and delay, in hundredths
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t comma = text.find(',', at), end = text.find('\n', at);
        packets.emplace_back(std::stol(text.substr(at, comma - at)),
                             std::stol(text.substr(comma + 1, end - comma - 1)));
        at = end + 1;
    }
    ASSERT_GT(packets.size(), 20u);
    long sum = 0;
    for (std::size_t i = 0; i < packets.size(); ++i) {
        EXPECT_EQ(packets[i].first, sum) << "frame " << i << " starts where the delays before it end";
        EXPECT_GE(packets[i].second, 2) << "frame " << i << ": players stretch shorter delays";
        sum += packets[i].second;
    }
    // The last picture came at the last beat, and lasts the shortest delay players keep.
    EXPECT_NEAR(sum, toSeconds(end) * 100, 2.0) << "the delays add up to the movie clock";
}

class FakeFfmpeg : public VideoRecording {
protected:
    // Puts a stand-in ffmpeg first on PATH for the test's duration (or in place of the
    // one put there before).
    void install(const std::string& script) {
        const fs::path bin = dir_ / "bin";
        fs::create_directories(bin);
        std::ofstream(bin / "ffmpeg") << "#!/bin/sh\n" << script << "\n";
        fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
        if (savedPath_.empty()) savedPath_ = std::getenv("PATH");
        ::setenv("PATH", (bin.string() + ":" + savedPath_).c_str(), 1);
    }
    void TearDown() override {
        if (!savedPath_.empty()) ::setenv("PATH", savedPath_.c_str(), 1);
        ScratchDirectory::TearDown();
    }
    std::vector<std::string> videoEntries() const {
        std::vector<std::string> names = entries();
        std::erase(names, "bin");
        return names;
    }
    std::string savedPath_;
};

TEST_F(FakeFfmpeg, AnEncoderThatStopsTakingFramesStopsTheRecordingWithItsReason) {
    install("head -c 2000000 >/dev/null\necho 'write error: No space left on device' >&2\nexit 1");
    const fs::path file = dir_ / "full.mkv";
    VideoRecorder recorder(file.string(), {.scale = 1});
    try {
        record(recorder, nanosPerSecond);
        FAIL() << "the recording went on";
    } catch (const MachineExit& exit) {
        EXPECT_EQ(exit.code, 1);
        EXPECT_EQ(exit.reason,
                  "cannot write " + file.string() + ": ffmpeg: write error: No space left on device");
    }
    EXPECT_THROW(recorder.finish(), OutputError);
    EXPECT_TRUE(videoEntries().empty());
}

TEST_F(FakeFfmpeg, AnErrorPrintedAtTheEndIsAFailureEvenWithExitStatusZero) {
    install("cat >/dev/null\necho 'Error writing trailer of /dev/fd/3: No space left on device' >&2\nexit 0");
    const fs::path file = dir_ / "trailer.mp4";
    VideoRecorder recorder(file.string(), {.scale = 1});
    record(recorder, nanosPerSecond / 10);
    try {
        recorder.finish();
        FAIL() << "reported as written";
    } catch (const OutputError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot write " + file.string() + ": ffmpeg: Error writing trailer of " + file.string() +
                      ": No space left on device");
    }
    EXPECT_TRUE(videoEntries().empty());
}

// Frames go through a pipe as large as the system lets a process have (a megabyte
// without privileges), or room for a whole frame: the default 64 KiB turns between the
// program and ffmpeg some thirty times a frame.
TEST_F(FakeFfmpeg, FramesGoThroughTheLargestPipeTheSystemAllows) {
    const fs::path size = dir_ / "pipe-size";
    install("python3 -c 'import fcntl; print(fcntl.fcntl(0, 1032))' >" + size.string() + "\ncat >/dev/null");
    VideoRecorder recorder((dir_ / "run.mp4").string(), {});
    record(recorder, nanosPerSecond / 10);
    recorder.finish();
    long largest = 0, given = 0;
    std::ifstream("/proc/sys/fs/pipe-max-size") >> largest;
    std::ifstream(size) >> given;
    EXPECT_GE(given, std::min(largest, 1440L * 800 * 3 / 2));
}

// The pixels are handed to the pipe by reference: an ffmpeg that reads in small pieces
// and stalls now and then, long after the program has drawn the next pictures, still
// gets every frame as drawn.
TEST_F(FakeFfmpeg, FramesArriveIntactHoweverSlowlyFfmpegReads) {
    std::string streams[2];
    const char* readers[] = {
        "cat",
        "python3 -c 'import os,time,random\nwhile b := os.read(0, random.choice([4096, 300000])):\n"
        "  os.write(1, b)\n  random.random() < 0.1 and time.sleep(0.005)'",
    };
    for (int i = 0; i < 2; ++i) {
        const fs::path stream = dir_ / ("stream" + std::to_string(i));
        install(std::string(readers[i]) + " >" + stream.string());
        VideoRecorder recorder((dir_ / "run.mp4").string(), {});
        record(recorder, nanosPerSecond);
        recorder.finish();
        std::ifstream in(stream, std::ios::binary);
        streams[i].assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_GT(streams[0].size(), 10u * 1440 * 800);
    EXPECT_TRUE(streams[0] == streams[1]);
}

TEST_F(VideoRecording, RefusedBeforeTheMovieStarts) {
    const struct {
        const char* name;
        const char* path;
        const char* reason;
    } cases[] = {
        {"run.avi", nullptr, "a video is .mp4, .webm, .mkv or .gif"},
        {"run.mp4", "/nonexistent", "ffmpeg was not found (--video needs it installed)"},
    };
    const std::string savedPath = std::getenv("PATH");
    for (const auto& c : cases) {
        if (c.path != nullptr) ::setenv("PATH", c.path, 1);
        const fs::path file = dir_ / c.name;
        try {
            VideoRecorder recorder(file.string(), {.scale = 1});
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const OutputError& error) {
            EXPECT_EQ(std::string(error.what()), "cannot write " + file.string() + ": " + c.reason);
        }
        ::setenv("PATH", savedPath.c_str(), 1);
    }
    EXPECT_TRUE(entries().empty());
}

}  // namespace
