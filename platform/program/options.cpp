// Parsing and checking the programs' command line.
#include "platform/program/options.h"

#include <cstdint>
#include <string_view>

#include <sys/stat.h>

#include <utility>
#include <vector>

#include "platform/keyscript.h"
#include "platform/output_file.h"
#include "platform/record/video_formats.h"

namespace {

// Turns a failed parse into a UsageError that names the option and quotes the text. `option` is a
// parameter because --max-seconds, --start and the time part of --snapshot share this.
Nanos secondsOption(std::string_view option, std::string_view text) {
    Nanos seconds = 0;
    if (!parseSeconds(text, seconds)) {
        throw UsageError(std::string(option) + ": '" + std::string(text) + "' is not a number of seconds");
    }
    return seconds;
}

// Reads digits by hand, so a sign, a space or a decimal point is refused; `low` and `high` are
// both allowed values.
int wholeOption(std::string_view option, std::string_view text, int low, int high) {
    int value = 0;
    // Four digits keep `value` at 9999 or less, so the sum below cannot overflow an int. Leading
    // zeros count: 0016 is read as 16, 00016 is refused.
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

// Splits at the first '=', so the file name may hold others: 12.5=a=b.png gives the time 12.5 and
// the file a=b.png.
SnapshotRequest snapshotOption(std::string_view text) {
    const std::size_t equals = text.find('=');
    // `equals + 1 == text.size()` catches a missing file name, as in 12.5=; an empty time gets
    // past here and is left to secondsOption.
    if (equals == std::string_view::npos || equals + 1 == text.size()) {
        throw UsageError("--snapshot takes SECONDS=FILE, e.g. 12.5=shot.png or end=shot.bin");
    }
    SnapshotRequest request;
    request.path = std::string(text.substr(equals + 1));
    const std::string_view when = text.substr(0, equals);
    // For "end" the request's time keeps its initial value, which is how the two cases are told
    // apart later.
    if (when != "end") request.time = secondsOption("--snapshot", when);
    // The size test must come first: with a path shorter than four characters, size() - 4 would
    // wrap round to a huge position and compare would throw. The match is case-sensitive.
    const bool bin =
        request.path.size() >= 4 && request.path.compare(request.path.size() - 4, 4, ".bin") == 0;
    if (!bin && !request.png())
        throw UsageError("--snapshot: '" + request.path + "' must end in .png or .bin");
    return request;
}

// A size in bytes: a whole number with K, M or G for 1024, 1024^2, 1024^3; from 1K, so
// that a recording holds its header and a frame, to 1024G.
std::uint64_t sizeOption(std::string_view option, std::string_view text) {
    // Built before any check because three different failures below throw this same text.
    const std::string reason = std::string(option) + ": '" + std::string(text) +
                               "' is not a size (a whole number of bytes with K, M or G, from 1K to 1024G)";
    std::uint64_t unit = 1;
    // The empty test guards back(), which needs at least one character. Suffixes are capitals; a
    // small k stays in the text and fails the digit test.
    if (!text.empty() && std::string_view("KMG").find(text.back()) != std::string_view::npos) {
        unit = text.back() == 'K' ? 1ull << 10 : text.back() == 'M' ? 1ull << 20 : 1ull << 30;
        text.remove_suffix(1);
    }
    // A lone K is empty by now and fails here. 1024G written out in bytes is 1099511627776, 13
    // digits, so the cap admits the largest size and keeps `value` far below the 64-bit limit.
    if (text.empty() || text.size() > 13) throw UsageError(reason);
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') throw UsageError(reason);
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Dividing the limit, not multiplying the value, avoids overflow: with G the quotient is 1024,
    // so 1024G passes and 1025G fails. The product is worked out after that test has bounded it.
    // At the low end 1023 fails and 1K passes.
    if (value > (1ull << 40) / unit || value * unit < 1024) throw UsageError(reason);
    return value * unit;
}

// Exact decimals, so that 0.25 and 4 are in range and 4.0001 is not.
double speedOption(std::string_view text) {
    // Borrows the seconds parser to read a plain decimal as a count of billionths, so the range is
    // checked before floating point comes in: 0.25 becomes 250000000, exactly the lower bound.
    Nanos billionths = 0;
    if (!parseSeconds(text, billionths) || billionths < nanosPerSecond / 4 ||
        billionths > 4 * nanosPerSecond) {
        throw UsageError("--speed takes a number from 0.25 to 4");
    }
    // The cast comes before the division so that the fraction survives: 250000000 gives 0.25.
    return static_cast<double>(billionths) / nanosPerSecond;
}

// An empty result means the same as leaving the option out, so a later auto also undoes an earlier
// choice.
std::optional<ColourDepth> coloursOption(std::string_view text) {
    if (text == "auto") return std::nullopt;
    if (text == "palette") return ColourDepth::terminalPalette;
    if (text == "24bit") return ColourDepth::truecolour;
    if (text == "256") return ColourDepth::palette256;
    if (text == "16") return ColourDepth::palette16;
    throw UsageError("--colours takes auto, palette, 24bit, 256 or 16");
}

GraphicsChoice graphicsOption(std::string_view text) {
    if (text == "auto") return GraphicsChoice::automatic;
    if (text == "sixel") return GraphicsChoice::sixel;
    if (text == "kitty") return GraphicsChoice::kitty;
    if (text == "off") return GraphicsChoice::off;
    throw UsageError("--graphics takes auto, sixel, kitty or off");
}

// startMachine takes any name other than oscar to mean the hardcore font, so this check is what
// keeps a misspelt name from choosing one. A new font needs a change in both places.
std::string fontOption(std::string_view text) {
    if (text != "oscar" && text != "hardcore") throw UsageError("--font takes oscar or hardcore");
    return std::string(text);
}

// What the command line asks for, before the display's options are checked together.
struct CommandLine {
    ProgramOptions options;
    // Kept apart from `options.display` until checkDisplay has run; written there directly, the
    // later of two contradictory options would silently win.
    bool window = false, headless = false;
};

// One option: its name, whether it takes a value (as the next argument or after '='),
// and what it sets. A new option is one more row.
struct OptionRow {
    // Spelt with its dashes, as typed. The names are string literals, so views of them stay valid
    // for the whole run.
    std::string_view name;
    bool takesValue;
    // A plain function pointer, so a row's lambda cannot capture anything. It may throw
    // UsageError; for an option without a value it is passed an empty view.
    void (*apply)(CommandLine& line, std::string_view value);
};

// A repeated option overwrites its earlier value, except --snapshot, which adds to a list. Each
// alias has a row of its own, and the order here is the order knownOptions reports.
constexpr OptionRow optionTable[] = {
    {"--help", false, [](CommandLine& c, std::string_view) { c.options.help = true; }},
    {"-h", false, [](CommandLine& c, std::string_view) { c.options.help = true; }},
    {"--version", false, [](CommandLine& c, std::string_view) { c.options.version = true; }},
    {"--window", false, [](CommandLine& c, std::string_view) { c.window = true; }},
    {"--headless", false, [](CommandLine& c, std::string_view) { c.headless = true; }},
    {"--keys",
     true,
     [](CommandLine& c, std::string_view v) {
         c.options.keys = v;
         // Recorded separately so that an empty script still counts as given and is checked in
         // checkTogether.
         c.options.keysGiven = true;
     }},
    {"--record", true, [](CommandLine& c, std::string_view v) { c.options.record = std::string(v); }},
    {"--video", true, [](CommandLine& c, std::string_view v) { c.options.video = std::string(v); }},
    {"--video-lossless", false, [](CommandLine& c, std::string_view) { c.options.videoLossless = true; }},
    {"--export-pictures",
     true,
     [](CommandLine& c, std::string_view v) { c.options.exportPictures = std::string(v); }},
    {"--font", true, [](CommandLine& c, std::string_view v) { c.options.font = fontOption(v); }},
    {"--force", false, [](CommandLine& c, std::string_view) { c.options.force = true; }},
    {"--trace", true, [](CommandLine& c, std::string_view v) { c.options.trace = std::string(v); }},
    {"--record-limit",
     true,
     [](CommandLine& c, std::string_view v) { c.options.recordLimit = sizeOption("--record-limit", v); }},
    {"--snapshot",
     true,
     [](CommandLine& c, std::string_view v) { c.options.snapshots.push_back(snapshotOption(v)); }},
    {"--max-seconds",
     true,
     [](CommandLine& c, std::string_view v) { c.options.maxTime = secondsOption("--max-seconds", v); }},
    {"--scale",
     true,
     [](CommandLine& c, std::string_view v) { c.options.scale = wholeOption("--scale", v, 1, 16); }},
    {"--colours", true, [](CommandLine& c, std::string_view v) { c.options.colours = coloursOption(v); }},
    {"--colors", true, [](CommandLine& c, std::string_view v) { c.options.colours = coloursOption(v); }},
    {"--graphics", true, [](CommandLine& c, std::string_view v) { c.options.graphics = graphicsOption(v); }},
    {"--start",
     true,
     [](CommandLine& c, std::string_view v) { c.options.start = secondsOption("--start", v); }},
    {"--scene",
     true,
     [](CommandLine& c, std::string_view v) {
         // An empty name can arrive through --scene= and must stop here: seekToStart would find no
         // non-digit in it, take it for a number, and std::stoi would throw.
         if (v.empty()) throw UsageError("--scene takes a scene's number or name");
         c.options.scene = std::string(v);
     }},
    {"--list-scenes", false, [](CommandLine& c, std::string_view) { c.options.listScenes = true; }},
    {"--speed", true, [](CommandLine& c, std::string_view v) { c.options.speed = speedOption(v); }},
};

// Names must match in full; abbreviations are not recognised. The reference points into the static
// table, and a failed search throws, so callers have no missing case to handle.
const OptionRow& findOption(std::string_view name) {
    for (const OptionRow& row : optionTable) {
        if (row.name == name) return row;
    }
    // The leading dash just picks the wording: a mistyped option or a stray word, since the
    // programs take no positional arguments.
    if (name.starts_with("-")) throw UsageError("unknown option '" + std::string(name) + "'");
    throw UsageError("unexpected argument '" + std::string(name) + "'");
}

// No two outputs into one file, and none over the program itself; a device such as
// /dev/null may take several.
void checkOutputFiles(const ProgramOptions& options) {
    // Pairs each path with the option that asked for it, so that a clash can name both. The folder
    // of --export-pictures is not among them.
    std::vector<std::pair<std::string_view, std::string>> outputs;
    if (options.record) outputs.emplace_back("--record", *options.record);
    if (options.video) outputs.emplace_back("--video", *options.video);
    if (options.trace) outputs.emplace_back("--trace", *options.trace);
    for (const SnapshotRequest& request : options.snapshots) outputs.emplace_back("--snapshot", request.path);
    for (auto output = outputs.begin(); output != outputs.end(); ++output) {
        const auto& [option, path] = *output;
        // On Linux this link leads to the running executable. The test stands before the device
        // exemption and covers each output in turn.
        if (sameFile(path, "/proc/self/exe"))
            throw UsageError(std::string(option) + ": '" + path + "' is the program itself");
        struct stat status {};
        // stat follows links, so a link to /dev/null counts as a device too. When it fails, as for
        // a file not yet created, the path still goes through the comparison below.
        if (::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode)) continue;
        // Compares with the earlier outputs alone, so each pair is looked at once and the message
        // names them in the order they were collected.
        for (auto other = outputs.begin(); other != output; ++other) {
            if (sameFile(other->second, path)) {
                throw UsageError(std::string(other->first) + " '" + other->second + "' and " +
                                 std::string(option) + " '" + path + "' are the same file");
            }
        }
    }
    // Asked just whether the file's ending is known; the encoding it returns is dropped. This
    // turns a bad name into a usage error before any output is opened.
    if (options.video && !videoEncoding(*options.video, 2, false))
        throw UsageError("--video: '" + *options.video + "' must end in .mp4, .webm, .mkv or .gif");
}

// The display asked for: one at most, and the options that need it.
void checkDisplay(CommandLine& line) {
    // Must come before the assignments below, where window would otherwise override headless. With
    // neither flag, `display` keeps its default, the terminal.
    if (line.window && line.headless) throw UsageError("--window and --headless exclude each other");
    if (line.headless) line.options.display = ProgramOptions::Display::headless;
    if (line.window) line.options.display = ProgramOptions::Display::window;
    // Session reads `maxTime` for a headless run alone, so elsewhere the limit would be ignored
    // without a word. Presence is tested, not value, so a limit of 0 is refused too.
    if (!line.headless && line.options.maxTime) throw UsageError("--max-seconds goes with --headless");
}

// Options that go with another, or exclude one, and names that must not be empty.
void checkCompanions(const CommandLine& line) {
    const ProgramOptions& options = line.options;
    if (options.videoLossless && !options.video) throw UsageError("--video-lossless goes with --video");
    // When both are given without --export-pictures, the message names --font.
    if (!options.exportPictures && (options.font || options.force))
        throw UsageError(std::string(options.font ? "--font" : "--force") + " goes with --export-pictures");
    if (options.exportPictures && options.exportPictures->empty())
        throw UsageError("an output folder name is empty");
    // The exact comparison with a double is sound here: 1 is the default, and --speed 1 divides
    // two equal numbers, giving exactly 1. So --speed 1 is accepted headless.
    if (line.headless && options.speed != 1) throw UsageError("--speed goes with a screen");
    if (options.start && options.scene) throw UsageError("--start and --scene exclude each other");
    // The pointers avoid copying the strings; `*path` is the optional and `**path` would be the
    // name. Snapshots need no row, as snapshotOption has already refused an empty file name.
    for (const std::optional<std::string>* path : {&options.record, &options.video, &options.trace}) {
        if (*path && (*path)->empty()) throw UsageError("an output file name is empty");
    }
}

// The display's options and the outputs, checked together once every option is read.
void checkTogether(CommandLine& line) {
    checkDisplay(line);
    // Runs before checkOutputFiles so that an empty output name gets its own message and is never
    // compared as a path.
    checkCompanions(line);
    const ProgramOptions& options = line.options;
    checkOutputFiles(options);
    if (options.keysGiven) {
        try {
            // The result is dropped, since Session parses the script again. Parsing here turns a
            // KeyScriptError into a UsageError, which startMachine catches; around Session it
            // catches other types.
            parseKeyScript(options.keys);
        } catch (const KeyScriptError& error) {
            throw UsageError(std::string("--keys: ") + error.what());
        }
    }
}

}  // namespace

