// Frame encoding: rows moved sideways by the terminal's own editing, then a per-cell diff
// against the shadow, grouped colour changes and the cheapest cursor move, for any depth.
#include "platform/terminal/encoder.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/cp437.h"

namespace {

// Codes 0 and FFh are blank on the PC; sending them as spaces keeps NUL and no-break
// spaces out of the terminal.
char32_t glyphOf(std::uint8_t code) {
    if (code == 0 || code == 0xFF) return U' ';
    return cp437ToUnicode(code);
}

std::size_t utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

std::string csi(int count, char final) {
    std::string s = "\x1b[";
    if (count != 1) s += std::to_string(count);
    s += final;
    return s;
}

// Attribute colour (blue is bit 0) to the terminal's ANSI index (red is bit 0).
TerminalColour ansiIndex(int attributeColour) {
    return static_cast<TerminalColour>((attributeColour & 0b1010) | (attributeColour & 1) << 2 |
                                       (attributeColour & 4) >> 2);
}

void appendHexByte(std::string& out, std::uint8_t value) {
    constexpr char digits[] = "0123456789abcdef";
    out += digits[value >> 4];
    out += digits[value & 15];
}

bool sameLook(const auto& sent, const auto& want) {
    return sent.glyph == want.glyph && sent.bg == want.bg && (want.glyph == U' ' || sent.fg == want.fg);
}

std::string cursorPosition(int row, int column) {
    if (column == 0) return row == 0 ? "\x1b[H" : "\x1b[" + std::to_string(row + 1) + "H";
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

}  // namespace

TerminalEncoder::TerminalEncoder(ColourDepth depth, TerminalLayout layout) : depth_(depth), layout_(layout) {}

void TerminalEncoder::setLayout(const TerminalLayout& layout) {
    layout_ = layout;
    forget();
}

void TerminalEncoder::forget() {
    clear_.clear();
    shadow_.fill(Look{});
    lastValid_ = false;
    palette_.fill(std::nullopt);
    penFgKnown_ = penBgKnown_ = penReset_ = false;
    cursorRow_ = cursorColumn_ = -1;
    cursorShown_ = CursorShown::unknown;
}

void TerminalEncoder::clearBeforeNextFrame(int terminalRows, int terminalColumns, bool backgroundErase) {
    const TerminalColour black = terminalColour({0, 0, 0}, depth_);
    std::string& out = clear_;
    out = "\x1b[0;";
    appendSgrColour(out, black, depth_, false);
    out += 'm';
    if (backgroundErase) {
        out += "\x1b[2J";
    } else {
        for (int row = 0; row < terminalRows; ++row) {
            out += cursorPosition(row, 0);
            out.append(static_cast<std::size_t>(terminalColumns), ' ');
        }
    }
    penReset_ = penBgKnown_ = true;
    penFgKnown_ = false;
    penBg_ = black;
    cursorRow_ = cursorColumn_ = -1;
    shadow_.fill(Look{U' ', 0, black});
    lastValid_ = false;
    palette_.fill(std::nullopt);
}

bool TerminalEncoder::gapMatchesPen(int row, int fromColumn, int toColumn, std::size_t& bytes) const {
    const int pageRow = row - layout_.top;
    bytes = 0;
    if (!penBgKnown_ || pageRow < 0 || pageRow >= VideoAdapter::rows) return false;
    for (int column = fromColumn; column < toColumn; ++column) {
        const int pageColumn = column - layout_.left;
        if (pageColumn < 0 || pageColumn >= VideoAdapter::columns) return false;
        const Look& look = shadow_[pageRow * VideoAdapter::columns + pageColumn];
        if (look.glyph == unknownGlyph || look.bg != penBg_) return false;
        if (look.glyph != U' ' && (!penFgKnown_ || look.fg != penFg_)) return false;
        bytes += utf8Length(look.glyph);
    }
    return true;
}

void TerminalEncoder::putGlyph(std::string& out, char32_t glyph) {
    if (narrow_ && !layout_.consoleFont) {  // the console's own font is reached by code
        std::uint8_t code = ' ';
        unicodeToCp437(glyph, code);
        const NarrowGlyph narrow = narrowGlyph(code, *narrow_);
        if (narrow.lineDrawing != lineDrawingOn_) {
            out += narrow.lineDrawing ? narrow_->on : narrow_->off;
            lineDrawingOn_ = narrow.lineDrawing;
        }
        out += narrow.c;
    } else {
        appendUtf8(out, glyph);
    }
    // At the page's right edge the terminal may be at its own margin, where the cursor
    // stays put (autowrap off) or waits to wrap (autowrap on): its column is unknown.
    if (++cursorColumn_ >= layout_.left + VideoAdapter::columns) cursorColumn_ = -1;
}

std::string TerminalEncoder::shortestMove(int row, int column) const {
    std::string best = cursorPosition(row, column);
    const auto consider = [&best](std::string candidate) {
        if (candidate.size() < best.size()) best = std::move(candidate);
    };
    if (row == cursorRow_) {
        consider(csi(column + 1, 'G'));
        if (column == 0) consider("\r");
        if (cursorColumn_ >= 0) {
            const int step = column - cursorColumn_;
            consider(csi(std::abs(step), step > 0 ? 'C' : 'D'));
        }
    } else if (cursorRow_ >= 0) {
        const int step = row - cursorRow_;
        if (column == cursorColumn_) consider(csi(std::abs(step), step > 0 ? 'B' : 'A'));
        if (step > 0 && step <= 2) {
            // A carriage return, then line feeds: with the tty's newline translation or
            // without, they land in column 0 of a row further down, which is on the screen,
            // so nothing scrolls.
            std::string lines = "\r" + std::string(static_cast<std::size_t>(step), '\n');
            consider(column == 0 ? lines : lines + csi(column, 'C'));
        }
    }
    return best;
}

void TerminalEncoder::moveTo(std::string& out, int row, int column) {
    if (row == cursorRow_ && column == cursorColumn_) return;
    std::string best = shortestMove(row, column);
    const int step = column - cursorColumn_;
    std::size_t gapBytes = 0;
    if (row == cursorRow_ && cursorColumn_ >= 0 && step > 0 && step <= 4 &&
        gapMatchesPen(row, cursorColumn_, column, gapBytes) && gapBytes < best.size()) {
        // Rewriting the few cells in between, as they are, is shorter than a move.
        const int pageRow = row - layout_.top;
        for (int c = cursorColumn_; c < column; ++c) {
            putGlyph(out, shadow_[pageRow * VideoAdapter::columns + c - layout_.left].glyph);
        }
        return;
    }
    out += best;
    cursorRow_ = row;
    cursorColumn_ = column;
}

// A row that is the last frame's row moved sideways by a few cells is moved by the
// terminal: delete and insert the same count of characters at the page's two edges, so that
// whatever lies beyond the page (the margins of a larger terminal) stays where it was. The
// cells the terminal erased take a colour that depends on its background-colour erase, so
// they count as unknown and the diff writes them, with the cells that wrapped.
void TerminalEncoder::shiftRow(std::string& out, int row, const Look* want) {
    constexpr int columns = VideoAdapter::columns;
    // Movie two's chase moves its bands four or five cells between frames.
    constexpr int maxShift = 8;
    // Below this many cells saved the two moves and edits cost more than they spare.
    constexpr int minSaving = 6;
    Look* sent = &shadow_[row * columns];
    int direct = 0;
    for (int column = 0; column < columns; ++column) direct += sameLook(sent[column], want[column]) ? 0 : 1;
    int best = 0, bestCells = direct - minSaving;
    // A shift costs a cell for each place it opens: one that cannot beat the best is left.
    for (int shift = -maxShift; shift <= maxShift && bestCells > 1; ++shift) {
        if (shift == 0 || std::abs(shift) >= bestCells) continue;
        int cells = std::abs(shift);
        for (int column = std::max(0, shift); column < columns + std::min(0, shift) && cells < bestCells;
             ++column) {
            if (!sameLook(sent[column - shift], want[column])) ++cells;
        }
        if (cells < bestCells) {
            best = shift;
            bestCells = cells;
        }
    }
    if (best == 0) return;
    const int count = std::abs(best);
    const int terminalRow = layout_.top + row;
    // Deleting at one edge and inserting at the other: for a move left, delete at the left.
    const int deleteAt = best < 0 ? 0 : columns - count;
    const int insertAt = best < 0 ? columns - count : 0;
    moveTo(out, terminalRow, layout_.left + deleteAt);
    out += csi(count, 'P');
    moveTo(out, terminalRow, layout_.left + insertAt);
    out += csi(count, '@');
    if (best < 0) {
        std::copy(sent + count, sent + columns, sent);
    } else {
        std::copy_backward(sent, sent + columns - count, sent + columns);
    }
    std::fill(sent + insertAt, sent + insertAt + count, Look{});
}

void TerminalEncoder::setPen(std::string& out, const Look& look) {
    std::string params;
    if (!penReset_) {
        // Clears whatever attributes (bold, underline, ...) the terminal was left with.
        params = "0";
        penReset_ = true;
        penFgKnown_ = penBgKnown_ = false;
    }
    const bool needFg = look.glyph != U' ' && (!penFgKnown_ || penFg_ != look.fg);
    const bool needBg = !penBgKnown_ || penBg_ != look.bg;
    if (needFg) {
        if (!params.empty()) params += ';';
        appendSgrColour(params, look.fg, depth_, true);
        penFg_ = look.fg;
        penFgKnown_ = true;
    }
    if (needBg) {
        if (!params.empty()) params += ';';
        appendSgrColour(params, look.bg, depth_, false);
        penBg_ = look.bg;
        penBgKnown_ = true;
    }
    if (params.empty()) return;
    out += "\x1b[";
    out += params;
    out += 'm';
}

// The Linux console takes ESC ] P and the index and colour as seven hex digits; others
// take OSC 4 with an X11 colour.
void TerminalEncoder::setPalette(std::string& out, const VideoAdapter& video) {
    for (int i = 0; i < 16; ++i) {
        const Rgb rgb = video.colour(i);
        const TerminalColour index = ansiIndex(i);
        if (palette_[index] == rgb) continue;
        palette_[index] = rgb;
        if (depth_ == ColourDepth::consolePalette) {
            out += "\x1b]P";
            out += "0123456789abcdef"[index];
        } else {
            out += "\x1b]4;" + std::to_string(index) + ";rgb:";
        }
        const char* separator = depth_ == ColourDepth::consolePalette ? "" : "/";
        appendHexByte(out, rgb.r);
        out += separator;
        appendHexByte(out, rgb.g);
        out += separator;
        appendHexByte(out, rgb.b);
        if (depth_ != ColourDepth::consolePalette) out += "\x1b\\";
    }
}

TerminalEncoder::AttributeColours TerminalEncoder::attributeColours(std::string& paletteChanges,
                                                                    const VideoAdapter& video) {
    AttributeColours colours{};
    if (setsPalette(depth_)) {
        // The cells name the attribute colour; the terminal's entry holds its colour.
        for (int i = 0; i < 16; ++i) colours[i] = ansiIndex(i);
        setPalette(paletteChanges, video);
    } else {
        // The nearest palette entry is a search: done again only for a colour that changed.
        for (int i = 0; i < 16; ++i) {
            const Rgb rgb = video.colour(i);
            if (penColourOf_[i] != rgb) penColours_[i] = terminalColour(rgb, depth_);
            penColourOf_[i] = rgb;
            colours[i] = penColours_[i];
        }
    }
    return colours;
}

void TerminalEncoder::updateRow(
    std::string& out, int row, const VideoAdapter& video, const AttributeColours& colours, bool blinkOn) {
    std::array<Look, VideoAdapter::columns> want;
    for (int column = 0; column < VideoAdapter::columns; ++column) {
        const int at = row * VideoAdapter::columns + column;
        const std::uint8_t attribute = video.cells[2 * at + 1];
        // With blinking enabled (as after a mode set) bit 7 blinks the character and
        // backgrounds have 8 colours; the off phase shows the background alone.
        const bool hidden = (attribute & 0x80) != 0 && !blinkOn;
        const std::uint8_t code = video.cells[2 * at];
        const char32_t glyph = layout_.consoleFont ? 0xF000 + code : glyphOf(code);
        want[column] = {hidden ? U' ' : glyph, colours[attribute & 15], colours[(attribute >> 4) & 7]};
    }
    if (layout_.editCharacters) shiftRow(out, row, want.data());
    for (int column = 0; column < VideoAdapter::columns; ++column) {
        const Look& look = want[column];
        Look& sent = shadow_[row * VideoAdapter::columns + column];
        if (sameLook(sent, look)) continue;
        moveTo(out, layout_.top + row, layout_.left + column);
        setPen(out, look);
        putGlyph(out, look.glyph);
        sent = look;
    }
}

void TerminalEncoder::placeCursor(std::string& out, const VideoAdapter& video) {
    if (video.cursorVisible()) {
        moveTo(out, layout_.top + video.cursorRow, layout_.left + video.cursorColumn);
        if (cursorShown_ != CursorShown::shown) out += "\x1b[?25h";
        cursorShown_ = CursorShown::shown;
    } else if (cursorShown_ != CursorShown::hidden) {
        out += "\x1b[?25l";
        cursorShown_ = CursorShown::hidden;
    }
}

std::string TerminalEncoder::encode(const VideoAdapter& video, std::uint64_t frame) {
    Inputs inputs{video.cells,
                  video.dac,
                  video.palette,
                  video.cursorRow,
                  video.cursorColumn,
                  video.cursorStart,
                  video.cursorEnd,
                  VideoAdapter::blinkOn(frame)};
    if (lastValid_ && inputs == last_) return {};
    last_ = inputs;
    lastValid_ = true;

    std::string paletteChanges;
    const AttributeColours colours = attributeColours(paletteChanges, video);
    std::string cells;
    for (int row = 0; row < VideoAdapter::rows; ++row) updateRow(cells, row, video, colours, inputs.blinkOn);
    if (lineDrawingOn_) {
        cells += narrow_->off;
        lineDrawingOn_ = false;
    }

    const std::size_t paletteBytes = paletteChanges.size();
    std::string body = std::move(paletteChanges);
    body += std::exchange(clear_, {});
    if (!cells.empty() && !layout_.synchronized && cursorShown_ == CursorShown::shown) {
        // Without synchronized output the cursor would be seen running over the cells.
        body += "\x1b[?25l";
        cursorShown_ = CursorShown::hidden;
    }
    body += cells;
    placeCursor(body, video);
    if (depth_ == ColourDepth::terminalPalette && paletteBytes > 0 && body.size() == paletteBytes &&
        !layout_.synchronized) {
        // xterm redraws the cells of a changed palette entry only once something other
        // than a palette sequence follows: the cursor's state, said again, is such a thing.
        body += cursorShown_ == CursorShown::shown ? "\x1b[?25h" : "\x1b[?25l";
    }
    if (body.empty() || !layout_.synchronized) return body;
    return "\x1b[?2026h" + body + "\x1b[?2026l";
}
