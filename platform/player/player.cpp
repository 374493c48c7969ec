// The player's keys at work: pausing the movie clock, seeking through the machine, the
// help drawn over a copy of the page, and the status line.
#include "platform/player/player.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr Nanos seekStep = 10 * nanosPerSecond;
// Ctrl+P within this much of a scene's start goes to the scene before it, as a disc
// player's previous-chapter key does; later it starts the scene again.
constexpr Nanos sceneRestartGrace = 3 * nanosPerSecond;

constexpr std::uint8_t helpAttribute = 0x1F;  // bright white on blue
constexpr Rgb helpForeground{63, 63, 63}, helpBackground{0, 0, 42};

std::string clockText(Nanos t) {
    const Nanos tenths = t / (nanosPerSecond / 10);
    char text[32];
    std::snprintf(text,
                  sizeof text,
                  "%lld:%02lld.%lld",
                  static_cast<long long>(tenths / 600),
                  static_cast<long long>(tenths / 10 % 60),
                  static_cast<long long>(tenths % 10));
    return text;
}

// The character at `row`, `column` of the help's box, `width` by `height` cells with its
// frame: a line of the double frame, or the help's text two columns in from the left.
std::uint8_t helpBoxCharacter(
    const std::vector<std::string_view>& lines, int row, int column, int width, int height) {
    const bool topOrBottom = row == 0 || row == height - 1;
    const bool side = column == 0 || column == width - 1;
    if (topOrBottom && side) return row == 0 ? (column == 0 ? 0xC9 : 0xBB) : (column == 0 ? 0xC8 : 0xBC);
    if (topOrBottom) return 0xCD;
    if (side) return 0xBA;
    const std::string_view line = lines[static_cast<std::size_t>(row - 1)];
    if (column >= 2 && static_cast<std::size_t>(column - 2) < line.size()) {
        return static_cast<std::uint8_t>(line[static_cast<std::size_t>(column - 2)]);
    }
    return ' ';
}

// The help in a double-lined box in the middle of the page. Its two colours are set in
// the copy's colour table so that it reads even in the middle of a fade.
VideoAdapter withHelp(const VideoAdapter& video) {
    VideoAdapter shown = video;
    const std::vector<std::string_view>& lines = helpLines();
    const int width = helpWidth + 4, height = static_cast<int>(lines.size()) + 2;
    const int top = (VideoAdapter::rows - height) / 2, left = (VideoAdapter::columns - width) / 2;
    const auto put = [&shown](int row, int column, std::uint8_t ch) {
        const int at = 2 * (row * VideoAdapter::columns + column);
        shown.cells[at] = ch;
        shown.cells[at + 1] = helpAttribute;
    };
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            put(top + row, left + column, helpBoxCharacter(lines, row, column, width, height));
        }
    }
    for (const auto& [colour, rgb] : {std::pair{helpAttribute & 0x0F, helpForeground},
                                      std::pair{(helpAttribute >> 4) & 0x07, helpBackground}}) {
        const int entry = 3 * shown.palette[static_cast<std::size_t>(colour)];
        shown.dac[static_cast<std::size_t>(entry)] = rgb.r;
        shown.dac[static_cast<std::size_t>(entry + 1)] = rgb.g;
        shown.dac[static_cast<std::size_t>(entry + 2)] = rgb.b;
    }
    shown.cursorStart = 0x20;
    return shown;
}

}  // namespace

Player::Player(Machine& machine, Frontend& frontend, double speed)
    : machine_(machine), frontend_(frontend), clock_(*frontend.movieClock()) {
    clock_.setSpeed(speed);
}

void Player::type(PcKey key) {
    // Any key closes the help, and goes nowhere else.
    if (helpShown_) {
        actions_.push_back(PlayerAction::help);
    } else if (const std::optional<PlayerAction> action = playerActionOf(key)) {
        actions_.push_back(*action);
    } else {
        machine_.typeByViewer(key);
        noticeTyped_ = true;
    }
}

void Player::act() {
    if (noticeTyped_) {
        noticeTyped_ = false;
        if (!notice_.empty()) {
            notice_.clear();
            updateStatus();
        }
    }
    while (!actions_.empty() && !machine_.seeking()) {
        const PlayerAction action = actions_.front();
        actions_.pop_front();
        if (helpShown_) {
            closeHelp();
            continue;
        }
        switch (action) {
            case PlayerAction::pause: pause(!paused_); break;
            case PlayerAction::resume: pause(false); break;
            case PlayerAction::help: openHelp(); break;
            case PlayerAction::back: seekBy(-seekStep); break;
            case PlayerAction::forward: seekBy(seekStep); break;
            case PlayerAction::previousScene: seekScene(false); break;
            case PlayerAction::nextScene: seekScene(true); break;
        }
    }
}

void Player::pause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    clock_.pauseForViewer(paused);
    machine_.report({paused ? "pause" : "resume"});
    updateStatus();
}

// The help pauses the movie while it covers the page; the page comes back as it was.
void Player::openHelp() {
    helpShown_ = true;
    clock_.pauseForViewer(true);
    try {
        frontend_.present(withHelp(machine_.video), beatAt(machine_.now()));
    } catch (const SignalExit& signal) {
        machine_.end({128 + signal.signal, "", signal.signal});
    }
}

void Player::closeHelp() {
    helpShown_ = false;
    clock_.pauseForViewer(paused_);
    machine_.present();
}

void Player::seekBy(Nanos offset) {
    // Whole milliseconds, as the trace reports seeks.
    const Nanos target = std::max<Nanos>(machine_.now() + offset, 0) / nanosPerMilli * nanosPerMilli;
    seek({target, 0, ""});
}

void Player::seekScene(bool forward) {
    const std::vector<SceneMark>& scenes = machine_.scenes();
    const Nanos now = machine_.now();
    const auto current = std::find_if(
        scenes.rbegin(), scenes.rend(), [now](const SceneMark& scene) { return scene.time <= now; });
    if (forward) {
        seek({std::nullopt, current == scenes.rend() ? 1 : current->number + 1, ""});
        return;
    }
    auto target = current;
    if (target != scenes.rend() && now - target->time < sceneRestartGrace) ++target;
    if (target == scenes.rend()) {
        seek({0, 0, ""});
    } else {
        seek({target->time, target->number, ""});
    }
}

void Player::seek(const SeekTarget& target) {
    notice_.clear();
    const bool back = target.scene() ? target.time.has_value() : *target.time < machine_.now();
    if (!back) {
        machine_.seekForward(target);
    } else if (machine_.rewindable()) {
        machine_.seekBack(target);
    } else {
        notice_ = "this program cannot seek back";
        updateStatus();
    }
}

void Player::landed(const SeekTarget& target, bool waitingForKey) {
    if (waitingForKey) {
        notice_ = "the seek stopped at " + clockText(machine_.now()) + ": the movie waits for a key";
    } else if (target.scene() && !machine_.scenes().empty()) {
        const SceneMark& scene = machine_.scenes().back();
        notice_ = "scene " + std::to_string(scene.number) + ": " + scene.name;
    } else {
        notice_.clear();
    }
    updateStatus();
}

void Player::updateStatus() {
    std::string status = paused_ ? "paused" : "";
    if (!notice_.empty()) status += (status.empty() ? "" : " - ") + notice_;
    frontend_.showStatus(status);
}
