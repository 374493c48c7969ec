// A PNG snapshot of movie one's chase picture as the programs write it (a palette image)
// against the straightforward RGB writer, in time and in bytes.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/micro/registry.h"
#include "bench/support/catalogue_pictures.h"
#include "bench/support/rgb_png.h"
#include "platform/png.h"

namespace {

RgbImage chaseImage() { return rasterImage(adapterShowing("M1-17"), 0); }

}  // namespace

void registerSnapshotBenchmarks() {
    const RgbImage image = chaseImage();
    const std::string stem =
        std::filesystem::temp_directory_path() / ("snapshot-bench-" + std::to_string(getpid()));
    const std::string ours = stem + ".png", reference = stem + "-rgb.png";
    // The files the benchmark rewrites go when the program ends.
    static struct Scratch {
        std::vector<std::string> files;
        ~Scratch() {
            for (const std::string& file : files) std::filesystem::remove(file);
        }
    } scratch;
    scratch.files = {ours, reference};
    writePng(ours, image);
    writeRgbPng(reference, image);
    const auto oursBytes = static_cast<double>(std::filesystem::file_size(ours));
    const auto referenceBytes = static_cast<double>(std::filesystem::file_size(reference));
    addMicroPair(
        {"snapshot/png", "PNG snapshot of the chase picture M1-17 (720x400), written to a file", "files", 1},
        [image, ours](benchmark::State& run) {
            for (auto _ : run) writePng(ours, image);
        },
        [image, reference](benchmark::State& run) {
            for (auto _ : run) writeRgbPng(reference, image);
        });
    addMicroRow({"PNG snapshot bytes of the chase picture M1-17",
                 fixed(oursBytes, 0) + " bytes (palette image)",
                 "RGB writer " + fixed(referenceBytes, 0) + " bytes; limit 1.00x",
                 ratioText(oursBytes, referenceBytes),
                 oursBytes <= referenceBytes ? "met" : "missed",
                 microCommand("snapshot/png")});
}
