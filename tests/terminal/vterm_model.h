// A terminal for the tests: libvterm's screen fed with what a program sends, answering
// its queries as a terminal would, and read back cell by cell.
#pragma once

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include <vterm.h>

#include "platform/adapter.h"

class VTermModel {
public:
    VTermModel(int rows, int columns);
    ~VTermModel();
    VTermModel(const VTermModel&) = delete;
    VTermModel& operator=(const VTermModel&) = delete;

    void feed(std::string_view bytes);
    void resize(int rows, int columns);
    // Where the terminal's answers to queries go (a pty's master side).
    void onReply(std::function<void(std::string_view)> reply) { reply_ = std::move(reply); }

    // From now on the terminal honours OSC 4 (set and query) and OSC 104 for its 16
    // colours, which start as `theme`; libvterm alone ignores them.
    void honourPalette(const std::array<Rgb, 16>& theme);
    const std::array<Rgb, 16>& palette() const { return palette_; }

    struct Cell {
        char32_t glyph;  // U' ' for an empty cell
        bool fgIndexed, bgIndexed;
        int fgIndex, bgIndex;  // the palette index of an indexed colour
        Rgb fg, bg;            // a 24-bit colour, or an honoured palette's entry
        bool fgDefault, bgDefault;
    };
    Cell cell(int row, int column) const;
    std::string rowText(int row) const;  // UTF-8, trailing blanks kept

    int cursorRow() const;
    int cursorColumn() const;
    bool cursorVisible() const { return cursorVisible_; }
    bool altScreen() const { return altScreen_; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    int scrolledLines() const { return scrolledLines_; }

    // The modes a program can leave behind, read from the terminal's own state. Reading
    // autowrap writes two characters at the top-right corner: for the end of a test.
    struct Modes {
        bool altScreen, cursorVisible, autowrap, bracketedPaste, plainPen;
        friend bool operator==(const Modes&, const Modes&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Modes& m);
    };
    Modes probeModes();

private:
    static int setTermProp(VTermProp prop, VTermValue* value, void* self);
    static int pushLine(int columns, const VTermScreenCell* cells, void* self);
    static void output(const char* bytes, size_t length, void* self);
    static int osc(const char* command, size_t length, void* self);
    void setColour(int index, Rgb rgb);
    void answerColour(int index) const;

    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
    VTermParserCallbacks fallbacks_{};
    std::array<Rgb, 16> theme_{}, palette_{};
    std::function<void(std::string_view)> reply_;
    int rows_, columns_;
    bool cursorVisible_ = true, altScreen_ = false;
    int scrolledLines_ = 0;
};

// A terminal's own 16 colours before a program sets them, unlike the VGA's (xterm's).
inline constexpr std::array<Rgb, 16> terminalTheme = {{
    {0, 0, 0},
    {205, 0, 0},
    {0, 205, 0},
    {205, 205, 0},
    {0, 0, 238},
    {205, 0, 205},
    {0, 205, 205},
    {229, 229, 229},
    {127, 127, 127},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {92, 92, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// The adapter's 16 colours as a terminal's palette holds them once set: in ANSI order,
// where red is 1 and blue 4.
std::array<Rgb, 16> adapterColoursInAnsiOrder(const VideoAdapter& video);

// What a cell of the adapter looks like, to compare with a terminal's cell.
struct ExpectedCell {
    char32_t glyph;
    Rgb fg, bg;
};
ExpectedCell expectedCell(const VideoAdapter& video, int row, int column, bool blinkOn);
