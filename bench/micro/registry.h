// The micro benchmarks as pairs: each step of ours next to a straightforward reference
// of the same job, registered with Google Benchmark and later turned into table rows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/results_table.h"

struct MicroFigure {
    std::string name;         // Google Benchmark name: "uncrunch/M1-07"; the reference is name + "/reference"
    std::string description;  // the table's figure column
    std::string items;        // what an iteration handles: "cells", "steps", "bytes"
    double itemsPerIteration = 1;
};

using BenchmarkBody = std::function<void(benchmark::State&)>;

// `reference` may be empty where no straightforward version is cheap to keep.
void addMicroPair(const MicroFigure& figure, BenchmarkBody ours, BenchmarkBody reference);
// A figure that is not a time (bytes of a frame against their least possible number).
void addMicroRow(ResultRow row);

const std::vector<MicroFigure>& microFigures();
const std::vector<ResultRow>& microRows();

// The table's command for a pair.
std::string microCommand(const std::string& name);

// Each file's registration, called once from main before the run.
void registerUncrunchBenchmarks();
void registerFadeBenchmarks();
void registerChaseBenchmarks();
void registerEncoderBenchmarks();
void registerRasterBenchmarks();
void registerKeyParserBenchmarks();
void registerSnapshotBenchmarks();