// The returned names are views of the table's literals, so they need no owner and may outlive the
// vector.
std::vector<OptionName> knownOptions() {
    std::vector<OptionName> names;
    for (const OptionRow& row : optionTable) names.push_back({row.name, row.takesValue});
    return names;
}

// Reads every argument first and checks combinations afterwards, so the order of options does not
// matter. --help does not stop the reading: an unknown option after it is still an error.
ProgramOptions parseOptions(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        std::optional<std::string_view> value;
        // Splits long options alone, at the first '=': --snapshot=12.5=shot.png leaves
        // 12.5=shot.png for snapshotOption. -h=x is looked up whole and is unknown.
        if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != name.npos) {
            // Taken before `name` is shortened on the next line, which would cut the value off.
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const OptionRow& row = findOption(name);
        // Tests whether a value is present, not whether it has text, so --force= is refused as
        // well.
        if (!row.takesValue && value) throw UsageError(std::string(name) + " takes no value");
        if (row.takesValue && !value) {
            if (i + 1 >= argc) throw UsageError(std::string(name) + " needs a value");
            // The next argument is taken whatever it looks like: --record --force records into a
            // file called --force. The increment keeps the loop from reading it again as an
            // option.
            value = argv[++i];
        }
        row.apply(line, value.value_or(std::string_view{}));
    }
    // Skipped for help and version, so --help works even beside --window --headless. Bad single
    // values have already thrown by this point.
    if (!line.options.help && !line.options.version) checkTogether(line);
    return line.options;
}

