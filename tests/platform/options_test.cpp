// The command line: what each option accepts and the one-line reason for what it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "platform/program/options.h"

namespace {

// Runs the command-line parser on argument lists and checks the options it fills in, or the text
// of the UsageError it throws. This helper puts a program name in front, as main would receive it,
// so the lists hold only real arguments. The casts merely fit the parser's char* parameter: the
// strings are literals, which must not be written to.
ProgramOptions parse(const std::vector<const char*>& args) {
    std::vector<char*> argv{const_cast<char*>("brassmoor")};
    for (const char* arg : args) argv.push_back(const_cast<char*>(arg));
    return parseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, AcceptsAHeadlessRunWithEveryOutput) {
    // Values are given both as the next argument and after an equals sign. In
    // "--snapshot=end=b.bin" the first equals sign ends the option's name and the second separates
    // time from file.
    const ProgramOptions o = parse({"--headless",
                                    "--keys",
                                    "n 2 n",
                                    "--trace=t.jsonl",
                                    "--snapshot",
                                    "12.5=a.png",
                                    "--snapshot=end=b.bin",
                                    "--max-seconds",
                                    "900",
                                    "--record",
                                    "r.cast",
                                    "--scale",
                                    "2"});
    EXPECT_EQ(o.display, ProgramOptions::Display::headless);
    EXPECT_EQ(o.keys, "n 2 n");
    EXPECT_EQ(*o.trace, "t.jsonl");
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(o.snapshots.size(), 2u);
    EXPECT_EQ(*o.snapshots[0].time, 12500 * nanosPerMilli);
    EXPECT_TRUE(o.snapshots[0].png());
    // "end" is not a time, so the snapshot's time stays empty.
    EXPECT_FALSE(o.snapshots[1].time.has_value());
    EXPECT_EQ(*o.maxTime, 900 * nanosPerSecond);
    EXPECT_EQ(o.scale, 2);
}

TEST(Options, DefaultsToTheTerminal) {
    // Nothing but the program name is passed here, so this shows the display used when no option
    // chooses one.
    EXPECT_EQ(parse({}).display, ProgramOptions::Display::terminal);
    EXPECT_EQ(parse({"--window"}).display, ProgramOptions::Display::window);
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
}

TEST(Options, RefusesBadInputWithAReason) {
    // Each text need only occur somewhere in the error. Limits are tried from just outside, such
    // as 0.2 and 4.5 for a range of 0.25 to 4. Some lists hold options that are valid alone but
    // refused together, and "--scene=" with an empty value is kept apart from "--keys" with none
    // at all.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"film"}, "unexpected argument 'film'"},
        {{"--keys", "a Foo"}, "--keys: key script item 2 'Foo'"},
        {{"--speed", "4.5"}, "--speed takes a number from 0.25 to 4"},
        {{"--speed", "0.2"}, "--speed takes a number from 0.25 to 4"},
        {{"--headless", "--speed", "2"}, "--speed goes with a screen"},
        {{"--start", "5", "--scene", "robbery"}, "--start and --scene exclude each other"},
        {{"--start", "soon"}, "--start: 'soon' is not a number of seconds"},
        {{"--scene="}, "--scene takes a scene's number or name"},
        {{"--headless", "--keys", "a Foo"}, "--keys: key script item 2 'Foo'"},
        {{"--headless", "--keys"}, "--keys needs a value"},
        {{"--max-seconds", "5"}, "--max-seconds goes with --headless"},
        {{"--headless", "--max-seconds", "five"}, "'five' is not a number of seconds"},
        {{"--snapshot", "5"}, "--snapshot takes SECONDS=FILE"},
        {{"--snapshot", "5=shot.gif"}, "must end in .png or .bin"},
        {{"--snapshot", "soon=shot.png"}, "'soon' is not a number of seconds"},
        {{"--scale", "0"}, "--scale takes a whole number from 1 to 16"},
        {{"--scale", "x"}, "--scale takes a whole number"},
        {{"--window", "--headless"}, "exclude each other"},
        {{"--colours", "8"}, "--colours takes auto, palette, 24bit, 256 or 16"},
        {{"--record="}, "an output file name is empty"},
        {{"--window=yes"}, "--window takes no value"},
    };
    for (const auto& [args, message] : cases) {
        try {
            parse(args);
            // Reached only when parse did not throw; the expected text then tells which case was
            // let through.
            ADD_FAILURE() << "accepted: " << message;
        } catch (const UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
