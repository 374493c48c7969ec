// JSON string literals as the recordings write them, read back by the strict reader.
#include <gtest/gtest.h>

#include "platform/record/json_string.h"
#include "tests/record/json_reader.h"

namespace {

// Checks the JSON string writer against exact literals, then sends every ASCII byte through writer
// and reader together, and last gives the reader texts it must refuse and one it must accept.
TEST(JsonString, EscapesControlsQuotesAndBackslashesAndKeepsUtf8) {
    // The case with the NUL states its length, since a view made from the bare literal would end
    // at that byte. 0x7F is expected escaped, although JSON allows it raw.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {"\x1b[1;31m", R"("\u001b[1;31m")"},
        {std::string_view("\0\r\n\t\x1f", 5), R"("\u0000\u000d\u000a\u0009\u001f")"},
        {"\x7f", R"("\u007f")"},
        {R"(a "quoted" \ path)", R"("a \"quoted\" \\ path")"},
        {"\u2591\u263a caf\u00e9 \U0001F600", "\"\u2591\u263a caf\u00e9 \U0001F600\""},
        {"/", R"("/")"},
    };
    for (const auto& [text, literal] : cases) {
        // Not empty at the start, to show that the literal is appended.
        std::string out = "x";
        appendJsonString(out, text);
        EXPECT_EQ(out, "x" + std::string(literal)) << literal;
    }
}

TEST(JsonString, EveryAsciiByteReadsBackAsItself) {
    std::string all;
    for (int c = 0; c < 128; ++c) all += static_cast<char>(c);
    std::string literal;
    appendJsonString(literal, all);
    const JsonValue value = parseJson(literal);
    ASSERT_EQ(value.kind, JsonValue::Kind::string);
    EXPECT_EQ(value.text, all);
}

// The reader is what the recordings' validity is checked with: it must refuse what a
// strict player refuses.
TEST(JsonReader, RefusesWhatIsNotStrictJson) {
    // The cases of raw high bytes are a sequence cut short by the quote, an overlong '/' and the
    // surrogate U+D800 written as UTF-8.
    const std::string_view bad[] = {
        "",
        "[1,]",
        "{\"a\":1,}",
        "\"raw \x1b byte\"",
        "\"\xc3\"",
        "\"\xc0\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\\ud800\"",
        "\"\\x41\"",
        "01",
        "[1] [2]",
        "{'a':1}",
        "[1.]",
        "tru",
    };
    for (const std::string_view text : bad) EXPECT_THROW(parseJson(text), JsonError) << text;
    const JsonValue good = parseJson(R"( {"a":[1,-2.5e3,true,null],"b":"\ud83d\ude00\/"} )");
    ASSERT_NE(good.find("b"), nullptr);
    EXPECT_EQ(good.find("b")->text, "\U0001F600/");
    EXPECT_EQ(good.find("a")->items[1].number, -2500);
}

}  // namespace
