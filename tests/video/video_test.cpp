// Videos of a headless run: every container holds one frame a beat for the run's movie
// time, at 720x400 (or scaled), with the raster's exact colours; failures of ffmpeg stop
// the recording with its reason and leave no file behind.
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

namespace {

namespace fs = std::filesystem;

std::string run(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

// ffprobe's answers as key=value pairs.
std::map<std::string, std::string> probe(const fs::path& file) {
    const std::string text =
        run("ffprobe -v error -select_streams v:0 -show_entries "
            "stream=width,height,r_frame_rate:format=duration -of default=noprint_wrappers=1 '" +
            file.string() + "'");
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

double rate(const std::string& fraction) {
    const std::size_t slash = fraction.find('/');
    return std::stod(fraction.substr(0, slash)) / std::stod(fraction.substr(slash + 1));
}

// Every decoded frame as rgb24, one string each.
std::vector<std::string> decodedFrames(const fs::path& file, std::size_t frameBytes) {
    const std::string all = run("ffmpeg -v error -i '" + file.string() + "' -f rawvideo -pix_fmt rgb24 -");
    std::vector<std::string> frames;
    for (std::size_t at = 0; at + frameBytes <= all.size(); at += frameBytes)
        frames.push_back(all.substr(at, frameBytes));
    return frames;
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

TEST_F(VideoRecording, EveryContainerHoldsTheRunAtTheBeatRate) {
    const Nanos end = 1'300'000'000;
    for (const std::string name : {"run.mp4", "run.mkv", "run.webm", "run.gif"}) {
        const fs::path file = dir_ / name;
        {
            VideoRecorder recorder(file.string(), 1, false);
            record(recorder, end);
            recorder.finish();
        }
        ASSERT_TRUE(fs::exists(file)) << name;
        std::map<std::string, std::string> info = probe(file);
        EXPECT_EQ(info["width"], "720") << name;
        EXPECT_EQ(info["height"], "400") << name;
        const bool gif = name == "run.gif";
        // Matroska and WebM keep times in milliseconds, so their rate reads back rounded.
        EXPECT_NEAR(rate(info["r_frame_rate"]), gif ? 50.0 : 70.086, 0.001)
            << name << " " << info["r_frame_rate"];
        EXPECT_NEAR(std::stod(info["duration"]), toSeconds(end), (gif ? 1.0 / 50 : 1.0 / 70.086) + 1e-9)
            << name;
    }
    EXPECT_EQ(entries().size(), 4u) << "no temporary files are left";
}

TEST_F(VideoRecording, LosslessFramesAreTheRasterOfEveryBeat) {
    const Nanos end = 600'000'000;  // beats 0..42
    for (const auto& [name, scale] :
         {std::pair{"exact.mkv", 1}, std::pair{"exact.webm", 1}, std::pair{"big.mp4", 2}}) {
        const fs::path file = dir_ / name;
        beats_.states.clear();
        VideoAdapter last;
        {
            VideoRecorder recorder(file.string(), scale, false);
            last = record(recorder, end);
            recorder.finish();
        }
        const std::uint64_t lastBeat = beatAt(end);
        ASSERT_EQ(beats_.states.size(), lastBeat + 1);
        const std::vector<std::string> frames =
            decodedFrames(file, 3u * rasterWidth * rasterHeight * scale * scale);
        ASSERT_EQ(frames.size(), lastBeat + 1) << name;

        // Every beat as it was shown; the last one as the run left the screen, with its
        // new colour 6.
        RgbImage picture, scaled;
        for (std::size_t beat = 0; beat < lastBeat; ++beat) {
            rasterize(beats_.states[beat], picture);
            scaleImage(picture, scale, scaled);
            EXPECT_TRUE(frames[beat] == pictureBytes(scaled)) << name << " beat " << beat;
        }
        EXPECT_FALSE(frames[1] == frames[17]) << "the blink phase changed";
        EXPECT_TRUE(frames.back() == pictureBytes(rasterImage(last, lastBeat, scale)))
            << name << " last beat";
        EXPECT_FALSE(frames[lastBeat - 1] == frames.back());
    }
}

class FakeFfmpeg : public VideoRecording {
protected:
    // Puts a stand-in ffmpeg first on PATH for the test's duration.
    void install(const std::string& script) {
        const fs::path bin = dir_ / "bin";
        fs::create_directories(bin);
        std::ofstream(bin / "ffmpeg") << "#!/bin/sh\n" << script << "\n";
        fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
        savedPath_ = std::getenv("PATH");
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
    VideoRecorder recorder(file.string(), 1, false);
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
    VideoRecorder recorder(file.string(), 1, false);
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
            VideoRecorder recorder(file.string(), 1, false);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const OutputError& error) {
            EXPECT_EQ(std::string(error.what()), "cannot write " + file.string() + ": " + c.reason);
        }
        ::setenv("PATH", savedPath.c_str(), 1);
    }
    EXPECT_TRUE(entries().empty());
}

}  // namespace
