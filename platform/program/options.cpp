// Parsing and checking the programs' command line.
#include "platform/program/options.h"

#include <string_view>

#include "platform/keyscript.h"

namespace {

Nanos secondsOption(std::string_view option, std::string_view text) {
    Nanos seconds = 0;
    if (!parseSeconds(text, seconds)) {
        throw UsageError(std::string(option) + ": '" + std::string(text) + "' is not a number of seconds");
    }
    return seconds;
}

int wholeOption(std::string_view option, std::string_view text, int low, int high) {
    int value = 0;
    if (text.empty() || text.size() > 4) throw UsageError(std::string(option) + " takes a whole number");
    for (const char c : text) {
        if (c < '0' || c > '9') throw UsageError(std::string(option) + " takes a whole number");
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) {
        throw UsageError(std::string(option) + " takes a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high));
    }
    return value;
}

SnapshotRequest snapshotOption(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals + 1 == text.size()) {
        throw UsageError("--snapshot takes SECONDS=FILE, e.g. 12.5=shot.png or end=shot.bin");
    }
    SnapshotRequest request;
    request.path = std::string(text.substr(equals + 1));
    const std::string_view when = text.substr(0, equals);
    if (when != "end") request.time = secondsOption("--snapshot", when);
    const bool bin =
        request.path.size() >= 4 && request.path.compare(request.path.size() - 4, 4, ".bin") == 0;
    if (!bin && !request.png())
        throw UsageError("--snapshot: '" + request.path + "' must end in .png or .bin");
    return request;
}

ColourDepth coloursOption(std::string_view text) {
    if (text == "24bit") return ColourDepth::truecolour;
    if (text == "256") return ColourDepth::palette256;
    if (text == "16") return ColourDepth::palette16;
    throw UsageError("--colours takes 24bit, 256 or 16");
}

}  // namespace

ProgramOptions parseOptions(int argc, char** argv) {
    ProgramOptions options;
    bool window = false, headless = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        bool inlineValue = false;
        if (arg.starts_with("--") && arg.find('=') != std::string_view::npos &&
            !arg.starts_with("--snapshot=")) {
            value = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
            inlineValue = true;
        } else if (arg.starts_with("--snapshot=")) {
            value = arg.substr(11);
            arg = "--snapshot";
            inlineValue = true;
        }
        const auto takeValue = [&]() -> std::string_view {
            if (inlineValue) return value;
            if (i + 1 >= argc) throw UsageError(std::string(arg) + " needs a value");
            return argv[++i];
        };
        const auto noValue = [&] {
            if (inlineValue) throw UsageError(std::string(arg) + " takes no value");
        };
        if (arg == "--help" || arg == "-h") {
            noValue();
            options.help = true;
        } else if (arg == "--version") {
            noValue();
            options.version = true;
        } else if (arg == "--window") {
            noValue();
            window = true;
        } else if (arg == "--headless") {
            noValue();
            headless = true;
        } else if (arg == "--keys") {
            options.keys = std::string(takeValue());
            options.keysGiven = true;
        } else if (arg == "--record") {
            options.record = std::string(takeValue());
        } else if (arg == "--video") {
            options.video = std::string(takeValue());
        } else if (arg == "--trace") {
            options.trace = std::string(takeValue());
        } else if (arg == "--snapshot") {
            options.snapshots.push_back(snapshotOption(takeValue()));
        } else if (arg == "--max-seconds") {
            options.maxTime = secondsOption("--max-seconds", takeValue());
        } else if (arg == "--scale") {
            options.scale = wholeOption("--scale", takeValue(), 1, 16);
        } else if (arg == "--colours" || arg == "--colors") {
            options.colours = coloursOption(takeValue());
        } else if (arg.starts_with("-")) {
            throw UsageError("unknown option '" + std::string(arg) + "'");
        } else {
            throw UsageError("unexpected argument '" + std::string(arg) + "'");
        }
    }
    if (options.help || options.version) return options;
    if (window && headless) throw UsageError("--window and --headless exclude each other");
    if (headless) options.display = ProgramOptions::Display::headless;
    if (window) options.display = ProgramOptions::Display::window;
    if (!headless && options.keysGiven) throw UsageError("--keys goes with --headless");
    if (!headless && options.maxTime) throw UsageError("--max-seconds goes with --headless");
    for (const std::optional<std::string>* path : {&options.record, &options.video, &options.trace}) {
        if (*path && (*path)->empty()) throw UsageError("an output file name is empty");
    }
    if (options.keysGiven) {
        try {
            parseKeyScript(options.keys);
        } catch (const KeyScriptError& error) {
            throw UsageError(std::string("--keys: ") + error.what());
        }
    }
    return options;
}

std::string usageText(const char* program) {
    return std::string("Usage: ") + program + R"( [OPTION]...
Plays the movie on the PC colour text screen: in this terminal (the default), in a
window, or headless on a virtual clock.

  --window                play in a window (720x400 VGA picture, custom fonts)
  --headless              no display and no waiting: the movie runs on a virtual clock
  --keys SCRIPT           with --headless: the keys the viewer types, e.g. "n 2 n Esc@600"
                          (a key, optionally @SECONDS at that movie time or +SECONDS
                          after the previous key; names: Esc Enter Space Tab Backspace
                          Up Down Left Right Home End PgUp PgDn Insert Delete F1..F12
                          Alt+<letter or digit>)
  --max-seconds N         with --headless: stop after N seconds of movie time
                          (default 3600)
  --record FILE.cast      also write the run as an asciicast v2 recording
  --video FILE            also write the run as a video through ffmpeg
                          (.mp4, .webm, .mkv or .gif)
  --snapshot SECONDS=FILE write the screen at that movie time (or "end") as .png or
                          .bin (the 4000 cell bytes); may be given many times
  --trace FILE            write the machine's events as JSON lines
  --scale N               scale of the window, PNG snapshots and video (1..16)
  --colours 24bit|256|16  force the terminal's colour depth
  --help                  show this help and exit
  --version               show the version and exit

Keys while playing: any key cuts a pause short, Esc during a pause ends the movie,
Ctrl+C quits at once.
Exit codes: 0 the movie ended (normally or by Esc); 1 an output file could not be
written; 2 a usage error or no usable terminal or display; 3 a headless run stopped
(its key script ran out where a key was needed, or its time limit passed).
)";
}
