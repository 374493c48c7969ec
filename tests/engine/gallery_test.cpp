// The logo gallery through key scripts: the first logo, paging and its wrap, the keys
// that end it or are ignored, the ticker's pulse and wrap, and the palette around it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/frame.h"
#include "engine/gallery.h"
#include "tests/engine/machine_watch.h"

namespace {

constexpr std::uint8_t bannerChar = 0xB1;
constexpr std::uint8_t bannerAttribute = 0x1F;
constexpr std::uint8_t bright = 95, dim = 88, mid = 87, hidden = 85;

// Logo k writes "Lk" at row 1 and again at row 3k + 3, so logo 6 reaches row 21 and a
// window that is not cleared between logos shows.
int secondRowOf(int k) { return 3 * k + 3; }

std::vector<std::uint8_t> logoBytes(int k) {
    std::vector<std::uint8_t> bytes = {15, 'L', static_cast<std::uint8_t>('0' + k)};
    bytes.insert(bytes.end(), static_cast<std::size_t>(secondRowOf(k) - 1), 24);
    bytes.insert(bytes.end(), {'L', static_cast<std::uint8_t>('0' + k)});
    return bytes;
}

const std::vector<std::vector<std::uint8_t>> logoData = {
    logoBytes(1), logoBytes(2), logoBytes(3), logoBytes(4), logoBytes(5), logoBytes(6)};
const std::vector<CrunchedScreen> sixLogos = [] {
    std::vector<CrunchedScreen> logos;
    for (const auto& bytes : logoData)
        logos.push_back({bytes.data(), static_cast<std::uint16_t>(bytes.size())});
    return logos;
}();

// Rows 22 to 25 of light blue-on-blue shade, the last cell included.
constexpr std::uint8_t bannerBytes[] = {
    15, 17, 26, 79, bannerChar, 24, 26, 79, bannerChar, 24, 26, 79, bannerChar, 24, 26, 79, bannerChar};

const Text tickerTexts[] = {"ALPHA", "BRAVO BRAVO", "CHARLIE CHARLIE CHARLIE"};

GalleryConfig testGallery(int logoCount, std::uint16_t pauseTenths) {
    return {std::span<const CrunchedScreen>(sixLogos).first(static_cast<std::size_t>(logoCount)),
            21,
            {bannerBytes, sizeof bannerBytes},
            22,
            pauseTenths,
            tickerTexts,
            70,
            bright,
            dim,
            mid,
            hidden};
}

// The number of the logo a sample shows, after checking that the gallery window holds
// that logo and nothing else and that the banner below it is whole.
int shownLogo(const ScreenSamples::Sample& sample) {
    const int k = sample.cell(1, 2).first - '0';
    for (int row = 1; row <= 21; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const bool drawn = (row == 1 || row == secondRowOf(k)) && column <= 2;
            if (!drawn) {
                EXPECT_EQ(sample.cell(row, column), Cell(' ', 7))
                    << "logo " << k << " at " << row << "," << column;
            }
        }
    }
    EXPECT_EQ(sample.cell(22, 1), Cell(bannerChar, bannerAttribute));
    return k;
}

int wrapped(int k, int count) { return (k - 1 + count * 8) % count + 1; }

// Ticks fall at pause + 250 ms x j; the keys here come 100 ms after a tick and are
// served on the next one, and samples are taken 400 ms after a key.
struct PagingCase {
    const char* name;
    const char* keys;
    std::vector<double> samplesMs;
    std::vector<int> steps;  // logos paged forward (negative: back) by each sample
};

