// micro_benchmarks: every pair run under Google Benchmark (console output as usual),
// and with --markdown FILE the medians as rows of the results table.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include "bench/micro/registry.h"

namespace {

// The console as usual, and each median kept by benchmark name (CPU nanoseconds an
// iteration: a shared machine takes the processor away now and then, which CPU time does
// not count).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Colours only for a person at a terminal, as the library's own reporter does.
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    std::map<std::string, double> medians;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // A run without repetitions has no aggregates: its one measurement stands in.
            if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1)) {
                medians[run.run_name.function_name] = run.GetAdjustedCPUTime() * nanosPer(run.time_unit);
            }
        }
    }

private:
    static double nanosPer(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1;
            case benchmark::kMicrosecond: return 1e3;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kSecond: return 1e9;
        }
        return 1;
    }
};

// "12.3 µs" from nanoseconds.
std::string duration(double nanos) {
    if (nanos < 1e3) return fixed(nanos, 1) + " ns";
    if (nanos < 1e6) return fixed(nanos / 1e3, 2) + " µs";
    return fixed(nanos / 1e6, 2) + " ms";
}

std::string rate(double itemsPerSecond, const std::string& items) {
    if (itemsPerSecond >= 1e9) return fixed(itemsPerSecond / 1e9, 2) + " G" + items + "/s";
    if (itemsPerSecond >= 1e6) return fixed(itemsPerSecond / 1e6, 1) + " M" + items + "/s";
    return fixed(itemsPerSecond / 1e3, 1) + " k" + items + "/s";
}

std::string measurement(const MicroFigure& figure, double nanos) {
    return duration(nanos) + " an iteration, " + rate(figure.itemsPerIteration * 1e9 / nanos, figure.items);
}

std::vector<ResultRow> timeRows(const std::map<std::string, double>& medians) {
    std::vector<ResultRow> rows;
    for (const MicroFigure& figure : microFigures()) {
        const auto ours = medians.find(figure.name);
        if (ours == medians.end()) continue;  // filtered out of this run
        ResultRow row{
            figure.description, measurement(figure, ours->second), "-", "-", "-", microCommand(figure.name)};
        if (const auto reference = medians.find(figure.name + "/reference"); reference != medians.end()) {
            row.limit = "reference " + measurement(figure, reference->second);
            row.ratio = ratioText(ours->second, reference->second);
            const double slower = ours->second / reference->second - 1;
            row.verdict = slower <= 0 ? "met" : "missed: " + fixed(100 * slower, 1) + "% slower";
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    std::string markdown;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--markdown") == 0 && i + 1 < argc) {
            markdown = argv[i + 1];
            for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

    registerUncrunchBenchmarks();
    registerFadeBenchmarks();
    registerChaseBenchmarks();
    registerEncoderBenchmarks();
    registerRasterBenchmarks();
    registerKeyParserBenchmarks();
    registerSnapshotBenchmarks();

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (markdown.empty()) return 0;

    std::vector<ResultRow> rows = timeRows(reporter.medians);
    rows.insert(rows.end(), microRows().begin(), microRows().end());
    std::ofstream out(markdown);
    out << markdownTable(rows);
    if (!out) {
        std::fprintf(stderr, "micro_benchmarks: cannot write %s\n", markdown.c_str());
        return 1;
    }
    return 0;
}
