// The typist after a restart: the logged keys up to the target come again, at their
// times or when asked as they came, the later ones are gone, and the key script goes on
// where it stood at the target, its +SECONDS keys timed from its own last key.
#include <gtest/gtest.h>

#include "platform/pckeys.h"
#include "platform/typist.h"

namespace {

constexpr Nanos second = nanosPerSecond;

// Types every key the typist has by movie time `until`, answering when asked at `asked`
// (each asked key at the next of those times): what a run would get, in order.
std::vector<std::pair<Nanos, char>> typeUntil(KeyTypist& typist, Nanos until, std::vector<Nanos> asked) {
    std::vector<std::pair<Nanos, char>> typed;
    Nanos now = 0;
    for (;;) {
        if (typist.nextAsked()) {
            if (asked.empty()) break;
            now = std::max(now, asked.front());
            asked.erase(asked.begin());
        } else if (const auto at = typist.nextTime(now); at && *at <= until) {
            now = *at;
        } else {
            break;
        }
        typed.emplace_back(now, static_cast<char>(typist.type(now).ascii));
    }
    return typed;
}

TEST(KeyTypist, ARestartReplaysTheKeysUpToItsTargetAndGoesOnWithTheScript) {
    KeyTypist typist(parseKeyScript("n 2 a+10 b@30"));
    EXPECT_EQ(typeUntil(typist, 4 * second, {1 * second, 3 * second}).size(), 2u);  // n at 1, 2 at 3
    typist.typedByViewer(5 * second, asciiKey('x'));
    const std::vector<std::pair<Nanos, char>> a = typeUntil(typist, 25 * second, {});
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0], std::make_pair(13 * second, 'a'));
    typist.typedByViewer(20 * second, asciiKey('y'));  // after the target: forgotten

    typist.restart(15 * second);
    // The asked keys come when asked again, wherever that is; the viewer's x and the
    // script's a at their times; then the script's b, and nothing of y.
    const std::vector<std::pair<Nanos, char>> again =
        typeUntil(typist, 40 * second, {1 * second, 3 * second});
    const std::vector<std::pair<Nanos, char>> expected = {
        {1 * second, 'n'}, {3 * second, '2'}, {5 * second, 'x'}, {13 * second, 'a'}, {30 * second, 'b'}};
    EXPECT_EQ(again, expected);
    EXPECT_TRUE(typist.ranOut());
}

TEST(KeyTypist, AfterARestartARelativeKeyCountsFromTheScriptsOwnLastKey) {
    KeyTypist typist(parseKeyScript("n a+10"));
    typeUntil(typist, 0, {2 * second});  // n at 2; a would come at 12
    typist.typedByViewer(4 * second, asciiKey('x'));
    typist.restart(5 * second);
    const std::vector<std::pair<Nanos, char>> again = typeUntil(typist, 40 * second, {2 * second});
    const std::vector<std::pair<Nanos, char>> expected = {
        {2 * second, 'n'}, {4 * second, 'x'}, {12 * second, 'a'}};
    EXPECT_EQ(again, expected);
}

}  // namespace
