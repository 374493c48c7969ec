// The busiest picture faded in from black eight times, in a pty and under tmux: every
// write on its own beat, a frame for each step on the terminal at the beat, the bytes of
// each frame against the least that describe it, and the CPU it costs.
#include <cmath>
#include <stdexcept>

#include "bench/support/reference_encoder.h"
#include "bench/whole/scene_run.h"
#include "bench/whole/stats.h"
#include "engine/pictures.h"
#include "movies/brassmoor/pictures.h"

namespace {

constexpr int repeats = 3;
constexpr int fades = 8;
constexpr int steps = 50;
constexpr int writesPerFade = steps + 2;  // blackOut's black, then steps 0..50
constexpr double fadeCpuLimit = 0.15;
constexpr double bytesLimit = 1.10;

double ms(Nanos t) { return static_cast<double>(t) / nanosPerMilli; }
double beatMs(std::uint64_t frame) { return ms(beatTime(frame)); }

// Each step's frame (1..50; step 0 is the black blackOut left and sends nothing) on
// M1-07 with the mode's own colours, rounded as the engine rounds: the least bytes that
// describe it and whether it changes the whole picture (a few steps leave some colours
// where they were and change only part of the screen).
struct StepFrame {
    double leastBytes;
    bool fullScreen;
};

std::vector<StepFrame> stepFrames() {
    VideoAdapter video;
    std::uint8_t* const previous = cellMemory;
    cellMemory = video.cells.data();
    uncrunch(M1_07);
    cellMemory = previous;
    const auto saved = video.dac;
    std::vector<std::pair<double, int>> counted;  // least bytes, changed cells
    int mostChanged = 0;
    PageLooks before{};
    for (int step = 0; step <= steps; ++step) {
        for (std::size_t b = 0; b < saved.size(); ++b) {
            video.dac[b] = static_cast<std::uint8_t>((2 * saved[b] * step + steps) / (2 * steps));
        }
        const PageLooks looks = pageLooks(video, 0);
        if (step > 0) {
            int changed = 0;
            for (std::size_t at = 0; at < looks.size(); ++at)
                changed += before[at].sameOnScreen(looks[at]) ? 0 : 1;
            mostChanged = std::max(mostChanged, changed);
            counted.emplace_back(static_cast<double>(leastFrameBytes(before, looks)), changed);
        }
        before = looks;
    }
    std::vector<StepFrame> frames;
    for (const auto& [least, changed] : counted) frames.push_back({least, changed == mostChanged});
    return frames;
}

struct FadeFigures {
    int offBeat = 0;                 // fade writes not one beat after the one before
    std::vector<double> traceSpan;   // movie ms from step 0 to step 50, over 50 beats
    std::vector<double> framesSeen;  // terminal frames a fade, of 50
    std::vector<double> frameLate;   // ms from a step's beat to its frame on the terminal
    std::vector<double> fps;
    std::vector<double> wallSpan;      // first to last step frame on the wall, over 49 beats
    std::vector<double> bytesRatio;    // frame bytes over the least bytes, per full-screen step
    std::vector<double> partialRatio;  // the same for the steps that change part of the screen
    std::vector<double> frameBytes;
    std::vector<double> cpu;
    std::vector<double> clientBytes;  // under tmux
};

void addRun(const SceneRun& run, const std::vector<StepFrame>& stepFrames, FadeFigures& figures) {
    const std::vector<TraceEvent> writes = eventsNamed(run.trace, "dac_write");
    if (writes.size() != static_cast<std::size_t>(fades * writesPerFade)) {
        throw std::runtime_error("the fade scene made " + std::to_string(writes.size()) + " colour writes");
    }
    for (int fade = 0; fade < fades; ++fade) {
        const TraceEvent* step = &writes[static_cast<std::size_t>(fade * writesPerFade + 1)];
        for (int k = 1; k <= steps; ++k) {
            if (step[k].frame != step[k - 1].frame + 1) ++figures.offBeat;
        }
        figures.traceSpan.push_back((step[steps].t - step[0].t) / (beatMs(steps) - beatMs(0)));
        // A write at beat f shows in the frame presented at beat f + 1.
        const double from = beatMs(static_cast<std::uint64_t>(step[1].frame + 1)) - 3;
        const double to = beatMs(static_cast<std::uint64_t>(step[steps].frame + 1)) + 10;
        std::vector<const PtyFrame*> shown;
        for (const PtyFrame& frame : run.pty.frames) {
            if (ms(frame.start) >= from && ms(frame.start) <= to) shown.push_back(&frame);
        }
        figures.framesSeen.push_back(static_cast<double>(shown.size()));
        if (shown.size() < 2) continue;
        const double wall = ms(shown.back()->start - shown.front()->start);
        figures.fps.push_back(static_cast<double>(shown.size() - 1) / (wall / 1000));
        if (shown.size() != static_cast<std::size_t>(steps)) continue;  // the pairing below needs every step
        figures.wallSpan.push_back(wall / (beatMs(steps - 1) - beatMs(0)));
        for (int k = 1; k <= steps; ++k) {
            const PtyFrame& frame = *shown[static_cast<std::size_t>(k - 1)];
            figures.frameLate.push_back(ms(frame.start) -
                                        beatMs(static_cast<std::uint64_t>(step[k].frame + 1)));
            const StepFrame& expected = stepFrames[static_cast<std::size_t>(k - 1)];
            const double ratio = static_cast<double>(frame.bytes) / expected.leastBytes;
            if (expected.fullScreen) {
                figures.frameBytes.push_back(static_cast<double>(frame.bytes));
                figures.bytesRatio.push_back(ratio);
            } else {
                figures.partialRatio.push_back(ratio);
            }
        }
    }
    const Nanos first = static_cast<Nanos>(writes.front().t * nanosPerMilli);
    const Nanos last = static_cast<Nanos>(writes.back().t * nanosPerMilli);
    figures.cpu.push_back(run.pty.cpuShare(first, last));
    figures.clientBytes.push_back(static_cast<double>(run.tmuxClientBytes));
}

std::string percent(double share) { return fixed(100 * share, 1) + "%"; }

// Only fades that showed every step are paired with their least; `worst` is their
// largest ratio to it, `fewest` the fewest frames a fade showed.
std::string bytesVerdict(const FadeFigures& figures, double fewest, double worst) {
    if (figures.bytesRatio.empty()) return "not measured: no fade showed its 50 frames";
    if (worst > bytesLimit) return "missed";
    return fewest < 50 ? "met on the fades that showed all 50 frames" : "met";
}

}  // namespace

