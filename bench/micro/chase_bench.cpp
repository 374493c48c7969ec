// chaseScrollStep on a page holding movie one's chase picture, against cell-by-cell
// loops that rotate and sway the same bands.
#include <array>
#include <stdexcept>

#include "bench/micro/registry.h"
#include "bench/support/catalogue_pictures.h"
#include "engine/effects.h"
#include "engine/pictures.h"

namespace {

using Page = std::array<std::uint8_t, screenBytes>;

struct CellPair {
    std::uint8_t ch, attribute;
};

CellPair cellAt(const Page& page, int row, int column) {
    const int at = 160 * row + 2 * column;
    return {page[at], page[at + 1]};
}

void setCell(Page& page, int row, int column, CellPair cell) {
    const int at = 160 * row + 2 * column;
    page[at] = cell.ch;
    page[at + 1] = cell.attribute;
}

void referenceChaseStep(Page& page, std::uint8_t& phase) {
    for (int row = 0; row < 12; ++row) {
        const CellPair first = cellAt(page, row, 0);
        for (int column = 0; column < 79; ++column) setCell(page, row, column, cellAt(page, row, column + 1));
        setCell(page, row, 79, first);
    }
    const bool left = phase == 1 || phase == 31;
    const bool right = phase == 11 || phase == 21;
    for (int row = 12; row < 24; ++row) {
        if (left) {
            for (int column = 0; column < 79; ++column)
                setCell(page, row, column, cellAt(page, row, column + 1));
        } else if (right) {
            for (int column = 79; column > 0; --column)
                setCell(page, row, column, cellAt(page, row, column - 1));
        }
    }
    if (phase == 40) phase = 0;
    ++phase;
}

// Movie one's chase backdrop, the picture its chase scrolls.
Page chasePage() {
    const BenchPicture picture = benchPicture("M1-17");
    Page page{};
    cellMemory = page.data();
    uncrunch(picture.bytes.data(), picture.target, static_cast<std::uint16_t>(picture.bytes.size()));
    return page;
}

// Forty steps, a whole sway cycle, from the same page: both must end alike.
void checkSameSteps(const Page& start) {
    Page ours = start;
    Page reference = start;
    cellMemory = ours.data();
    chasePhase = 1;
    std::uint8_t phase = 1;
    for (int step = 0; step < 40; ++step) {
        chaseScrollStep();
        referenceChaseStep(reference, phase);
    }
    if (ours != reference || phase != chasePhase) throw std::logic_error("the reference chase step differs");
}

}  // namespace

void registerChaseBenchmarks() {
    const Page start = chasePage();
    checkSameSteps(start);
    addMicroPair(
        {"chase/chaseScrollStep",
         "chaseScrollStep on the chase picture (a whole 40-step sway cycle)",
         "steps",
         40},
        [start](benchmark::State& state) {
            Page page = start;
            cellMemory = page.data();
            chasePhase = 1;
            for (auto _ : state) {
                for (int step = 0; step < 40; ++step) chaseScrollStep();
                benchmark::DoNotOptimize(page.data());
                benchmark::ClobberMemory();
            }
        },
        [start](benchmark::State& state) {
            Page page = start;
            std::uint8_t phase = 1;
            for (auto _ : state) {
                for (int step = 0; step < 40; ++step) referenceChaseStep(page, phase);
                benchmark::DoNotOptimize(page.data());
                benchmark::ClobberMemory();
            }
        });
}
