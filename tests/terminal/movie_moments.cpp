// Snapshot arguments and their reading back.
#include "tests/terminal/movie_moments.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/raster/png_reader.h"

namespace {

// At one every half second from 4 s, the last falls at 33.5 s.
constexpr int snapshotCount = 60;

std::string snapshotPath(const std::string& dir, int i) { return dir + "/s" + std::to_string(i) + ".png"; }

}  // namespace

std::vector<std::string> momentArguments(const std::string& dir) {
    std::vector<std::string> args = {"--trace", dir + "/trace.jsonl"};
    for (int i = 0; i < snapshotCount; ++i) {
        args.push_back("--snapshot");
        // Integer division gives the whole seconds and odd numbers add the half: i = 5 asks for
        // 6.5 s in s5.png.
        args.push_back(std::to_string(4 + i / 2) + (i % 2 ? ".5" : "") + "=" + snapshotPath(dir, i));
    }
    return args;
}

StillStretch longestStillStretch(const std::string& dir) {
    std::vector<RgbImage> snapshots;
    // Stops at the first missing number, so a shorter run yields fewer pictures.
    for (int i = 0; std::filesystem::exists(snapshotPath(dir, i)); ++i)
        snapshots.push_back(readPng(snapshotPath(dir, i)));
    StillStretch best;
    const int taken = static_cast<int>(snapshots.size());
    for (int start = 0; start < taken;) {
        int length = 1;
        while (start + length < taken && snapshots[start + length].pixels == snapshots[start].pixels)
            ++length;
        // Strictly longer, so the earliest of equal stretches wins; dividing by 2.0 keeps the half
        // second.
        if (length > best.snapshots) best = {snapshots[start], 4 + start / 2.0, length};
        start += length;
    }
    return best;
}

bool fontLoaded(const std::string& dir) {
    // A trace that cannot be opened reads as empty text, which gives false.
    std::ifstream trace(dir + "/trace.jsonl");
    const std::string events((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
    return events.find("\"font_load\"") != std::string::npos;
}
