// A short scene the way a script strings the engine together: a picture faded in and
// held, faded out, then a text page; each step's colour-table writes and their beats.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/pacing.h"
#include "engine/pages.h"
#include "engine/palette.h"
#include "tests/engine/fixture_picture.h"
#include "tests/engine/machine_watch.h"

namespace {

struct SceneStep {
    const char* name;
    std::function<void()> call;
    std::vector<int> writeRuns;  // writes on consecutive beats, run by run
};

TEST(DemonstrationScene, EachStepWritesTheColoursOnConsecutiveBeats) {
    const Text page[] = {"A quiet town,", "", "a quiet night."};
    const std::vector<SceneStep> scene = {
        {"black out", [] { blackOut(); }, {1}},
        {"draw and fade in", [] { revealFromBlack(fixturePicture); }, {51}},
        {"hold and fade out", [] { holdThenFade(30); }, {62}},
        {"colours back on a blank screen",
         [] {
             clearScreen();
             fadeInFromBlack(1);
         },
         {2}},
        // The page's fade-out and the return of its colours are only a clear apart,
        // so their 62 and 2 writes fall on one run of beats.
        {"a text page",
         [&] {
             setPageLines(page);
             showTextPage(3);
         },
         {1, 51, 64}},
    };
    TestMachine m;
    const DacTable shown = m.dac();
    std::vector<std::vector<TestMachine::Event>> writesByStep;
    m.run([&] {
        for (const SceneStep& step : scene) {
            const std::size_t before = m.events("dac_write").size();
            step.call();
            const std::vector<TestMachine::Event> all = m.events("dac_write");
            writesByStep.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        }
    });
    ASSERT_EQ(writesByStep.size(), scene.size());
    for (std::size_t i = 0; i < scene.size(); ++i) {
        EXPECT_EQ(consecutiveBeatRuns(writesByStep[i]), scene[i].writeRuns) << scene[i].name;
    }
    // The page holds 1.5 tenths for each of its 27 characters: 40 tenths.
    EXPECT_EQ(traceSignature(m.allEvents()),
              "R W1 wait1000 W51 wait3000 R W64 R W1 wait1000 W51 wait4000 R W64");
    EXPECT_EQ(m.dac(), shown);
    EXPECT_EQ(m.cell(1, 1), Cell(' ', 0x07));
}

}  // namespace
