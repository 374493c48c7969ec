// Recursive-descent JSON reading after RFC 8259, strict: no trailing commas, no control
// bytes in strings, surrogate pairs joined, malformed UTF-8 refused.
#include "tests/record/json_reader.h"

#include <cstdlib>

#include "platform/cp437.h"

namespace {

// Reads one JSON value by moving a single offset, at_, forward over the text. The first character
// after the blanks picks the method that reads the value, and objects and arrays come back to
// value() for what they hold. A method that reads a piece of the text leaves at_ just past it,
// where the next one goes on. A refusal goes through fail(), which throws with the offset reached,
// so the caller gets no partial value.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    JsonValue document() {
        JsonValue value = this->value();
        skipBlanks();
        // Only blanks may follow the value: "[1] [2]" is refused at byte 4.
        if (at_ != text_.size()) fail("text after the value");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw JsonError(what + " at byte " + std::to_string(at_));
    }
    bool atEnd() const { return at_ >= text_.size(); }
    // The '\0' given at the end matches nothing the callers look for, so they need no end check of
    // their own. A real NUL byte looks the same, which is why string() asks atEnd() first.
    char peek() const { return atEnd() ? '\0' : text_[at_]; }
    void expect(char c) {
        if (peek() != c) fail(std::string("expected '") + c + "'");
        ++at_;
    }
    void skipBlanks() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++at_;
    }

    JsonValue value() {
        skipBlanks();
        JsonValue v;
        switch (peek()) {
            case '{': object(v); break;
            case '[': array(v); break;
            case '"':
                v.kind = JsonValue::Kind::string;
                v.text = string();
                break;
            case 't': word("true", v, true); break;
            case 'f': word("false", v, false); break;
            case 'n':
                word("null", v, false);
                // word() has marked the value as a boolean, so the kind is set after it.
                v.kind = JsonValue::Kind::null;
                break;
            // The end of the text lands here too, so an empty text fails with "expected a digit".
            default: number(v);
        }
        return v;
    }

    void word(std::string_view w, JsonValue& v, bool b) {
        // substr stops at the end of the text, so a cut-off "tru" compares unequal and nothing is
        // read past the end.
        if (text_.substr(at_, w.size()) != w) fail("unknown word");
        at_ += w.size();
        v.kind = JsonValue::Kind::boolean;
        v.boolean = b;
    }

    // Items between `open` and `close`, separated by commas.
    template <class Item>
    void sequence(char open, char close, Item item) {
        expect(open);
        skipBlanks();
        if (peek() == close) {
            ++at_;
            return;
        }
        // The closing character is looked for before the first item and after an item, but not
        // after a comma, so "[1,]" hands the ']' to value(), which fails on it.
        for (;;) {
            item();
            skipBlanks();
            if (peek() == close) {
                ++at_;
                return;
            }
            expect(',');
        }
    }

    void object(JsonValue& v) {
        v.kind = JsonValue::Kind::object;
        sequence('{', '}', [&] {
            skipBlanks();
            std::string key = string();
            skipBlanks();
            expect(':');
            // A repeated name is kept as a further member; find() returns the first.
            v.members.push_back({std::move(key), value()});
        });
    }

    void array(JsonValue& v) {
        v.kind = JsonValue::Kind::array;
        sequence('[', ']', [&] { v.items.push_back(value()); });
    }

    void number(JsonValue& v) {
        const std::size_t start = at_;
        const auto digits = [this] {
            const std::size_t from = at_;
            while (!atEnd() && peek() >= '0' && peek() <= '9') ++at_;
            if (at_ == from) fail("expected a digit");
        };
        if (peek() == '-') ++at_;
        // A leading 0 stands alone: in "01" the number ends after the 0, and the 1 is then refused
        // as text after the value.
        if (peek() == '0') {
            ++at_;
        } else {
            digits();
        }
        if (peek() == '.') {
            ++at_;
            digits();
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            if (peek() == '+' || peek() == '-') ++at_;
            digits();
        }
        v.kind = JsonValue::Kind::number;
        // strtod needs a terminated string and text_ is a view, hence the copy. Only the span
        // checked above is passed, so other forms strtod knows, such as hex or "inf", do not reach
        // it.
        v.number = std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr);
    }

    unsigned hex4() {
        // Checking for all four digits here lets the loop index text_ directly.
        if (at_ + 4 > text_.size()) fail("short \\u escape");
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<unsigned>(c - 'A' + 10);
            else
                fail("bad hex digit");
        }
        return value;
    }

    // One UTF-8 sequence copied after checking its form: no overlong forms, no
    // surrogates, nothing above U+10FFFF.
    void utf8(std::string& out) {
        const auto lead = static_cast<unsigned char>(text_[at_]);
        // Lead bytes that cannot start a sequence give 0: 80 to BF are continuation bytes, C0 and
        // C1 would only start overlong forms, and F5 upwards would pass U+10FFFF.
        const int length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
        if (length == 0 || at_ + length > text_.size()) fail("malformed UTF-8");
        // Masks off the length bits of the lead byte. For C3 A9 the length is 2 and the mask 0x1F,
        // leaving 3; the loop then makes 3 << 6 | 0x29 = 0xE9.
        char32_t code = lead & (0xFF >> (length + 1));
        for (int i = 1; i < length; ++i) {
            const auto c = static_cast<unsigned char>(text_[at_ + i]);
            if ((c & 0xC0) != 0x80) fail("malformed UTF-8");
            code = code << 6 | (c & 0x3F);
        }
        // The smallest code point that needs each length. E0 80 AF has a valid lead byte but
        // decodes to 0x2F, below 0x800, and is refused as overlong.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            fail("malformed UTF-8");
        out.append(text_.substr(at_, static_cast<std::size_t>(length)));
        at_ += static_cast<std::size_t>(length);
    }

    // \uXXXX, a surrogate pair joined into one code point.
    char32_t unicodeEscape() {
        char32_t code = hex4();
        if (code >= 0xDC00 && code <= 0xDFFF) fail("lone low surrogate");
        if (code < 0xD800 || code > 0xDBFF) return code;
        if (text_.substr(at_, 2) != "\\u") fail("lone high surrogate");
        at_ += 2;
        const unsigned low = hex4();
        if (low < 0xDC00 || low > 0xDFFF) fail("bad low surrogate");
        return 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }

    // What follows a backslash.
    void escape(std::string& out) {
        const char e = peek();
        ++at_;
        // The two strings pair by position: the letter at k in the first stands for the character
        // at k in the second.
        constexpr std::string_view escapes = "\"\\/bfnrt", meanings = "\"\\/\b\f\n\r\t";
        if (const std::size_t k = escapes.find(e); k != std::string_view::npos) {
            out += meanings[k];
        } else if (e == 'u') {
            appendUtf8(out, unicodeEscape());
        } else {
            fail("unknown escape");
        }
    }

    std::string string() {
        expect('"');
        std::string out;
        for (;;) {
            if (atEnd()) fail("unterminated string");
            // Unsigned, because where char is signed a byte of 0x80 or more would be negative and
            // pass for a control byte.
            const auto c = static_cast<unsigned char>(peek());
            if (c == '"') {
                ++at_;
                return out;
            }
            if (c < 0x20) fail("control byte in a string");
            if (c >= 0x80) {
                utf8(out);
            } else if (c == '\\') {
                ++at_;
                escape(out);
            } else {
                ++at_;
                out += static_cast<char>(c);
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

// The pointer leads into members, so it holds only while this value lives and its members are not
// changed.
const JsonValue* JsonValue::find(std::string_view key) const {
    for (const auto& [name, value] : members) {
        if (name == key) return &value;
    }
    return nullptr;
}

JsonValue parseJson(std::string_view text) { return Reader(text).document(); }
