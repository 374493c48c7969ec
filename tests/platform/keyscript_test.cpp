// Key scripts: names, times and the errors that name the bad item.
#include <gtest/gtest.h>

#include "platform/keyscript.h"

namespace {

using When = ScriptedKey::When;

// Parses key scripts and compares the result with keys and times written out by hand, then checks
// that malformed items raise an error naming them. An item is a key, optionally followed by @ and
// an absolute time or + and a time relative to the key before it. Times are held in nanoseconds.
struct GoodCase {
    const char* script;
    PcKey key;
    When when;
    Nanos time;
};

TEST(KeyScript, ParsesEachKindOfItem) {
    // A key is a character and a scan code; the character is 0 for function, arrow and Alt keys. A
    // leading + or @ is the key itself, so "@@1" is the @ key at one second, and the + in "Alt+N"
    // belongs to the name.
    const GoodCase cases[] = {
        {"n", {'n', 49}, When::asked, 0},
        {"N", {'N', 49}, When::asked, 0},
        {"2", {'2', 3}, When::asked, 0},
        {"Esc@600", {27, 1}, When::at, 600 * nanosPerSecond},
        {"space+0.25", {32, 57}, When::after, 250 * nanosPerMilli},
        {"Enter", {13, 28}, When::asked, 0},
        {"Backspace", {8, 14}, When::asked, 0},
        {"Tab", {9, 15}, When::asked, 0},
        {"Up", {0, 72}, When::asked, 0},
        {"PgDn", {0, 81}, When::asked, 0},
        {"Delete", {0, 83}, When::asked, 0},
        {"F10", {0, 68}, When::asked, 0},
        {"F12", {0, 134}, When::asked, 0},
        {"Alt+N", {0, 49}, When::asked, 0},
        {"alt+m@3.05", {0, 50}, When::at, 3050 * nanosPerMilli},
        {"Alt+1", {0, 120}, When::asked, 0},
        {"+", {'+', 13}, When::asked, 0},
        {"@@1", {'@', 3}, When::at, nanosPerSecond},
        {"a@.5", {'a', 30}, When::at, 500 * nanosPerMilli},
    };
    for (const GoodCase& c : cases) {
        const std::vector<ScriptedKey> keys = parseKeyScript(c.script);
        ASSERT_EQ(keys.size(), 1u) << c.script;
        EXPECT_EQ(keys[0].key, c.key) << c.script;
        EXPECT_EQ(keys[0].when, c.when) << c.script;
        EXPECT_EQ(keys[0].time, c.time) << c.script;
    }
}

TEST(KeyScript, SeparatesItemsByBlanksAndCommas) {
    EXPECT_EQ(parseKeyScript("n 2 n Space@400 Esc@600").size(), 5u);
    // Neighbouring separators count as one, so the double comma and the outer blanks add no empty
    // items.
    EXPECT_EQ(parseKeyScript(" a,,b ,c\t").size(), 3u);
    EXPECT_TRUE(parseKeyScript("").empty());
}

TEST(KeyScript, RejectsABadItemByNumberAndText) {
    // Items are numbered from 1. The last script has ten decimals, one more than nanoseconds can
    // hold, and is refused rather than rounded.
    const std::pair<const char*, const char*> cases[] = {
        {"a Foo", "item 2 'Foo'"},
        {"a@", "item 1 'a@'"},
        {"a@x", "'x' is not a number"},
        {"Alt+?", "item 1"},
        {"Esc@-1", "item 1"},
        {"b@1.2.3", "is not a number"},
        {"F13", "unknown key"},
        {"x@1.0000000001", "item 1"},
    };
    for (const auto& [script, message] : cases) {
        try {
            parseKeyScript(script);
            ADD_FAILURE() << script << " was accepted";
        } catch (const KeyScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos)
                << script << ": " << error.what();
        }
    }
}

}  // namespace
