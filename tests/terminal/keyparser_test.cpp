// The key parser: each terminal family's sequences, split reads, the Esc timeout, Alt,
// pastes and the terminal's replies, which never become keys.
#include <gtest/gtest.h>

#include "platform/pckeys.h"
#include "platform/terminal/keyparser.h"

// Readable failures: keys as (ASCII, scan), replies by kind and fields.
void PrintTo(const PcKey& key, std::ostream* out) {
    *out << "(" << int(key.ascii) << "," << int(key.scan) << ")";
}
// A marker of 0 is left out and a final of 0 is shown as '-', since a NUL in the message could not
// be seen. GoogleTest finds these functions through the namespace of the argument's type, so they
// must stay outside the unnamed namespace below.
void PrintTo(const TerminalReply& reply, std::ostream* out) {
    *out << "reply " << reply.introducer << (reply.marker != 0 ? std::string(1, reply.marker) : "") << " '"
         << reply.text << "' '" << reply.intermediates << "' " << (reply.final != 0 ? reply.final : '-');
}

namespace {

constexpr Nanos ms = nanosPerMilli;

// The parser holds back input that could still grow into a sequence. Expiring it after the silence
// settles such a tail, so "\x1bO" comes out as Alt+O and not as nothing.
std::vector<PcKey> keysOf(std::string_view bytes) {
    KeyParser parser;
    parser.feed(bytes, 0);
    parser.expire(KeyParser::escapeSilence);
    return parser.takeKeys();
}

// An empty list of keys means that the bytes must be swallowed without a trace.
struct Case {
    const char* what;
    std::string_view bytes;
    std::vector<PcKey> keys;
};

// Keys without a character follow the PC BIOS form, an ASCII code of 0 with the scan code telling
// them apart.
constexpr PcKey ext(std::uint8_t scan) { return {0, scan}; }

// A modifier parameter is 1 plus a sum of bits: Shift 1, Alt 2, Ctrl 4, Meta 8. "\x1b[1;5A" is
// therefore Ctrl with Up, and 9 is Meta, which must give the same keys as Alt. Some strings are
// written in two pieces because a hex escape takes in every hex digit after it: "\x1b" and "1"
// joined in one literal would be read as a single, larger number.
const std::vector<Case> cases = {
    // Plain keys and control bytes.
    {"letter", "a", {{'a', 30}}},
    {"capital", "N", {{'N', 49}}},
    {"Enter", "\r", {{13, 28}}},
    {"Ctrl+Enter", "\n", {{10, 28}}},
    {"Backspace (DEL)", "\x7f", {{8, 14}}},
    {"Backspace (BS)", "\x08", {{8, 14}}},
    {"Tab", "\t", {{9, 15}}},
    {"Ctrl+A", "\x01", {{1, 30}}},
    {"Space", " ", {{32, 57}}},
    // xterm, normal and application cursor keys, with modifiers.
    {"xterm Up", "\x1b[A", {ext(72)}},
    {"xterm Down", "\x1b[B", {ext(80)}},
    {"xterm Right", "\x1b[C", {ext(77)}},
    {"xterm Left", "\x1b[D", {ext(75)}},
    {"xterm app Up", "\x1bOA", {ext(72)}},
    {"xterm app Left", "\x1bOD", {ext(75)}},
    {"xterm Home", "\x1b[H", {ext(71)}},
    {"xterm End", "\x1b[F", {ext(79)}},
    {"xterm app Home", "\x1bOH", {ext(71)}},
    {"xterm app End", "\x1bOF", {ext(79)}},
    {"xterm Shift+Up", "\x1b[1;2A", {ext(72)}},
    {"xterm Ctrl+Up", "\x1b[1;5A", {ext(141)}},
    {"xterm Alt+Up", "\x1b[1;3A", {ext(152)}},
    {"xterm Ctrl+Left", "\x1b[1;5D", {ext(115)}},
    {"xterm Ctrl+Right", "\x1b[1;5C", {ext(116)}},
    {"xterm Ctrl+Home", "\x1b[1;5H", {ext(119)}},
    {"xterm Ctrl+End", "\x1b[1;5F", {ext(117)}},
    {"xterm Alt+End", "\x1b[1;3F", {ext(159)}},
    {"xterm Meta+Down", "\x1b[1;9B", {ext(160)}},
    {"Insert", "\x1b[2~", {ext(82)}},
    {"Delete", "\x1b[3~", {ext(83)}},
    {"PgUp", "\x1b[5~", {ext(73)}},
    {"PgDn", "\x1b[6~", {ext(81)}},
    {"Ctrl+PgUp", "\x1b[5;5~", {ext(132)}},
    {"Ctrl+PgDn", "\x1b[6;5~", {ext(118)}},
    {"Ctrl+Insert", "\x1b[2;5~", {ext(146)}},
    {"Alt+Delete", "\x1b[3;3~", {ext(163)}},
    {"Shift+Delete", "\x1b[3;2~", {ext(83)}},
    {"xterm F1", "\x1bOP", {ext(59)}},
    {"xterm F4", "\x1bOS", {ext(62)}},
    {"xterm Shift+F1", "\x1b[1;2P", {ext(84)}},
    {"xterm Ctrl+F2", "\x1b[1;5Q", {ext(95)}},
    {"xterm Alt+F3", "\x1b[1;3R", {ext(106)}},
    {"old xterm Shift+F4", "\x1bO2S", {ext(87)}},
    {"F5", "\x1b[15~", {ext(63)}},
    {"F6", "\x1b[17~", {ext(64)}},
    {"F10", "\x1b[21~", {ext(68)}},
    {"F11", "\x1b[23~", {ext(133)}},
    {"F12", "\x1b[24~", {ext(134)}},
    {"Shift+F5", "\x1b[15;2~", {ext(88)}},
    {"Ctrl+F10", "\x1b[21;5~", {ext(103)}},
    {"Alt+F10", "\x1b[21;3~", {ext(113)}},
    {"Shift+F11", "\x1b[23;2~", {ext(135)}},
    {"Shift+F12", "\x1b[24;2~", {ext(136)}},
    {"Ctrl+F11", "\x1b[23;5~", {ext(137)}},
    {"Ctrl+F12", "\x1b[24;5~", {ext(138)}},
    {"Alt+F11", "\x1b[23;3~", {ext(139)}},
    {"Alt+F12", "\x1b[24;3~", {ext(140)}},
    {"Shift+Tab", "\x1b[Z", {ext(15)}},
    // VT220.
    {"VT220 Find (Home)", "\x1b[1~", {ext(71)}},
    {"VT220 Select (End)", "\x1b[4~", {ext(79)}},
    {"VT220 F1", "\x1b[11~", {ext(59)}},
    {"VT220 F4", "\x1b[14~", {ext(62)}},
    // rxvt.
    {"rxvt Home", "\x1b[7~", {ext(71)}},
    {"rxvt End", "\x1b[8~", {ext(79)}},
    {"rxvt Shift+Up", "\x1b[a", {ext(72)}},
    {"rxvt Shift+Left", "\x1b[d", {ext(75)}},
    {"rxvt Ctrl+Up", "\x1bOa", {ext(141)}},
    {"rxvt Ctrl+Right", "\x1bOc", {ext(116)}},
    {"rxvt Ctrl+Insert", "\x1b[2^", {ext(146)}},
    {"rxvt Ctrl+Home", "\x1b[7^", {ext(119)}},
    {"rxvt Shift+PgUp", "\x1b[5$", {ext(73)}},
    {"rxvt Ctrl+F1", "\x1b[11^", {ext(94)}},
    {"rxvt Shift+F3", "\x1b[25~", {ext(86)}},
    {"rxvt Shift+F10", "\x1b[34~", {ext(93)}},
    {"rxvt Ctrl+Shift+F3", "\x1b[25^", {ext(96)}},
    {"rxvt Shift+F11", "\x1b[23$", {ext(135)}},
    {"rxvt Shift+F12", "\x1b[24$", {ext(136)}},
    {"rxvt Alt+Up", "\x1b\x1b[A", {ext(152)}},
    {"rxvt Alt+F1", "\x1b\x1b[11~", {ext(104)}},
    {"rxvt Alt+Ctrl+Up", "\x1b\x1bOa", {ext(152)}},
    // Linux console.
    {"console F1", "\x1b[[A", {ext(59)}},
    {"console F5", "\x1b[[E", {ext(63)}},
    {"application keypad digit, operator and Enter",
     "\x1bOp\x1bOk\x1bOM",
     {asciiKey('0'), asciiKey('+'), controlKey(13)}},
    {"console Shift+F5", "\x1b[28~", {ext(88)}},
    // Alt as Esc then the key.
    {"Alt+N", "\x1bn", {ext(49)}},
    {"Alt+Shift+N", "\x1bN", {ext(49)}},
    {"Alt+1",
     "\x1b"
     "1",
     {ext(120)}},
    {"Alt+0",
     "\x1b"
     "0",
     {ext(129)}},
    {"Alt+-", "\x1b-", {ext(130)}},
    {"Alt+Backspace", "\x1b\x7f", {ext(14)}},
    {"Alt+Enter", "\x1b\r", {ext(28)}},
    {"Alt+P", "\x1bP", {ext(25)}},
    {"Alt+O", "\x1bO", {ext(24)}},
    {"Alt+[", "\x1b[", {ext(26)}},
    // UTF-8 to CP437, or nothing.
    {"e acute", "\xc3\xa9", {{0x82, 0}}},
    {"light shade", "\xe2\x96\x91", {{0xB0, 0}}},
    {"pound sign", "\xc2\xa3", {{0x9C, 0}}},
    {"euro sign (not in CP437)", "\xe2\x82\xac", {}},
    {"emoji (not in CP437)", "\xf0\x9f\x98\x80", {}},
    {"broken UTF-8",
     "\xc3"
     "a",
     {{'a', 30}}},
    {"stray continuation byte",
     "\x80"
     "b",
     {{'b', 48}}},
    // Swallowed whole.
    {"unknown CSI",
     "\x1b[?1;2;3x"
     "q",
     {{'q', 16}}},
    {"SGR mouse report", "\x1b[<0;10;10M", {}},
    // A legacy mouse report's three bytes (button, column, row, each 32 + n) are part of it,
    // whatever they look like: a click at 1,1, then one far out where they pass 0x7F.
    {"legacy mouse report",
     "\x1b[M !!"
     "q",
     {{'q', 16}}},
    {"legacy mouse report, high bytes", "\x1b[M#\xff\x7f", {}},
    {"focus report", "\x1b[I", {}},
    {"keypad centre", "\x1b[E", {}},
    {"cursor position report", "\x1b[12;40R", {}},
    {"OSC colour reply (BEL)",
     "\x1b]11;rgb:0000/0000/0000\x07"
     "z",
     {{'z', 44}}},
    {"OSC reply (ST)", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\", {}},
    {"bracketed paste", "\x1b[200~hello \x1b[A world\r\x1b[201~x", {{'x', 45}}},
    {"keys around a sequence", "a\x1b[Bb", {{'a', 30}, ext(80), {'b', 48}}},
};

TEST(KeyParser, MapsEachSequenceOfEachTerminalFamily) {
    for (const Case& c : cases) EXPECT_EQ(keysOf(c.bytes), c.keys) << c.what;
}

// Runs the same table with a read ending after every byte, so each state of the parser has to
// survive between calls to feed. The results must equal those of a single read.
TEST(KeyParser, JoinsSequencesSplitAcrossReads) {
    for (const Case& c : cases) {
        KeyParser parser;
        for (std::size_t i = 0; i < c.bytes.size(); ++i) {
            // The gap has to stay shorter than escapeSilence, or an Esc would be settled as a key
            // before its next byte came.
            parser.feed(c.bytes.substr(i, 1), static_cast<Nanos>(i) * ms);  // 1 ms apart
        }
        // The last byte came at size - 1 milliseconds, so this moment lies a full silence after it
        // and settles whatever is still held.
        parser.expire(static_cast<Nanos>(c.bytes.size()) * ms + KeyParser::escapeSilence);
        EXPECT_EQ(parser.takeKeys(), c.keys) << c.what << ", one byte per read";
    }
}

TEST(KeyParser, TellsALoneEscFromTheStartOfASequenceBySilence) {
    KeyParser parser;
    parser.feed("\x1b", 0);
    // The decision time is a point on the caller's clock, not a duration. The Esc came at 0, so
    // here the two are equal. The calls below test both sides of the limit, one nanosecond before
    // it and exactly on it.
    EXPECT_EQ(parser.decisionTime(), KeyParser::escapeSilence);
    parser.expire(KeyParser::escapeSilence - 1);
    EXPECT_TRUE(parser.takeKeys().empty()) << "too early to tell";
    parser.expire(KeyParser::escapeSilence);
    EXPECT_EQ(parser.takeKeys(), (std::vector<PcKey>{{27, 1}}));
    // With nothing held back there is no time to wait for, and a caller may block until the next
    // input.
    EXPECT_FALSE(parser.decisionTime());

    // Esc, then [A only after the silence: Esc, '[' and 'A', not Up.
    parser.feed("\x1b", 100 * ms);
    // No expire comes between the two reads, so feed itself must compare the times and settle the
    // old Esc before it looks at the new bytes.
    parser.feed("[A", 100 * ms + KeyParser::escapeSilence);
    EXPECT_EQ(parser.takeKeys(), (std::vector<PcKey>{{27, 1}, {'[', 26}, {'A', 30}}));

    // Two Escs in quick succession, then silence: two Esc keys.
    parser.feed("\x1b\x1b", 200 * ms);
    // Two Escs can also begin an Alt sequence in rxvt's style, such as "\x1b\x1b[A", so both are
    // held until the silence.
    parser.expire(200 * ms + KeyParser::escapeSilence);
    EXPECT_EQ(parser.takeKeys(), (std::vector<PcKey>{{27, 1}, {27, 1}}));
}

TEST(KeyParser, DropsALegacyMouseReportCutShortBySilence) {
    KeyParser parser;
    parser.feed("\x1b[M ", 0);
    EXPECT_TRUE(parser.decisionTime()) << "two of its bytes are still to come";
    // The report is given up here. If the parser went on waiting for its two missing bytes, the
    // 'a' below would be taken as one of them and the key lost.
    parser.expire(KeyParser::escapeSilence);
    parser.feed("a", KeyParser::escapeSilence + ms);
    EXPECT_EQ(parser.takeKeys(), (std::vector<PcKey>{{'a', 30}}));
}

TEST(KeyParser, SwallowsAPasteWhoseEndNeverComes) {
    KeyParser parser;
    parser.feed("\x1b[200~typed text", 0);
    // The short silence that settles an Esc must not end a paste, whose text may come in several
    // reads; "more text" below still belongs to it.
    parser.expire(KeyParser::escapeSilence);
    EXPECT_TRUE(parser.takeKeys().empty());
    parser.feed("more text", 10 * ms);
    // The longer limit runs from the last pasted bytes, at 10 ms. Once it has passed the paste
    // counts as over, so a lost end marker cannot swallow the keyboard for good.
    parser.expire(10 * ms + KeyParser::pasteSilence);
    parser.feed("k", 2 * KeyParser::pasteSilence);
    EXPECT_EQ(parser.takeKeys(), (std::vector<PcKey>{{'k', 37}}));
}

TEST(KeyParser, ReportsTheTerminalsRepliesAndNeverAsKeys) {
    KeyParser parser;
    // One read holds seven replies back to back, with both string endings, BEL and Esc backslash.
    // A terminator missed in one of them would spoil the next.
    parser.feed(
        "\x1b[?2026;2$y\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b]4;1;rgb:aaaa/0000/0000\x07\x1b[4;400;720t"
        "\x1b_Gi=31;OK\x1b\\\x1b[?1;0;256S\x1b[?62;22c",
        0);
    parser.expire(KeyParser::escapeSilence);
    EXPECT_TRUE(parser.takeKeys().empty());
    // Fields are introducer, marker, text, intermediates and final byte. "\x1b[?2026;2$y" splits
    // into all five; the strings begun by P, ] and _ have no final byte and keep their body
    // without the terminator. The order is that of arrival.
    const std::vector<TerminalReply> want = {
        {'[', '?', "2026;2", "$", 'y'},
        {'P', 0, "1$r0;48:2::1:2:3m", "", 0},
        {']', 0, "4;1;rgb:aaaa/0000/0000", "", 0},
        {'[', 0, "4;400;720", "", 't'},
        {'_', 0, "Gi=31;OK", "", 0},
        {'[', '?', "1;0;256", "", 'S'},
        {'[', '?', "62;22", "", 'c'},
    };
    EXPECT_EQ(parser.takeReplies(), want);
}

// An over-long sequence is dropped as it comes; a byte that cannot continue it is read
// at once, not held until the next read or silence.
TEST(KeyParser, ReadsTheByteThatBreaksOffADroppedSequenceAtOnce) {
    // The 70 repeated bytes must exceed the parser's limit for a sequence, so they have to grow if
    // that limit is raised. In the second row the '1' breaks the sequence off because parameter
    // bytes may not follow intermediates.
    const struct {
        const char* what;
        std::string tooLong, next;
        std::vector<PcKey> keys;
    } dropped[] = {
        {"parameters, then a control byte", "\x1b[" + std::string(70, '1'), "\x0f", {{15, 24}}},
        {"intermediates, then a parameter byte", "\x1b[" + std::string(70, ' '), "1", {{'1', 2}}},
    };
    for (const auto& c : dropped) {
        KeyParser parser;
        parser.feed(c.tooLong, 0);
        parser.feed(c.next, ms);
        EXPECT_EQ(parser.takeKeys(), c.keys) << c.what;
        // A parser still inside the dropped sequence would have a decision pending; none may be
        // left once the key is out.
        EXPECT_FALSE(parser.decisionTime()) << c.what;
    }
}

TEST(KeyParser, PrefersTheTerminfoStringsOfThisTerminal) {
    KeyParser parser;
    // The built-in table reads this sequence as F5, so getting F12 shows that an added string wins
    // over it.
    parser.addSequence("\x1b[[E", NamedKey::f12);  // an imagined terminal with its own F12
    parser.addSequence("\x1bOw", NamedKey::home);
    // The third sequence has an extra Esc in front: Alt must combine with added strings too, which
    // turns Home, 71, into Alt+Home, 151.
    parser.feed("\x1b[[E\x1bOw\x1b\x1bOw", 0);
    parser.expire(KeyParser::escapeSilence);
    EXPECT_EQ(parser.takeKeys(), (std::vector<PcKey>{ext(134), ext(71), ext(151)}));
}

}  // namespace