std::vector<ResultRow> fadeRows(const WholeRunPaths& paths, bool underTmux) {
    const std::vector<StepFrame> expected = stepFrames();
    FadeFigures figures;
    for (int i = 0; i < repeats; ++i) {
        addRun(runScene(paths, "fade", {}, underTmux ? SceneTerminal::tmux : SceneTerminal::pty),
               expected,
               figures);
    }
    const std::string where = underTmux ? "under tmux" : "in a pty";
    const std::string command = sceneCommand(underTmux ? "tmux-fade" : "fade");
    const std::string runs = std::to_string(repeats) + " runs of " + std::to_string(fades) + " fades";
    const double seen = median(figures.framesSeen);
    const double fewest = figures.framesSeen.empty()
                              ? 0
                              : *std::min_element(figures.framesSeen.begin(), figures.framesSeen.end());
    const double fps = median(figures.fps);
    const double cpu = median(figures.cpu);
    std::vector<ResultRow> rows;
    if (!underTmux) {
        rows.push_back({"fadeInFromBlack(50) " + where +
                            ": the 51 writes against 51 beats (movie time: a consistency check, not a "
                            "measurement)",
                        std::to_string(figures.offBeat) + " writes off their beat in " + runs +
                            "; step 0 to 50 took " + fixed(median(figures.traceSpan), 4) + "x of 50 beats",
                        "0 skipped or doubled",
                        "-",
                        figures.offBeat == 0 ? "consistent" : "inconsistent",
                        command});
    }
    double total = 0;
    for (const double frames : figures.framesSeen) total += frames;
    const double wanted = 50.0 * static_cast<double>(figures.framesSeen.size());
    rows.push_back(
        {"fade " + where +
             ": frames on the terminal a fade (step 0 repeats blackOut's black and sends nothing)",
         fixed(seen, 0) + " of 50 (median; " + fixed(wanted - total, 0) + " of " + fixed(wanted, 0) +
             " dropped in all, fewest in a fade " + fixed(fewest, 0) + "), first to last " +
             fixed(median(figures.wallSpan), 4) + "x of 49 beats; frames " +
             fixed(median(figures.frameLate), 2) + " ms after their beat (worst " +
             fixed(largest(figures.frameLate), 2) + ")" +
             (underTmux ? "; tmux drew " + fixed(median(figures.clientBytes) / 1024, 0) + " KiB on its client"
                        : std::string()),
         "50 of 50",
         ratioText(seen, 50),
         fewest == 50 ? "met" : "missed",
         command});
    rows.push_back({"fade " + where + ": frames a second during the fade",
                    fixed(fps, 1) + " frames/s",
                    "70.086 frames/s (the beat)",
                    ratioText(fps, 70.086),
                    std::abs(fps / 70.086 - 1) <= 0.01 ? "met (within 1%)" : "missed",
                    command});
    rows.push_back({"fade " + where + ": terminal front-end CPU during the fades",
                    percent(cpu) + " of one core",
                    "under " + percent(fadeCpuLimit),
                    ratioText(cpu, fadeCpuLimit),
                    cpu < fadeCpuLimit ? "met" : "missed",
                    command});
    if (!underTmux) {
        const double worst = largest(figures.bytesRatio);
        rows.push_back({"fade " + where +
                            ": bytes of a full-screen fade frame of M1-07 against the least that describe it",
                        fixed(median(figures.frameBytes), 0) + " bytes (median); " +
                            fixed(median(figures.bytesRatio), 3) + "x the least (worst step " +
                            fixed(worst, 3) +
                            "x; the steps that change only part of "
                            "the screen pay for more cursor moves, worst " +
                            fixed(largest(figures.partialRatio), 3) + "x)",
                        "1.10x the least",
                        ratioText(worst, bytesLimit),
                        bytesVerdict(figures, fewest, worst),
                        command});
    }
    return rows;
}

