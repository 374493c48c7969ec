// Image frames against the raster they stand for: the layout's scale and centring, and
// Sixel (decoded by sixel2png) and kitty (PNG payloads) frames painted into a model
// screen, full frames and the bands a change sends.
#include <gtest/gtest.h>

#include "platform/raster.h"
#include "platform/terminal/graphics.h"
#include "platform/terminal/imageencoder.h"
#include "platform/terminal/imagelayout.h"
#include "platform/terminal/kittyimage.h"
#include "platform/terminal/sixel.h"
#include "tests/raster/png_reader.h"
#include "tests/terminal/image_screen.h"

namespace {

// The screen's values are rows, columns, cell width, cell height and, where given, the largest
// image width and height. The expected width and height are pixels of the scaled picture; the rest
// are cells, counted from 0, that the picture touches.
struct LayoutCase {
    const char* what;
    ImageScreen screen;
    int width, height, row, column, rows, columns;
};

TEST(ImageLayout, WholeScalesWhereTheyFitCentredOtherwiseTheLargestThatFits) {
    // Centring is in pixels and then widened to whole cells. On 130x40 cells of 6x13 the screen is
    // 780x520: the picture starts 60 pixels down, inside row 4, and ends at 460, inside row 35, so
    // it touches 32 rows although 400 pixels would fit in 31. In the last case twice the size
    // would be 1440 wide, over the limit of 1000, so the scale stays at one.
    const LayoutCase cases[] = {
        {"exactly the page", {25, 80, 9, 16}, 720, 400, 0, 0, 25, 80},
        {"xterm's 6x13 cells, 130x40", {40, 130, 6, 13}, 720, 400, 4, 5, 32, 120},
        {"room for twice the size", {60, 200, 10, 20}, 1440, 800, 10, 28, 40, 144},
        {"smaller than the page: 80x24 of 6x13", {24, 80, 6, 13}, 480, 266, 1, 0, 22, 80},
        {"a tall narrow window", {100, 40, 9, 16}, 360, 200, 43, 0, 14, 40},
        {"the terminal draws no image over 1000 wide",
         {60, 200, 10, 20, 1000, 1000},
         720,
         400,
         20,
         64,
         20,
         72},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageLayout layout = layOutImage(c.screen, rasterWidth, rasterHeight);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.row, c.row);
        EXPECT_EQ(layout.column, c.column);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.columns, c.columns);
        // Every source pixel is shown where the picture is whole-number scaled.
        const auto shown =
            std::count_if(layout.sourceX.begin(), layout.sourceX.end(), [](int x) { return x >= 0; });
        // Canvas columns outside the picture have a negative source, so counting the others must
        // give the picture's width exactly.
        EXPECT_EQ(shown, layout.width);
    }
}

// A screen with what the image path must get right: a glyph of a loaded font, line
// graphics with their ninth column, a blinking cell and a colour from the DAC.
VideoAdapter sampleScreen() {
    VideoAdapter video;
    for (int line = 0; line < 16; ++line)
        video.font[16 * 'A' + line] = static_cast<std::uint8_t>(0x81 | (line << 2));
    const char* title = "A loaded font: AAAA";
    // Cell 81 is row 1, column 1 of an 80-column page. Each cell is two bytes, the character and
    // then its attribute; 0x1E has background 1, the colour the frame test changes later.
    for (int i = 0; title[i] != '\0'; ++i) {
        video.cells[2 * (81 + i)] = static_cast<std::uint8_t>(title[i]);
        video.cells[2 * (81 + i) + 1] = 0x1E;
    }
    for (int column = 0; column < 80; ++column) {
        // 0xC4 is the horizontal line of CP437, one of the characters whose eighth pixel column
        // VGA repeats in the ninth. Drawn over all 80 columns of row 12, it would show gaps if
        // that repeat were lost.
        video.cells[2 * (12 * 80 + column)] = 0xC4;
        video.cells[2 * (12 * 80 + column) + 1] = 0x04;
    }
    // The last cell of the page, so the blink also tests the bottom right edge. Bit 7 of the
    // attribute 0xCE is what makes it blink.
    video.cells[2 * (24 * 80 + 79)] = '*';
    video.cells[2 * (24 * 80 + 79) + 1] = 0xCE;
    // The write to 0x3C8 selects the DAC entry, and the three writes to 0x3C9 that follow are its
    // red, green and blue, each from 0 to 63. Their order matters, since the port tells them apart
    // by sequence alone.
    video.outPort(0x3C8, 20);
    for (const std::uint8_t level : {std::uint8_t{50}, std::uint8_t{21}, std::uint8_t{5}})
        video.outPort(0x3C9, level);
    // A visible cursor would blink as well and add its own changes to the frames under test.
    video.cursorStart = 0x20;  // hidden
    return video;
}

