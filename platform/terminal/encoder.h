// The adapter's picture as terminal output: a shadow of what each cell of the page was
// last sent as, and the bytes that bring a terminal from there to the adapter's look.
// The terminal front-end and the recordings share it, so both send the same frames.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/adapter.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/narrowglyphs.h"

// Where the page sits in the terminal and how frames are framed.
struct TerminalLayout {
    int top = 0, left = 0;      // the page's top-left cell in the terminal, 0-based
    bool synchronized = false;  // wrap every frame in synchronized output (mode 2026)
    // The Linux console shows the adapter's own font: each code goes out as U+F000 + code,
    // which the console draws with that glyph of its font, whatever its Unicode map.
    bool consoleFont = false;
    // The terminal deletes and inserts characters (terminfo's dch and ich): a row that moved
    // sideways is moved there rather than sent again.
    bool editCharacters = false;
};

class TerminalEncoder {
public:
    explicit TerminalEncoder(ColourDepth depth, TerminalLayout layout = {});

    ColourDepth depth() const { return depth_; }
    const TerminalLayout& layout() const { return layout_; }
    // A new place for the page; the terminal's content is then unknown.
    void setLayout(const TerminalLayout& layout);

    // The terminal has no UTF-8: glyphs go out as line drawing or the nearest ASCII.
    void useNarrowGlyphs(const LineDrawing& drawing) { narrow_ = drawing; }

    // The terminal's content, pen and cursor are unknown (the first frame, after something
    // else wrote to it): the next frame sends every cell.
    void forget();

    // The next frame begins by clearing a terminal of this size to black (inside its
    // synchronized update), then draws what is not black spaces. `backgroundErase`: the
    // terminal erases in the current background colour; without it every cell is written.
    void clearBeforeNextFrame(int terminalRows, int terminalColumns, bool backgroundErase);

    // Bytes from the last frame to the adapter as shown at retrace beat `frame`; empty when
    // nothing visible changed. Where the encoder sets the terminal's palette, the entries
    // whose colour changed come first, in the same frame as the cells.
    std::string encode(const VideoAdapter& video, std::uint64_t frame);

private:
    static constexpr int cellCount = VideoAdapter::columns * VideoAdapter::rows;
    static constexpr char32_t unknownGlyph = 0xFFFFFFFF;

    struct Look {
        char32_t glyph = unknownGlyph;  // as sent: blank codes and hidden blink phases are spaces
        TerminalColour fg = 0, bg = 0;  // fg does not matter for a space
    };

    // What the adapter's look depends on; an unchanged copy means an unchanged picture.
    struct Inputs {
        std::array<std::uint8_t, screenBytes> cells;
        std::array<std::uint8_t, paletteBytes> dac;
        std::array<std::uint8_t, 16> palette;
        std::uint8_t cursorRow, cursorColumn, cursorStart, cursorEnd;
        bool blinkOn;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    enum class CursorShown { unknown, shown, hidden };
    // The pen colour of each attribute colour.
    using AttributeColours = std::array<TerminalColour, 16>;

    // The shortest sequence that takes the cursor there from where it is.
    std::string shortestMove(int row, int column) const;
    void moveTo(std::string& out, int row, int column);
    void setPen(std::string& out, const Look& look);
    bool gapMatchesPen(int row, int fromColumn, int toColumn, std::size_t& bytes) const;
    void putGlyph(std::string& out, char32_t glyph);
    void shiftRow(std::string& out, int row, const Look* want);
    void setPalette(std::string& out, const VideoAdapter& video);
    // With the palette sequences a frame needs, when the terminal's palette is set.
    AttributeColours attributeColours(std::string& paletteChanges, const VideoAdapter& video);
    // The changed cells of a row, sent and noted as the terminal's.
    void updateRow(
        std::string& out, int row, const VideoAdapter& video, const AttributeColours& colours, bool blinkOn);
    // The cursor where the adapter has it, or hidden.
    void placeCursor(std::string& out, const VideoAdapter& video);

    ColourDepth depth_;
    TerminalLayout layout_;
    std::string clear_;  // to send before the next frame's cells
    std::array<Look, cellCount> shadow_{};
    Inputs last_{};
    bool lastValid_ = false;
    TerminalColour penFg_ = 0, penBg_ = 0;
    bool penFgKnown_ = false, penBgKnown_ = false, penReset_ = false;
    std::optional<LineDrawing> narrow_;  // without UTF-8; line drawing is off between frames
    bool lineDrawingOn_ = false;
    std::array<std::optional<Rgb>, 16> palette_{};      // the terminal's colours as set, by ANSI index
    std::array<std::optional<Rgb>, 16> penColourOf_{};  // the colour each of penColours_ was found for
    AttributeColours penColours_{};
    int cursorRow_ = -1, cursorColumn_ = -1;  // the terminal's cursor, -1 when unknown
    CursorShown cursorShown_ = CursorShown::unknown;
};
