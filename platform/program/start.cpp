// A program's run from its command line to its exit: the front-end and outputs it asks
// for, the machine, and the one way out that finishes everything in order.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontends.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "platform/message_text.h"
#include "platform/player/player.h"
#include "platform/process/signals.h"
#include "platform/program/options.h"
#include "platform/program/picture_export.h"
#include "platform/program/start.h"
#include "platform/program/window_module.h"
#include "platform/record/asciicast.h"
#include "platform/record/video.h"
#include "platform/snapshot.h"
#include "platform/trace.h"

namespace {

// An hour: three times either whole movie, and a bound on what a forgotten chase records.
constexpr Nanos defaultHeadlessLimit = 3600 * nanosPerSecond;

// Headless runs end by Ctrl+C and the other ending signals as a screen's do, at the next
// beat, so that their outputs are completed instead of left behind as temporary files.
class SignalledHeadless : public HeadlessFrontend {
public:
    void present(const VideoAdapter& /*video*/, std::uint64_t /*frame*/) override {
        if (!signals_.pending()) return;
        for (const int signal : signals_.take()) {
            if (signal == SIGTSTP) signals_.stopProcess();
            if (SignalRelay::endsProcess(signal)) throw SignalExit{signal};
        }
    }

private:
    SignalRelay signals_;
};

class Session : public ProgramEnd {
public:
    Session(const ProgramInfo& program, const ProgramOptions& options);
    [[noreturn]] void end(const MachineExit& exit) override;

private:
    std::unique_ptr<Frontend> openFrontend(const ProgramOptions& options);
    void seekToStart(const ProgramOptions& options);
    // Completes every output; what the viewer should hear of them (a recording cut at its
    // limit, a snapshot never reached) is returned, to be told once the terminal is back.
    std::vector<std::string> finishOutputs(MachineExit& exit);
    void listScenes() const;