// The picture the terminal should show: the raster through the layout, in the colours
// the protocol can carry.
RgbImage expectedScreen(const VideoAdapter& video,
                        std::uint64_t frame,
                        const ImageScreen& screen,
                        ImageProtocol protocol) {
    const RgbImage raster = rasterImage(video, frame);
    const ImageLayout layout = layOutImage(screen, rasterWidth, rasterHeight);
    RgbImage picture;
    picture.resize(screen.columns * screen.cellWidth, screen.rows * screen.cellHeight);
    for (int y = 0; y < layout.canvasHeight(); ++y) {
        for (int x = 0; x < layout.canvasWidth(); ++x) {
            const int sx = layout.sourceX[x], sy = layout.sourceY[y];
            // A negative source marks canvas that only fills up whole cells around the picture, so
            // there is no raster pixel to copy there.
            if (sx < 0 || sy < 0) continue;
            std::uint8_t* p =
                &picture.pixels[3 * (static_cast<std::size_t>(layout.row * screen.cellHeight + y) *
                                         picture.width +
                                     layout.column * screen.cellWidth + x)];
            for (int i = 0; i < 3; ++i) {
                const std::uint8_t v = raster.pixel(sx, sy)[i];
                // Sixel gives colours as percentages, so the expected value takes the same round
                // trip; kitty's PNG carries the bytes unchanged and must match exactly.
                p[i] = protocol == ImageProtocol::sixel ? sixelShown(sixelPercent(v)) : v;
            }
        }
    }
    return picture;
}

struct ProtocolCase {
    const char* what;
    ImageProtocol protocol;
    ImageScreen screen;
};

class ImageFrames : public ::testing::TestWithParam<ProtocolCase> {};

// The encoder remembers what it has sent and the model keeps what it was fed, so the steps depend
// on their order. Each output must be fed to the model before the next comparison, and a band the
// encoder wrongly leaves out stays visible as a difference.
TEST_P(ImageFrames, PaintTheRasterAndThenOnlyWhatChanged) {
    const ProtocolCase& c = GetParam();
    ImageEncoder encoder(c.protocol, c.screen, ColourDepth::truecolour, false);
    ImageScreenModel terminal(c.screen.columns * c.screen.cellWidth,
                              c.screen.rows * c.screen.cellHeight,
                              c.screen.cellWidth,
                              c.screen.cellHeight);
    VideoAdapter video = sampleScreen();

    const std::string first = encoder.encode(video, 0);
    terminal.feed(first);
    EXPECT_EQ(firstDifference(expectedScreen(video, 0, c.screen, c.protocol), terminal.picture()), "")
        << "first frame";
    // Frame 1 is in the same blink phase as frame 0, so an unchanged screen must cost no bytes at
    // all.
    EXPECT_EQ(encoder.encode(video, 1), "") << "nothing changed";

    // The blink phase turns: only the blinking cell's band is sent, in one image (two
    // where the cell straddles two terminal rows).
    int images = terminal.images();
    const std::string blink = encoder.encode(video, 16);
    terminal.feed(blink);
    EXPECT_EQ(firstDifference(expectedScreen(video, 16, c.screen, c.protocol), terminal.picture()), "")
        << "blink";
    EXPECT_LE(terminal.images() - images, 2);
    // The picture would also match if the encoder sent everything again; the size limit is what
    // rules that out.
    EXPECT_LT(blink.size() * 4, first.size());

    // A colour of the DAC that only the title's background uses, and one cell's glyph.
    video.outPort(0x3C8, 1);
    for (const std::uint8_t level : {std::uint8_t{10}, std::uint8_t{40}, std::uint8_t{63}})
        video.outPort(0x3C9, level);
    // Row 20, column 10, away from the title, with the loaded glyph. Its attribute has background
    // 0, so the new colour of entry 1 does not touch it and the two changes stay separate. Frame
    // 17 keeps the blink phase of frame 16, so nothing else changes.
    video.cells[2 * (20 * 80 + 10)] = 'A';
    video.cells[2 * (20 * 80 + 10) + 1] = 0x0A;
    images = terminal.images();
    const std::string change = encoder.encode(video, 17);
    terminal.feed(change);
    EXPECT_EQ(firstDifference(expectedScreen(video, 17, c.screen, c.protocol), terminal.picture()), "")
        << "change";
    // Two separate text rows change, and each may straddle two terminal rows, hence twice the
    // limit used for the blink.
    EXPECT_LE(terminal.images() - images, 4) << "the title's band and the new cell's";
    EXPECT_EQ(change.find("\x1b[2J"), std::string::npos);

    // Forgotten (a resize, a return from Ctrl+Z): everything again, after a clear.
    encoder.forget();
    const std::string again = encoder.encode(video, 17);
    // The clear makes the next comparison meaningful: the model blanks its picture on it, so only
    // a complete frame can match again.
    EXPECT_NE(again.find("\x1b[2J"), std::string::npos);
    terminal.feed(again);
    EXPECT_EQ(firstDifference(expectedScreen(video, 17, c.screen, c.protocol), terminal.picture()), "")
        << "again";
}