TEST(LogoGallery, PagesWithTheArrowKeysAndWraps) {
    const std::vector<PagingCase> cases = {
        {"forward with Up and Right past the last logo",
         "Right@2.1 Right@3.1 Up@4.1 Right@5.1 x@6.1",
         {1100, 2500, 3500, 4500, 5500},
         {0, 1, 2, 3, 4}},
        {"back with Left and Down past the first logo",
         "Left@2.1 Down@3.1 Left@4.1 Down@5.1 x@6.1",
         {1100, 2500, 3500, 4500, 5500},
         {0, -1, -2, -3, -4}},
        {"other extended keys change nothing",
         "F1@2.1 Home@3.1 End@4.1 PgUp@5.1 Delete@6.1 Insert@7.1 x@8.1",
         {1100, 2500, 3500, 4500, 5500, 6500, 7500},
         {0, 0, 0, 0, 0, 0, 0}},
        {"one key a tick", "Right@2.1 Right@2.1 Right@2.1 x@4.1", {2300, 2550, 2800, 3050}, {1, 2, 3, 3}},
    };
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine m(c.keys);
        movieSettings.effectsEnabled = false;
        ScreenSamples at(m, c.samplesMs);
        const GalleryConfig config = testGallery(3, 10);
        EXPECT_EQ(m.run([&] { runLogoGallery(config); }), -1);
        ASSERT_EQ(at.samples.size(), c.samplesMs.size());
        std::vector<int> shown, expected;
        for (std::size_t i = 0; i < at.samples.size(); ++i) {
            shown.push_back(shownLogo(at.samples[i]));
            expected.push_back(wrapped(shown[0] + c.steps[i] - c.steps[0], 3));
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(lastKey, 'x');
    }
}

TEST(LogoGallery, TheFirstLogoIsNeverTheLast) {
    std::set<int> firsts;
    for (int seed = 0; seed < 80; ++seed) {
        const double start = seed * 10.0;  // each run seeds at another hundredth of the day
        TestMachine m("x@" + std::to_string((start + 300) / 1000));
        movieSettings.effectsEnabled = false;
        ScreenSamples at(m, {start + 100});
        const GalleryConfig config = testGallery(6, 0);
        m.run([&] {
            delayMs(static_cast<std::uint16_t>(start));
            seedRandom();
            runLogoGallery(config);
        });
        ASSERT_EQ(at.samples.size(), 1U);
        firsts.insert(shownLogo(at.samples[0]));
    }
    EXPECT_EQ(firsts, (std::set<int>{1, 2, 3, 4, 5}));
}

struct EndCase {
    const char* keys;
    std::uint8_t code;
};

TEST(LogoGallery, AnyOrdinaryKeyEndsItOnTheNextTick) {
    for (const EndCase& c :
         std::vector<EndCase>{{"Esc@2.1", 27}, {"Enter@2.1", 13}, {"Space@2.1", 32}, {"a@2.1", 'a'}}) {
        SCOPED_TRACE(c.keys);
        TestMachine m(c.keys);
        movieSettings.effectsEnabled = false;
        const GalleryConfig config = testGallery(3, 10);
        std::uint8_t attributeAfter = 0;
        EXPECT_EQ(m.run([&] {
            runLogoGallery(config);
            attributeAfter = textAttribute;
        }),
                  -1);
        const auto reads = m.events("key_read");
        ASSERT_EQ(reads.size(), 1U);
        EXPECT_DOUBLE_EQ(reads[0].t, 2250);
        EXPECT_EQ(reads[0].v1, c.code);
        EXPECT_EQ(lastKey, c.code);
        EXPECT_TRUE(m.machine().keyboard.empty());
        EXPECT_EQ(attributeAfter, 7);
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) ASSERT_EQ(m.cell(row, column), Cell(' ', 7));
        }
    }
}

TEST(LogoGallery, EscInThePauseEndsTheMovieAndNoPauseMeansNoWait) {
    {
        TestMachine m("Esc@0.55");
        movieSettings.effectsEnabled = false;
        const GalleryConfig config = testGallery(3, 10);
        EXPECT_EQ(m.run([&] { runLogoGallery(config); }), 0);
        EXPECT_EQ(traceSignature(m.allEvents()), "wait600 K27");
    }
    {
        TestMachine m("a@0.3");
        movieSettings.effectsEnabled = false;
        const GalleryConfig config = testGallery(3, 0);
        EXPECT_EQ(m.run([&] { runLogoGallery(config); }), -1);
        EXPECT_EQ(m.events("delay").front().v1, 250);
        EXPECT_EQ(traceSignature(m.allEvents()), "wait500 K97");
    }
}