    const ProgramInfo& program_;
    bool listing_;
    std::optional<std::string> startScene_;
    std::unique_ptr<Frontend> frontend_;
    std::optional<TraceWriter> trace_;
    std::optional<SnapshotTaker> snapshots_;
    std::optional<AsciicastRecorder> recording_;
    std::optional<VideoRecorder> video_;
    std::unique_ptr<Machine> machine_;
    std::optional<Player> player_;
};

Session* session = nullptr;

// A message may quote what the user typed: its controls are shown escaped, so it stays
// one line and sends nothing to the terminal.
void printMessage(const char* program, const std::string& message) {
    printLine(stderr, std::string(program) + ": " + message);
}

[[noreturn]] void failStart(const ProgramInfo& program, const std::string& reason, int code) {
    printMessage(program.name, reason);
    if (code == 2) std::fprintf(stderr, "Try '%s --help' for more information.\n", program.name);
    std::exit(code);
}

Session::Session(const ProgramInfo& program, const ProgramOptions& options)
    : program_(program), listing_(options.listScenes), startScene_(options.scene) {
    Machine::Settings settings;
    settings.programEnd = this;
    if (listing_) {
        // The movie runs headless on its default answers, and only its scenes are told.
        settings.keys = parseKeyScript(program.defaultAnswers);
        settings.timeLimit = defaultHeadlessLimit;
        frontend_ = std::make_unique<SignalledHeadless>();
        machine_ = std::make_unique<Machine>(*frontend_, std::move(settings));
        setCurrentMachine(machine_.get());
        return;
    }
    settings.keys = parseKeyScript(options.keys);
    if (options.display == ProgramOptions::Display::headless) {
        settings.timeLimit = options.maxTime.value_or(defaultHeadlessLimit);
    }
    if (options.trace) trace_.emplace(*options.trace, options.recordLimit);
    if (!options.snapshots.empty()) snapshots_.emplace(options.snapshots, std::max(options.scale, 1));
    if (options.record) {
        AsciicastRecorder::Header header{program.title, std::nullopt};
        if (options.display != ProgramOptions::Display::headless) header.timestamp = std::time(nullptr);
        recording_.emplace(*options.record, header, options.recordLimit);
    }
    const bool headless = options.display == ProgramOptions::Display::headless;
    if (options.video) {
        VideoRecorder::Settings video;
        if (options.scale != 0) video.scale = options.scale;
        video.lossless = options.videoLossless;
        video.showProgress = headless;
        if (headless) video.timeLimit = settings.timeLimit;
        video_.emplace(*options.video, video);
    }
    frontend_ = openFrontend(options);
    machine_ = std::make_unique<Machine>(*frontend_, std::move(settings));
    if (trace_) machine_->addObserver(*trace_);
    if (snapshots_) machine_->addObserver(*snapshots_);
    if (recording_) machine_->addObserver(*recording_);
    if (video_) machine_->addObserver(*video_);
    if (frontend_->movieClock() != nullptr) {
        player_.emplace(*machine_, *frontend_, options.speed);
        machine_->setPlayer(&*player_);
    }
    setCurrentMachine(machine_.get());
    seekToStart(options);
}

// --start and --scene: on a screen the player seeks there first; headless, the outputs
// begin there.
void Session::seekToStart(const ProgramOptions& options) {
    if (options.start) machine_->seekForward({*options.start, 0, ""});
    if (!options.scene) return;
    const std::string& scene = *options.scene;
    const bool number = scene.size() <= 4 && scene.find_first_not_of("0123456789") == std::string::npos;
    if (number && std::stoi(scene) > 0) {
        machine_->seekForward({std::nullopt, std::stoi(scene), ""});
    } else {
        machine_->seekForward({std::nullopt, 0, scene});
    }
}

// One a line: the number, the name and the start time in seconds.
void Session::listScenes() const {
    for (const SceneMark& scene : machine_->scenes()) {
        std::printf("%2d  %-22s %9.3f\n", scene.number, scene.name, toSeconds(scene.time));
    }
}

std::unique_ptr<Frontend> Session::openFrontend(const ProgramOptions& options) {
    switch (options.display) {
        case ProgramOptions::Display::headless: return std::make_unique<SignalledHeadless>();
        case ProgramOptions::Display::window: return openWindowModule({program_.title, options.scale});
        case ProgramOptions::Display::terminal: break;
    }
    return openTerminal({options.colours, options.graphics, program_.name, program_.title});
}

std::vector<std::string> Session::finishOutputs(MachineExit& exit) {
    const auto commit = [&exit](auto& output) {
        try {
            if (output) output->finish();
        } catch (const OutputError& error) {
            if (exit.code == 0 || exit.code == 3) exit = {1, error.what()};
        }
    };
    commit(trace_);
    commit(recording_);
    commit(video_);
    std::vector<std::string> notices;
    // Cut short on purpose, and complete: the run went on to its own end and exit code.
    const auto tellLimit = [&notices](const auto& output) {
        if (output && output->endedAtLimit()) {
            notices.push_back(output->path() + " ends at " + secondsText(*output->endedAtLimit()) +
                              " s, where it reached the --record-limit");
        }
    };
    tellLimit(trace_);
    tellLimit(recording_);
    if (!snapshots_) return notices;
    // A snapshot the run never reached is an output that could not be written.
    for (const SnapshotRequest& missed : snapshots_->missed()) {
        notices.push_back("cannot write " + missed.path + ": the run ended at " +
                          secondsText(machine_->now()) + " s, before its time");
        if (exit.code == 0 || exit.code == 3) exit = {1, ""};
    }
    snapshots_.reset();  // which removes the files of those never taken
    return notices;
}

void Session::end(const MachineExit& exitIn) {
    MachineExit exit = exitIn;
    if (listing_ && exit.code == 0) listScenes();
    const auto reached = [this](const SceneMark& scene) {
        return std::to_string(scene.number) == *startScene_ || scene.name == *startScene_;
    };
    if (startScene_ && exit.code == 0 && std::ranges::none_of(machine_->scenes(), reached)) {
        exit = {2, "no scene '" + *startScene_ + "' in this run (see --list-scenes)"};
    }
    const std::vector<std::string> notices = finishOutputs(exit);
    frontend_->close(machine_->video, exit.code == 0 && exit.signal == 0);
    frontend_.reset();
    for (const std::string& notice : notices) printMessage(program_.name, notice);
    if (!exit.reason.empty()) printMessage(program_.name, exit.reason);
    std::fflush(nullptr);
    if (exit.signal != 0) {
        std::signal(exit.signal, SIG_DFL);
        std::raise(exit.signal);
    }
    std::_Exit(exit.code);
}

}  // namespace

void startMachine(int argc, char** argv, const ProgramInfo& program) {
    ProgramOptions options;
    try {
        options = parseOptions(argc, argv);
    } catch (const UsageError& error) {
        failStart(program, error.what(), 2);
    }
    if (options.help) {
        std::fputs(usageText(program.name).c_str(), stdout);
        std::exit(0);
    }
    if (options.version) {
        std::printf("%s %s\n", program.name, MOVIES_VERSION);
        std::exit(0);
    }
    if (options.exportPictures) {
        PictureExport request{*options.exportPictures, nullptr, options.force};
        if (options.font) request.font = *options.font == "oscar" ? program.oscarFont : program.hardcoreFont;
        try {
            exportPictures(program, request);
        } catch (const UsageError& error) {
            failStart(program, error.what(), 2);
        } catch (const OutputError& error) {
            failStart(program, error.what(), 1);
        }
        std::exit(0);
    }
    try {
        session = new Session(program, options);  // lives until the process ends
    } catch (const FrontendError& error) {
        failStart(program, error.what(), 2);
    } catch (const OutputError& error) {
        failStart(program, error.what(), 1);
    }
}