INSTANTIATE_TEST_SUITE_P(
    SixelAndKitty,
    ImageFrames,
    ::testing::Values(ProtocolCase{"sixel, 9x16 cells", ImageProtocol::sixel, {25, 80, 9, 16}},
                      ProtocolCase{"sixel, xterm's 6x13 cells", ImageProtocol::sixel, {40, 130, 6, 13}},
                      ProtocolCase{"sixel, twice the size", ImageProtocol::sixel, {60, 200, 10, 20}},
                      ProtocolCase{"sixel, smaller than the page", ImageProtocol::sixel, {24, 80, 6, 13}},
                      ProtocolCase{"kitty, 9x16 cells", ImageProtocol::kitty, {25, 80, 9, 16}},
                      ProtocolCase{
                          "kitty, 10x20 cells with margins", ImageProtocol::kitty, {30, 90, 10, 20}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names and needs them to
        // be unique. "sixel, 9x16 cells" becomes "sixel__9x16_cells", so two descriptions must
        // differ in more than punctuation.
        std::string name;
        for (const char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(SixelColours, PercentagesRoundTripWithinOneLevel) {
    for (int v = 0; v < 256; ++v) {
        // Percentages lie 2.55 levels apart, so a level is at most 1.275 from the nearest one, and
        // rounding back to a whole level can leave it off by one. The ends are checked for
        // exactness below, so that black and full brightness do not shift.
        const int shown = sixelShown(sixelPercent(static_cast<std::uint8_t>(v)));
        EXPECT_LE(std::abs(shown - v), 1) << v;
    }
    EXPECT_EQ(sixelPercent(255), 100);
    EXPECT_EQ(sixelShown(100), 255);
    EXPECT_EQ(sixelPercent(0), 0);
}

TEST(KittyPayload, Base64AsTheRfcGivesIt) {
    EXPECT_EQ(base64(""), "");
    EXPECT_EQ(base64("f"), "Zg==");
    EXPECT_EQ(base64("fo"), "Zm8=");
    EXPECT_EQ(base64("foo"), "Zm9v");
    EXPECT_EQ(base64("foobar"), "Zm9vYmFy");
    // The length is given because the first byte is zero and would end a plain C string. The 0xFF
    // checks that a high byte is not sign-extended into its neighbours.
    EXPECT_EQ(unbase64(base64(std::string("\x00\xff\x10", 3))), std::string("\x00\xff\x10", 3));
}

}  // namespace

namespace {

// A marker of 0 means that the sequence has none. The intermediates are empty in the replies built
// here.
TerminalReply csi(char marker, std::string text, char final) {
    return {'[', marker, std::move(text), "", final};
}

struct AnswerCase {
    const char* what;
    std::vector<TerminalReply> replies;
    GraphicsChoice choice;
    std::optional<ImageProtocol> protocol;
    ImageScreen screen;  // from a 100x30 window whose kernel size says 600x390 pixels
};

TEST(GraphicsAnswers, TheTerminalsAnswersChooseTheProtocolAndTheCellSize) {
    // In this reply the first number is the terminal's class and the others are features, where 4
    // stands for Sixel. The first list has it and the second does not.
    const TerminalReply vt340 = csi('?', "63;1;2;4;6;9;15;16;22;28", 'c');
    const TerminalReply vt420 = csi('?', "64;1;2;6;9;15;16;17;18;21;22;28", 'c');
    const TerminalReply kittyOk{'_', 0, "Gi=31;OK", "", 0};
    // Size replies give the height before the width: "6;20;10" is a cell 10 wide and 20 high, and
    // "4;600;1000" is a text area that 30 rows and 100 columns divide into the same cell. In the
    // replies ending in S the second number is the status, 0 for success, so "1;3;0" must not
    // count as Sixel.
    const AnswerCase cases[] = {
        {"xterm -ti vt340, no window ops",
         {vt340},
         GraphicsChoice::automatic,
         ImageProtocol::sixel,
         {30, 100, 6, 13}},
        {"xterm's default vt420: no Sixel",
         {vt420},
         GraphicsChoice::automatic,
         std::nullopt,
         {30, 100, 6, 13}},
        {"Sixel said by XTSMGRAPHICS, with the largest image and the cell size",
         {csi('?', "1;0;256", 'S'), csi('?', "2;0;1000;1000", 'S'), csi(0, "6;20;10", 't'), vt420},
         GraphicsChoice::automatic,
         ImageProtocol::sixel,
         {30, 100, 10, 20, 1000, 1000}},
        {"XTSMGRAPHICS failing is no Sixel",
         {csi('?', "1;3;0", 'S'), vt420},
         GraphicsChoice::automatic,
         std::nullopt,
         {30, 100, 6, 13}},
        {"kitty, with its text area",
         {kittyOk, csi(0, "4;600;1000", 't'), vt420},
         GraphicsChoice::automatic,
         ImageProtocol::kitty,
         {30, 100, 10, 20}},
        {"both: kitty's exact colours first",
         {kittyOk, vt340},
         GraphicsChoice::automatic,
         ImageProtocol::kitty,
         {30, 100, 6, 13}},
        {"a kitty error is no kitty",
         {{'_', 0, "Gi=31;EINVAL:bad", "", 0}, vt420},
         GraphicsChoice::automatic,
         std::nullopt,
         {30, 100, 6, 13}},
        {"off, whatever the terminal has",
         {kittyOk, vt340},
         GraphicsChoice::off,
         std::nullopt,
         {30, 100, 6, 13}},
        {"sixel asked for in tmux, which says nothing",
         {csi('?', "1;2", 'c')},
         GraphicsChoice::sixel,
         ImageProtocol::sixel,
         {30, 100, 6, 13}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalAnswers answers{true, c.replies};
        const GraphicsAnswers graphics = readGraphicsAnswers(answers);
        EXPECT_EQ(chooseImageProtocol(c.choice, graphics), c.protocol);
        // With no size among the answers the kernel's figures decide: 600 pixels over 100 columns
        // and 390 over 30 rows give the 6x13 that most cases expect.
        const ImageScreen screen = imageScreenOf(graphics, 30, 100, 600, 390);
        EXPECT_EQ(screen.cellWidth, c.screen.cellWidth);
        EXPECT_EQ(screen.cellHeight, c.screen.cellHeight);
        EXPECT_EQ(screen.maxWidth, c.screen.maxWidth);
    }
    // Zero pixels means that the kernel knows no size either, so a default must step in for the
    // division.
    EXPECT_EQ(imageScreenOf({}, 25, 80, 0, 0).cellWidth, 10) << "a VT340's cells where nothing says";
}

TEST(GraphicsAnswers, ComeThroughTheKeyParserAsReplies) {
    KeyParser parser;
    // The same kinds of answers as raw bytes in one read: kitty's OK, the cell size with its
    // height first, the largest image with its width first, and a feature list with 4 for Sixel.
    parser.feed("\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?2;0;1000;800S\x1b[?62;4c", 0);
    parser.expire(KeyParser::escapeSilence);
    const GraphicsAnswers graphics = readGraphicsAnswers({true, parser.takeReplies()});
    EXPECT_TRUE(parser.takeKeys().empty());
    EXPECT_TRUE(graphics.kitty);
    EXPECT_TRUE(graphics.sixel);
    EXPECT_EQ(graphics.cellWidth, 10);
    EXPECT_EQ(graphics.cellHeight, 20);
    EXPECT_EQ(graphics.maxWidth, 1000);
    EXPECT_EQ(graphics.maxHeight, 800);
}

}  // namespace
