// The programs' command line: how the machine is shown or driven, never the movie.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontends.h"
#include "platform/snapshot.h"

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ProgramOptions {
    enum class Display { terminal, window, headless } display = Display::terminal;
    std::string keys;
    bool keysGiven = false;
    std::optional<std::string> record, video, trace;
    std::vector<SnapshotRequest> snapshots;
    std::optional<Nanos> maxTime;
    std::uint64_t recordLimit = std::uint64_t{512} << 20;  // bytes of a recording or a trace
    bool videoLossless = false;
    std::optional<std::string> exportPictures;  // the folder
    std::optional<std::string> font;            // oscar or hardcore, for the exported pictures
    bool force = false;
    int scale = 0;                       // 0: the largest that fits (window), 1 (PNG), 2 (video)
    std::optional<ColourDepth> colours;  // none: the best the terminal offers
    GraphicsChoice graphics = GraphicsChoice::automatic;
    std::optional<Nanos> start;        // --start: a movie time to begin at
    std::optional<std::string> scene;  // --scene: a scene's number or name to begin at
    bool listScenes = false;
    double speed = 1;  // movie clock over wall clock, 0.25 to 4
    bool help = false, version = false;
};

// Throws UsageError with a one-line reason.
ProgramOptions parseOptions(int argc, char** argv);

std::string usageText(const char* program);

// Every option the parser knows, in its table's order, for the help's, the manual's and
// the shell completions' checks and for the completions' generator.
struct OptionName {
    std::string_view name;
    bool takesValue;
};
std::vector<OptionName> knownOptions();
