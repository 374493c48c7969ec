// A page's start from its address: the key script (keys=), the moment to show (at=) or
// the one to play from (start=) and the speed (speed=); the machine on the page's clock
// under the player or, for a moment, on the virtual clock; and its end.
#include "platform/program/start.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/headless.h"
#include "platform/leftovertext.h"
#include "platform/machine.h"
#include "platform/player/player.h"
#include "platform/web/canvas.h"
#include "platform/web/live.h"

namespace {

// clang-format off
// The parameter's value (decoded), or null when the address has none; malloc'd.
EM_JS(char*, urlParameter, (const char* name), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});
// clang-format on

std::optional<std::string> parameter(const char* name) {
    char* value = urlParameter(name);
    if (value == nullptr) return std::nullopt;
    std::string text = value;
    std::free(value);
    return text;
}

struct PageRequest {
    std::vector<ScriptedKey> keys;
    std::optional<Nanos> at, start;
    double speed = 1;
};

// The one moment of a link: the screen at `at` on the virtual clock, as a snapshot of
// that time shows it, and then nothing more.
class MomentShot : public MachineObserver {
public:
    explicit MomentShot(Nanos at) : at_(at) {}

    std::optional<Nanos> nextAlarm() const override { return at_; }
    void onAlarm(const VideoAdapter& video, Nanos time) override {
        screen_.show(video, beatAt(time));
        screen_.draw();
        setPageState("stopped");
        emscripten_force_exit(0);
    }
    void onExit(const VideoAdapter& video, Nanos time, int /*code*/) override {
        screen_.show(video, beatAt(time));
        screen_.draw();
    }

private:
    Nanos at_;
    CanvasScreen screen_;
};

class PageSession : public ProgramEnd {
public:
    PageSession(const ProgramInfo& program, PageRequest request);
    [[noreturn]] void end(const MachineExit& exit) override;

private:
    const ProgramInfo& program_;
    std::unique_ptr<Frontend> frontend_;
    std::optional<MomentShot> moment_;
    std::unique_ptr<Machine> machine_;
    std::optional<Player> player_;
};

PageSession::PageSession(const ProgramInfo& program, PageRequest request) : program_(program) {
    Machine::Settings settings;
    settings.keys = std::move(request.keys);
    settings.programEnd = this;
    if (request.at) {
        settings.timeLimit = request.at;
        frontend_ = std::make_unique<HeadlessFrontend>();
        moment_.emplace(*request.at);
    } else {
        frontend_ = openPage();
    }
    machine_ = std::make_unique<Machine>(*frontend_, std::move(settings));
    if (moment_) machine_->addObserver(*moment_);
    if (!moment_) {
        player_.emplace(*machine_, *frontend_, request.speed);
        machine_->setPlayer(&*player_);
    }
    setCurrentMachine(machine_.get());
    if (request.start && !moment_) machine_->seekForward({*request.start, 0, ""});
}

void PageSession::end(const MachineExit& exit) {
    const bool movieEnded = exit.code == 0 && exit.signal == 0;
    frontend_->close(machine_->video, movieEnded);
    // What the movie leaves above the cursor, as a terminal shows it afterwards; Esc
    // leaves a blank screen.
    const std::string leftOver = textAboveCursor(machine_->video, "\n");
    if (movieEnded) setPageStatus(leftOver.empty() ? std::string(program_.title) + " has ended." : leftOver);
    if (!exit.reason.empty()) setPageStatus(std::string(program_.name) + ": " + exit.reason);
    setPageState(movieEnded ? "ended" : "failed");
    emscripten_force_exit(exit.code);
}

[[noreturn]] void refuse(const ProgramInfo& program, const std::string& reason) {
    setPageStatus(std::string(program.name) + ": " + reason);
    setPageState("failed");
    emscripten_force_exit(2);
}

PageRequest pageRequest(const ProgramInfo& program) {
    PageRequest request;
    if (const std::optional<std::string> keys = parameter("keys")) {
        try {
            request.keys = parseKeyScript(*keys);
        } catch (const KeyScriptError& error) {
            refuse(program, std::string("keys=: ") + error.what());
        }
    }
    if (const std::optional<std::string> at = parameter("at")) {
        Nanos time = 0;
        if (!parseSeconds(*at, time)) refuse(program, "at=" + *at + ": not a time in seconds");
        request.at = time;
    }
    if (const std::optional<std::string> start = parameter("start")) {
        Nanos time = 0;
        if (!parseSeconds(*start, time)) refuse(program, "start=" + *start + ": not a time in seconds");
        request.start = time;
    }
    // As exact decimals, so that 0.25 and 4 are in range and 4.0001 is not.
    if (const std::optional<std::string> speed = parameter("speed")) {
        Nanos billionths = 0;
        if (!parseSeconds(*speed, billionths) || billionths < nanosPerSecond / 4 ||
            billionths > 4 * nanosPerSecond)
            refuse(program, "speed=" + *speed + ": a number from 0.25 to 4");
        request.speed = static_cast<double>(billionths) / nanosPerSecond;
    }
    return request;
}

}  // namespace

void startMachine(int /*argc*/, char** /*argv*/, const ProgramInfo& program) {
    new PageSession(program, pageRequest(program));  // lives until the page is closed
}