// The ranges, defaults and names in this text are written by hand, so a change to optionTable, to
// a limit above or to a default in ProgramOptions must be repeated here. `program` must not be
// null, as it is appended to a string.
std::string usageText(const char* program) {
    return std::string("Usage: ") + program + R"( [OPTION]...
Plays the movie on the PC colour text screen: in this terminal (the default), in a
window, or headless on a virtual clock.

  --window                play in a window (720x400 VGA picture, custom fonts)
  --headless              no display and no waiting: the movie runs on a virtual clock
  --keys SCRIPT           the keys the viewer types, e.g. "n 2 n Esc@600": a key,
                          optionally @SECONDS at that movie time or +SECONDS after the
                          previous key, else typed when the movie asks for a key (names:
                          Esc Enter Space Tab Backspace Up Down Left Right Home End PgUp
                          PgDn Insert Delete F1..F12 Alt+<letter or digit>); on a screen
                          the answers given in advance, and the viewer can still type
  --start SECONDS         begin at that movie time (headless: the outputs begin there)
  --scene N|NAME          begin at that scene (see --list-scenes)
  --list-scenes           print the movie's scenes: number, name, start time in seconds
                          on the default answers
  --speed X               run the movie clock at X times the wall clock (0.25 to 4)
  --max-seconds N         with --headless: stop after N seconds of movie time
                          (default 3600)
  --record FILE.cast      also write the run as an asciicast v2 recording
  --video FILE            also write the run as a video through ffmpeg: .mp4 (H.264)
                          and .webm (VP9) that every player takes, .mkv lossless, .gif
  --video-lossless        with --video: .mp4 and .webm lossless too (RGB, exact colours)
  --export-pictures DIR   write every picture of the movie into DIR as .ans (with its
                          SAUCE record), .bin and .png, with an index.html, and exit
  --font oscar|hardcore   with --export-pictures: the .png files in the movie's font
  --force                 with --export-pictures: write into a DIR that has files
  --snapshot SECONDS=FILE write the screen at that movie time (or "end") as .png or
                          .bin (the 4000 cell bytes); may be given many times
  --trace FILE            write the machine's events as JSON lines
  --record-limit SIZE     a recording or trace ends, complete, at this size
                          (default 512M; suffixes K, M, G)
  --scale N               scale of the window, PNG snapshots and video (1..16; video 2)
  --colours auto|palette|24bit|256|16
                          the terminal's colours: palette sets the terminal's own 16
                          colours from the colour table (given back at exit); auto
                          (the default) uses it where the terminal answers for them;
                          --colors is the same
  --graphics auto|sixel|kitty|off
                          draw the VGA picture in the terminal as images (auto: in a
                          terminal with Sixel or kitty graphics, once the movie has
                          loaded one of its own fonts)
  -h, --help              show this help and exit
  --version               show the version and exit

Player keys: Ctrl+S pauses (again, or Ctrl+Q, resumes; in the window also Pause),
Ctrl+B / Ctrl+F go 10 seconds back / forward, Ctrl+P / Ctrl+N to the previous / next
scene, Ctrl+G shows the keys. A seek forward stops where the movie waits for a key.
Movie keys: any key cuts a pause short, Esc during a pause ends the movie, Ctrl+C
quits at once.
Exit codes: 0 the movie ended (normally or by Esc); 1 an output file could not be
written; 2 a usage error or no usable terminal or display; 3 a headless run stopped
(its key script ran out where a key was needed, or its time limit passed).
)";
}