// Row 24 with the bar over the banner's row and `text` centred in it.
std::vector<Cell> tickerRow(const Text& text, std::uint8_t attribute) {
    std::vector<Cell> row(80, Cell(bannerChar, bannerAttribute));
    for (int column = 5; column <= 74; ++column) row[column - 1] = Cell(' ', bright);
    const int start = 40 - text.length / 2;
    for (int i = 0; i < text.length; ++i) row[start - 1 + i] = Cell(text.chars[i], attribute);
    return row;
}

std::vector<Cell> sampledRow24(const ScreenSamples::Sample& sample) {
    std::vector<Cell> row;
    for (int column = 1; column <= 80; ++column) row.push_back(sample.cell(24, column));
    return row;
}

// Without effects and with a pause of 10 tenths, tick j is at 1000 + 250 j ms; tick
// p of ticker line L is j = 25 (L - 1) + p + 1. Samples sit in the middle of a tick.
double midTick(int line, int pulseTick) { return 1000 + 250.0 * (25 * (line - 1) + pulseTick + 1) + 125; }

TEST(LogoGallery, TheTickerPulsesEachLineAndWrapsToTheFirst) {
    std::uint8_t pulse[25];
    for (int p = 0; p < 25; ++p) pulse[p] = p < 2 ? dim : p < 18 ? bright : p < 20 ? mid : hidden;

    std::vector<double> times = {1125};  // before the first tick: the banner's own row
    for (int p = 0; p < 25; ++p) times.push_back(midTick(2, p));
    times.push_back(midTick(3, 24));
    times.push_back(midTick(4, 0));  // line 1 again, the bar drawn over line 3's text
    times.push_back(midTick(4, 2));

    TestMachine m("x@21.1");
    movieSettings.effectsEnabled = false;
    ScreenSamples at(m, times);
    const GalleryConfig config = testGallery(3, 10);
    m.run([&] { runLogoGallery(config); });
    ASSERT_EQ(at.samples.size(), times.size());

    EXPECT_EQ(sampledRow24(at.samples[0]), std::vector<Cell>(80, Cell(bannerChar, bannerAttribute)));
    for (int p = 0; p < 25; ++p) {
        EXPECT_EQ(sampledRow24(at.samples[1 + p]), tickerRow(tickerTexts[1], pulse[p])) << "tick " << p;
    }
    EXPECT_EQ(sampledRow24(at.samples[26]), tickerRow(tickerTexts[2], hidden));
    EXPECT_EQ(sampledRow24(at.samples[27]), tickerRow(tickerTexts[0], dim));
    EXPECT_EQ(sampledRow24(at.samples[28]), tickerRow(tickerTexts[0], bright));
}

struct PaletteCase {
    const char* name;
    const char* keys;
    const char* trace;
};

// With effects the gallery starts black, fades in over 51 beats from about 1.04 s to
// 1.76 s, ticks from there, and ends with a fade-out and the colours back.
TEST(LogoGallery, FadesInAndOutWithEffects) {
    const std::vector<PaletteCase> cases = {
        {"a key after five ticks", "a@3", "R W1 wait1000 W51 wait1250 K97 R W64"},
        {"a key during the fade-in is served on the first tick",
         "a@1.3",
         "R W1 wait1000 W51 wait250 K97 R W64"},
    };
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine m(c.keys);
        const DacTable shown = m.dac();
        const GalleryConfig config = testGallery(3, 10);
        EXPECT_EQ(m.run([&] { runLogoGallery(config); }), -1);
        EXPECT_EQ(traceSignature(m.allEvents()), c.trace);
        EXPECT_EQ(m.dac(), shown);
        EXPECT_EQ(m.cell(24, 40), Cell(' ', 7));
    }
}

}  // namespace
