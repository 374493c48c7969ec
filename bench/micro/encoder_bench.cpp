// The terminal frame encoder in 24-bit colour on the busiest picture: a full first frame,
// a full-screen fade frame, a frame with one changed cell and a still frame, each
// against the reference encoder; and the bytes of each frame.
#include <stdexcept>

#include "bench/micro/registry.h"
#include "bench/support/catalogue_pictures.h"
#include "bench/support/reference_encoder.h"
#include "engine/pictures.h"
#include "platform/terminal/encoder.h"

namespace {

constexpr const char* busyPicture = "M1-07";
constexpr int fadeSteps = 50;
constexpr int changedCell = 12 * VideoAdapter::columns + 40;

// The picture on a mode-3 adapter with the cursor hidden, as the movies show it.
VideoAdapter pictureAdapter() {
    VideoAdapter video;
    const BenchPicture picture = benchPicture(busyPicture);
    cellMemory = video.cells.data();
    uncrunch(picture.bytes.data(), picture.target, static_cast<std::uint16_t>(picture.bytes.size()));
    cellMemory = nullptr;
    video.cursorStart = video.cursorEnd = 0x20;
    return video;
}

// The colour table at step `step` of a fade in from black over `fadeSteps` steps.
std::array<std::uint8_t, paletteBytes> fadeTable(const VideoAdapter& video, int step) {
    std::array<std::uint8_t, paletteBytes> table{};
    for (std::size_t b = 0; b < table.size(); ++b) {
        table[b] = static_cast<std::uint8_t>((2 * video.dac[b] * step + fadeSteps) / (2 * fadeSteps));
    }
    return table;
}

// How each frame kind moves the adapter on between two encodes; every kind keeps
// alternating between two states so that each encode has the same work.
enum class FrameKind { first, fade, oneCell, still };

struct FrameScene {
    VideoAdapter video;
    std::array<std::uint8_t, paletteBytes> tables[2];
    int flip = 0;

    void advance(FrameKind kind) {
        flip ^= 1;
        if (kind == FrameKind::fade) video.dac = tables[flip];
        if (kind == FrameKind::oneCell) video.cells[2 * changedCell] = flip != 0 ? 'A' : 'B';
    }
};

FrameScene frameScene() {
    FrameScene scene{pictureAdapter(), {}, 0};
    scene.tables[0] = fadeTable(scene.video, fadeSteps / 2);
    scene.tables[1] = fadeTable(scene.video, fadeSteps / 2 + 1);
    scene.video.dac = scene.tables[0];
    return scene;
}

template <class Encoder, class Forget>
void encodeFrames(benchmark::State& state, FrameKind kind, Encoder& encoder, Forget forget) {
    FrameScene scene = frameScene();
    encoder.encode(scene.video, 0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (kind == FrameKind::first) forget(encoder);
        scene.advance(kind);
        const std::string frame = encoder.encode(scene.video, 0);
        bytes = frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The bytes of one frame of `kind` from each encoder once frames of that kind follow
// each other, as in the benchmark.
template <class Encoder, class Forget>
std::size_t frameBytes(FrameKind kind, Encoder encoder, Forget forget) {
    FrameScene scene = frameScene();
    encoder.encode(scene.video, 0);
    std::size_t bytes = 0;
    for (int frame = 0; frame < 2; ++frame) {
        if (kind == FrameKind::first) forget(encoder);
        scene.advance(kind);
        bytes = encoder.encode(scene.video, 0).size();
    }
    return bytes;
}

void addFramePair(const std::string& name, const std::string& description, FrameKind kind) {
    const auto forgetOurs = [](TerminalEncoder& encoder) { encoder.forget(); };
    const auto forgetReference = [](ReferenceEncoder& encoder) { encoder = ReferenceEncoder(); };
    addMicroPair(
        {"encoder/" + name, "terminal encoder, " + description + " of " + busyPicture, "frames", 1},
        [=](benchmark::State& state) {
            TerminalEncoder encoder(ColourDepth::truecolour);
            encodeFrames(state, kind, encoder, forgetOurs);
        },
        [=](benchmark::State& state) {
            ReferenceEncoder encoder;
            encodeFrames(state, kind, encoder, forgetReference);
        });

    const std::size_t ours = frameBytes(kind, TerminalEncoder(ColourDepth::truecolour), forgetOurs);
    const std::size_t reference = frameBytes(kind, ReferenceEncoder(), forgetReference);
    ResultRow row{"terminal encoder bytes, " + description + " of " + busyPicture,
                  std::to_string(ours) + " bytes",
                  "reference encoder " + std::to_string(reference) + " bytes",
                  reference > 0 ? ratioText(static_cast<double>(ours), static_cast<double>(reference)) : "-",
                  "-",
                  microCommand("encoder/" + name)};
    if (kind == FrameKind::still) {
        row.limit = "0 bytes";
        row.verdict = ours == 0 ? "met" : "missed by " + std::to_string(ours) + " bytes";
    }
    addMicroRow(row);
}

// The fade frame against the least bytes that describe it.
void addFadeBoundRow() {
    FrameScene scene = frameScene();
    const PageLooks before = pageLooks(scene.video, 0);
    TerminalEncoder encoder(ColourDepth::truecolour);
    encoder.encode(scene.video, 0);
    scene.advance(FrameKind::fade);
    const std::size_t ours = encoder.encode(scene.video, 0).size();
    const std::size_t least = leastFrameBytes(before, pageLooks(scene.video, 0));
    const double ratio = static_cast<double>(ours) / static_cast<double>(least);
    addMicroRow(
        {"full-screen fade frame of " + std::string(busyPicture) + " (step " +
             std::to_string(fadeSteps / 2 + 1) + " of " + std::to_string(fadeSteps) + "), 24-bit colour",
         std::to_string(ours) + " bytes",
         "least " + std::to_string(least) + " bytes (glyphs and one colour sequence per change); limit 1.10x",
         ratioText(static_cast<double>(ours), static_cast<double>(least)),
         ratio <= 1.10 ? "met" : "missed by " + fixed(100 * (ratio - 1.10), 1) + "% of the least",
         microCommand("encoder/fade")});
}

}  // namespace

void registerEncoderBenchmarks() {
    addFramePair("first", "a full first frame", FrameKind::first);
    addFramePair("fade", "a full-screen fade frame", FrameKind::fade);
    addFramePair("oneCell", "a frame with one changed cell", FrameKind::oneCell);
    addFramePair("still", "a still frame", FrameKind::still);
    addFadeBoundRow();
}
