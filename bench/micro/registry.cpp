// The pairs and the extra rows of the micro benchmarks.
#include "bench/micro/registry.h"

namespace {

// Holds the benchmark figures and extra result rows in two function-local lists, built on first
// use and kept in the order added. Registration fills them; the accessors hand out read-only
// references for building the table after the run.
std::vector<MicroFigure>& figures() {
    static std::vector<MicroFigure> all;
    return all;
}

std::vector<ResultRow>& rows() {
    static std::vector<ResultRow> all;
    return all;
}

}  // namespace

void addMicroPair(const MicroFigure& figure, BenchmarkBody ours, BenchmarkBody reference) {
    figures().push_back(figure);
    benchmark::RegisterBenchmark(figure.name.c_str(), std::move(ours));
    // An empty function tests false, so such a pair registers one benchmark.
    if (reference) benchmark::RegisterBenchmark((figure.name + "/reference").c_str(), std::move(reference));
}

void addMicroRow(ResultRow row) { rows().push_back(std::move(row)); }

const std::vector<MicroFigure>& microFigures() { return figures(); }
const std::vector<ResultRow>& microRows() { return rows(); }

std::string microCommand(const std::string& name) {
    // The anchors limit the filter to the name and its reference, leaving out longer names.
    return "build/bench/micro_benchmarks --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true "
           "--benchmark_filter='^" +
           name + "(/reference)?$'";
}