// The same fades with the terminal's own palette (--colours palette): a step is the
// palette entries that changed, and the cells stay as they are.
std::vector<ResultRow> paletteFadeRows(const WholeRunPaths& paths) {
    constexpr double paletteStepLimit = 400;
    std::vector<double> stepBytes, largestStep;
    for (int i = 0; i < repeats; ++i) {
        const SceneRun run = runScene(paths, "fade", {}, SceneTerminal::pty, {}, {"--colours", "palette"});
        const std::vector<TraceEvent> writes = eventsNamed(run.trace, "dac_write");
        if (writes.size() != static_cast<std::size_t>(fades * writesPerFade)) {
            throw std::runtime_error("the fade scene made " + std::to_string(writes.size()) +
                                     " colour writes");
        }
        // The steps of the second fade on (the first also draws the picture), from the
        // frame after step 1's write to the one after step 50's.
        std::vector<double> frames;
        for (int fade = 1; fade < fades; ++fade) {
            const TraceEvent* step = &writes[static_cast<std::size_t>(fade * writesPerFade + 1)];
            const double from = beatMs(static_cast<std::uint64_t>(step[1].frame + 1)) - 3;
            const double to = beatMs(static_cast<std::uint64_t>(step[steps].frame + 1)) + 10;
            for (const PtyFrame& frame : run.pty.frames) {
                if (ms(frame.start) >= from && ms(frame.start) <= to)
                    frames.push_back(static_cast<double>(frame.bytes));
            }
        }
        if (frames.size() < static_cast<std::size_t>((fades - 1) * steps)) {
            throw std::runtime_error("palette fades showed " + std::to_string(frames.size()) + " of " +
                                     std::to_string((fades - 1) * steps) + " step frames");
        }
        stepBytes.push_back(median(frames));
        largestStep.push_back(largest(frames));
    }
    // The least a step can be: 16 entries, each as ESC ] 4 ; index ; #rrggbb BEL.
    constexpr double least = 10 * (4 + 1 + 1 + 7 + 1) + 6 * (4 + 2 + 1 + 7 + 1);
    const double worst = largest(largestStep);
    return {{"fade in a pty with the terminal's palette (--colours palette): bytes of a full-screen step",
             fixed(median(stepBytes), 0) + " bytes (median step; largest " + fixed(worst, 0) + ")",
             "limit " + fixed(paletteStepLimit, 0) +
                 " for the largest; the least, 16 entries in the short #rrggbb "
                 "form not every terminal takes, is " +
                 fixed(least, 0) + " (" + ratioText(worst, least) + ")",
             ratioText(worst, paletteStepLimit),
             worst <= paletteStepLimit ? "met" : "missed",
             sceneCommand("palette-fade")}};
}
