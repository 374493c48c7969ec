// uncrunch of every catalogue picture of both movies, against a decoder that reads the
// stream a code at a time and writes the page a byte at a time.
#include <array>
#include <cstring>
#include <stdexcept>

#include "bench/micro/registry.h"
#include "bench/support/catalogue_pictures.h"
#include "engine/pictures.h"

namespace {

using Page = std::array<std::uint8_t, screenBytes>;

// Each code on its own, every byte through one bounds-checked store.
void referenceUncrunch(const std::uint8_t* bytes, std::uint16_t target, std::uint16_t length, Page& page) {
    // The attribute starts as black on black and carries over from cell to cell and row to row,
    // since only the colour and blink codes change it.
    std::uint8_t attribute = 0;
    std::size_t rowOrigin = target;
    std::size_t at = target;
    // Offsets outside the page are dropped, so a picture running past the end is clipped.
    const auto poke = [&page](std::size_t offset, std::uint8_t value) {
        if (offset < page.size()) page[offset] = value;
    };
    const auto put = [&](std::uint8_t ch) {
        // A cell is two bytes, character then attribute, and is written only when both fit.
        if (at + 1 < page.size()) {
            poke(at, ch);
            poke(at + 1, attribute);
        }
        // The position moves on even for a clipped cell, so later codes keep their place.
        at += 2;
    };
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t code = bytes[i];
        // Codes 0 to 15 replace the low four bits, the foreground, and keep background and blink.
        if (code < 16) {
            attribute = static_cast<std::uint8_t>((attribute & 0xF0) | code);
        } else if (code < 24) {
            // Codes 16 to 23 replace bits 4 to 6, the background. With attribute 0x07, code 20
            // gives (20 - 16) << 4 = 0x40 and so 0x47; the mask 0x8F keeps the blink bit.
            attribute = static_cast<std::uint8_t>((attribute & 0x8F) | (code - 16) << 4);
        } else if (code == 24) {
            // One row is 160 bytes, 80 cells of two. The new row starts under the picture's own
            // left edge, not at column 0, because rowOrigin began at target.
            rowOrigin += 160;
            at = rowOrigin;
        } else if (code == 25) {
            // A run whose operands are cut off by the end of the stream ends the drawing, so no
            // byte past length is read.
            if (i + 1 >= length) return;
            // The count is stored less one: 0 means one blank and 255 means 256.
            for (int n = bytes[++i] + 1; n > 0; --n) put(' ');
        } else if (code == 26) {
            if (i + 2 >= length) return;
            const int count = bytes[i + 1] + 1;
            const std::uint8_t ch = bytes[i + 2];
            // Steps over both operands; the loop's own increment steps over the code.
            i += 2;
            for (int n = count; n > 0; --n) put(ch);
        } else if (code == 27) {
            // Flips the blink bit, so a second 27 turns it off again.
            attribute ^= 0x80;
        } else if (code >= 32) {
            // Codes 28 to 31 match no branch and draw nothing.
            put(code);
        }
    }
}

Page& enginePage() {
    // The page is static so that cellMemory, through which uncrunch draws, still points at live
    // storage after the return.
    static Page page{};
    cellMemory = page.data();
    return page;
}

// The comparison only holds if both decoders draw the same page.
void checkSameDrawing(const BenchPicture& picture) {
    Page& ours = enginePage();
    // Both pages start from the same filler, so cells that a picture skips compare equal, and a
    // cell drawn by only one decoder shows up.
    ours.fill(0x5A);
    uncrunch(picture.bytes.data(), picture.target, static_cast<std::uint16_t>(picture.bytes.size()));
    Page reference;
    reference.fill(0x5A);
    referenceUncrunch(
        picture.bytes.data(), picture.target, static_cast<std::uint16_t>(picture.bytes.size()), reference);
    // This runs while the benchmarks are being registered, so a mismatch stops the program before
    // the pair is added.
    if (ours != reference)
        throw std::logic_error("the reference decoder draws " + picture.id + " differently");
}

void addPicturePair(const std::string& name,
                    const std::string& description,
                    const std::vector<BenchPicture>& pictures) {
    int cells = 0;
    for (const BenchPicture& picture : pictures) {
        checkSameDrawing(picture);
        cells += picture.cells;
    }
    // The engine's body comes first and the reference second. Both capture the pictures by value,
    // so neither depends on the caller's vector.
    addMicroPair(
        {name, description, "cells", static_cast<double>(cells)},
        [pictures](benchmark::State& state) {
            // Points cellMemory at the page again, as other code may have moved it since
            // registration.
            Page& page = enginePage();
            for (auto _ : state) {
                for (const BenchPicture& picture : pictures) {
                    uncrunch(picture.bytes.data(),
                             picture.target,
                             static_cast<std::uint16_t>(picture.bytes.size()));
                }
                // Keeps the compiler from dropping stores to a page that nothing reads.
                benchmark::DoNotOptimize(page.data());
                benchmark::ClobberMemory();
            }
        },
        [pictures](benchmark::State& state) {
            // The reference gets its own page as an argument and does not go through cellMemory.
            Page page{};
            for (auto _ : state) {
                for (const BenchPicture& picture : pictures) {
                    referenceUncrunch(picture.bytes.data(),
                                      picture.target,
                                      static_cast<std::uint16_t>(picture.bytes.size()),
                                      page);
                }
                benchmark::DoNotOptimize(page.data());
                benchmark::ClobberMemory();
            }
        });
}

}  // namespace

void registerUncrunchBenchmarks() {
    for (const std::string movie : {"brassmoor", "quillhaven"}) {
        std::vector<std::string> missing;
        const std::vector<BenchPicture> pictures = moviePictures(movie, &missing);
        for (const BenchPicture& picture : pictures) {
            // Each picture gets its own pair, then the whole movie gets one below, so a slow total
            // can be traced to a picture.
            addPicturePair("uncrunch/" + picture.id,
                           "uncrunch " + picture.id + " (" + std::to_string(picture.bytes.size()) +
                               " bytes, " + std::to_string(picture.cells) + " cells)",
                           {picture});
        }
        std::string description =
            "uncrunch of all " + std::to_string(pictures.size()) + " pictures of " + movie;
        if (!missing.empty()) {
            description += " (no source yet:";
            for (const std::string& id : missing) description += " " + id;
            description += ")";
        }
        addPicturePair("uncrunch/" + movie, description, pictures);
    }
}
