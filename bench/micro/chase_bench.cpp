// chaseScrollStep on a page holding movie one's chase picture, against cell-by-cell
// loops that rotate and sway the same bands; and the terminal bytes of a chase step
// against the least any encoder needs, cell by cell and with the terminal's editing.
#include <algorithm>
#include <array>
#include <stdexcept>

#include "bench/micro/registry.h"
#include "bench/support/catalogue_pictures.h"
#include "bench/support/reference_encoder.h"
#include "engine/effects.h"
#include "engine/pictures.h"
#include "platform/terminal/encoder.h"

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

// The shift of up to 4 cells that leaves fewest of a row's cells different, if that
// pays for its edits; 0 when none does.
int bestShift(const CellLook* was, const CellLook* now) {
    constexpr int columns = VideoAdapter::columns;
    int direct = 0;
    for (int c = 0; c < columns; ++c) direct += was[c].sameOnScreen(now[c]) ? 0 : 1;
    int best = 0, bestCells = direct;
    for (int shift = -4; shift <= 4; ++shift) {
        if (shift == 0) continue;
        int cells = 0;
        for (int c = 0; c < columns; ++c) {
            const int from = c - shift;
            cells += from >= 0 && from < columns && was[from].sameOnScreen(now[c]) ? 0 : 1;
        }
        // Two 3-byte edits are worth about one more cell of glyph and colour.
        if (cells + 1 < bestCells) {
            best = shift;
            bestCells = cells;
        }
    }
    return best;
}

// The least bytes of a step where the terminal may move each row sideways: per row the
// cheaper of its changed cells and, for the best shift of up to 4 cells, a delete and an
// insert ("ESC [ P", "ESC [ @") at the row's two edges, a byte at least for each of the
// two cursor moves that reach them, and the cells still different, shifted in cells
// counting as changed. Moves to the changed cells are free, as in the cell-by-cell least.
std::size_t leastBytesWithEditing(const PageLooks& before, const PageLooks& after) {
    constexpr int columns = VideoAdapter::columns;
    PageLooks shifted = before;
    std::size_t edits = 0;
    const CellLook erased{0xFFFFFFFF, {}, {}};
    for (int row = 0; row < VideoAdapter::rows; ++row) {
        const CellLook* was = &before[static_cast<std::size_t>(row * columns)];
        const CellLook* now = &after[static_cast<std::size_t>(row * columns)];
        const int best = bestShift(was, now);
        if (best == 0) continue;
        edits += 8;
        for (int c = 0; c < columns; ++c) {
            const int from = c - best;
            shifted[static_cast<std::size_t>(row * columns + c)] =
                from >= 0 && from < columns ? was[from] : erased;
        }
    }
    return edits + leastFrameBytes(shifted, after);
}

// Forty chase steps (a sway cycle) encoded one by one after the picture's first frame.
void addChaseBytesRow(const Page& start) {
    VideoAdapter video;
    video.cells = start;
    video.cursorStart = video.cursorEnd = 0x20;
    TerminalEncoder ours(ColourDepth::truecolour, {.editCharacters = true});
    ReferenceEncoder repaint;
    ours.encode(video, 0);
    repaint.encode(video, 0);
    cellMemory = video.cells.data();
    chasePhase = 1;
    std::vector<double> oursBytes, repaintBytes, cellLeast, editLeast;
    for (int step = 0; step < 40; ++step) {
        const PageLooks before = pageLooks(video, 0);
        chaseScrollStep();
        const PageLooks after = pageLooks(video, 0);
        oursBytes.push_back(static_cast<double>(ours.encode(video, 0).size()));
        repaintBytes.push_back(static_cast<double>(repaint.encode(video, 0).size()));
        cellLeast.push_back(static_cast<double>(leastFrameBytes(before, after)));
        editLeast.push_back(static_cast<double>(leastBytesWithEditing(before, after)));
    }
    cellMemory = nullptr;
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const auto largest = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    const double limit = std::min(1100.0, 1.5 * largest(editLeast));
    addMicroRow(
        {"chase step of M1-17 in 24-bit colour, bytes (a 40-step sway cycle; the terminal moves the bands)",
         fixed(median(oursBytes), 0) + " bytes (median; largest " + fixed(largest(oursBytes), 0) + ")",
         "least with editing " + fixed(median(editLeast), 0) + " (largest " + fixed(largest(editLeast), 0) +
             "); least cell by cell " + fixed(median(cellLeast), 0) + "; full repaint " +
             fixed(median(repaintBytes), 0) + "; limit " + fixed(limit, 0) +
             " for the largest (1.5x the least with editing, at most 1,100)",
         ratioText(largest(oursBytes), limit),
         largest(oursBytes) <= limit ? "met" : "missed",
         microCommand("chase/chaseScrollStep")});
}

}  // namespace

void registerChaseBenchmarks() {
    const Page start = chasePage();
    checkSameSteps(start);
    addChaseBytesRow(start);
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
