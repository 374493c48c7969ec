// libvterm behind a small interface for the terminal tests.
#include "tests/terminal/vterm_model.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/terminal/queries.h"
#include "tests/support/cp437_chart.h"

#include <string>
#include <utility>

// Runs a libvterm terminal that tests feed with bytes and then ask for cells, cursor, modes and
// scrolled lines. libvterm calls back into static functions that get the model as their user
// pointer and record flags, count lines or pass replies on. Once honourPalette is called, OSC 4
// and 104 also change a palette kept here, through which cell resolves indexed colours below 16.
// The functions at the end work out from a VideoAdapter what such a terminal should show.
VTermModel::VTermModel(int rows, int columns) : rows_(rows), columns_(columns) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, output, this);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = setTermProp;
    callbacks_.sb_pushline = pushLine;
    // libvterm keeps the addresses of callbacks_ and of the model, so the model must stay where it
    // is for as long as vt_ lives.
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_enable_altscreen(screen_, 1);
    // The reset comes after the callbacks are registered, so the cursor visibility it announces
    // reaches setTermProp.
    vterm_screen_reset(screen_, 1);
}

VTermModel::~VTermModel() { vterm_free(vt_); }

void VTermModel::feed(std::string_view bytes) {
    if (!bytes.empty()) vterm_input_write(vt_, bytes.data(), bytes.size());
}

void VTermModel::resize(int rows, int columns) {
    // rowText and probeModes go by columns_, so it has to change together with libvterm's own
    // size.
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
}

int VTermModel::setTermProp(VTermProp prop, VTermValue* value, void* self) {
    auto* model = static_cast<VTermModel*>(self);
    if (prop == VTERM_PROP_CURSORVISIBLE) model->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) model->altScreen_ = value->boolean != 0;
    return 1;
}

int VTermModel::pushLine(int /*columns*/, const VTermScreenCell* /*cells*/, void* self) {
    ++static_cast<VTermModel*>(self)->scrolledLines_;
    return 1;
}

void VTermModel::output(const char* bytes, size_t length, void* self) {
    auto* model = static_cast<VTermModel*>(self);
    // Without a reply handler the terminal's answers are dropped.
    if (model->reply_) model->reply_(std::string_view(bytes, length));
}

// Reads what libvterm can tell directly and finds out the rest by trying it. The autowrap trial
// writes to the screen and moves the cursor, so look at the picture before calling this.
VTermModel::Modes VTermModel::probeModes() {
    Modes modes{altScreen_, cursorVisible_, false, false, true};
    // A terminal announces a paste only while bracketed paste is on.
    std::string announced;
    // The caller's handler is set aside during the trial, so it never sees the paste markers, and
    // is put back before anything else is fed.
    auto reply = std::exchange(reply_, [&](std::string_view bytes) { announced += bytes; });
    vterm_keyboard_start_paste(vt_);
    vterm_keyboard_end_paste(vt_);
    reply_ = std::move(reply);
    modes.bracketedPaste = !announced.empty();

    VTermState* state = vterm_obtain_state(vt_);
    for (const VTermAttr flag : {VTERM_ATTR_BOLD, VTERM_ATTR_ITALIC, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE}) {
        VTermValue value{};
        vterm_state_get_penattr(state, flag, &value);
        if (value.boolean != 0) modes.plainPen = false;
    }
    VTermValue underline{}, fg{}, bg{};
    vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &underline);
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &fg);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &bg);
    // A pen counts as plain only with both colours at the terminal's default; an explicitly chosen
    // black background is not plain.
    if (underline.number != 0 || !VTERM_COLOR_IS_DEFAULT_FG(&fg.color) ||
        !VTERM_COLOR_IS_DEFAULT_BG(&bg.color))
        modes.plainPen = false;

    // With autowrap on, a character after one in the last column starts the next row.
    feed("\x1b[1;" + std::to_string(columns_) + "Hwx");
    // On 80 columns the w lands in column 79 of row 0 and the x in column 0 of row 1. Without
    // autowrap the x would replace the w instead.
    modes.autowrap = cell(1, 0).glyph == U'x';
    return modes;
}

std::ostream& operator<<(std::ostream& out, const VTermModel::Modes& m) {
    return out << "{alt screen " << m.altScreen << ", cursor visible " << m.cursorVisible << ", autowrap "
               << m.autowrap << ", bracketed paste " << m.bracketedPaste << ", plain pen " << m.plainPen
               << "}";
}

// The theme is kept apart from the current palette because OSC 104 goes back to it. Setting
// fallbacks_.osc also serves as the sign, tested in cell, that the palette is honoured.
void VTermModel::honourPalette(const std::array<Rgb, 16>& theme) {
    theme_ = theme;
    for (int index = 0; index < 16; ++index) setColour(index, theme[index]);
    fallbacks_.osc = osc;
    vterm_state_set_unrecognised_fallbacks(vterm_obtain_state(vt_), &fallbacks_, this);
}

// Changes the copy that cell and answerColour read and libvterm's own entry together, so the two
// agree.
void VTermModel::setColour(int index, Rgb rgb) {
    palette_[index] = rgb;
    VTermColor colour;
    vterm_color_rgb(&colour, rgb.r, rgb.g, rgb.b);
    vterm_state_set_palette_color(vterm_obtain_state(vt_), index, &colour);
}

// What xterm answers for "4;index;?": the entry in 16-bit components.
void VTermModel::answerColour(int index) const {
    // Printing each byte twice widens it to 16 bits: 170 becomes aaaa, which parseColourSpec reads
    // back as 170.
    const Rgb rgb = palette_[index];
    char reply[64];
    std::snprintf(reply,
                  sizeof reply,
                  "\x1b]4;%d;rgb:%02x%02x/%02x%02x/%02x%02x\x1b\\",
                  index,
                  rgb.r,
                  rgb.r,
                  rgb.g,
                  rgb.g,
                  rgb.b,
                  rgb.b);
    if (reply_) reply_(reply);
}

// "4;index;spec;index;spec..." as xterm reads it, a spec of "?" asking; "104" resets all,
// "104;index..." those entries.
int VTermModel::osc(const char* command, size_t length, void* self) {
    auto* model = static_cast<VTermModel*>(self);
    const std::string text(command, length);
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        // The min turns npos into the text's length, so the last field ends the loop. Even an
        // empty text yields one field, which makes fields[0] valid below.
        const std::size_t end = std::min(text.find(';', start), text.size());
        fields.push_back(text.substr(start, end - start));
        if (end == text.size()) break;
        start = end + 1;
    }
    if (fields[0] == "104") {
        // A bare "104" resets all sixteen entries; with indices the loop below resets just those,
        // skipping numbers outside 0 to 15.
        if (fields.size() == 1) {
            for (int index = 0; index < 16; ++index) model->setColour(index, model->theme_[index]);
        }
        for (std::size_t i = 1; i < fields.size(); ++i) {
            const int index = std::atoi(fields[i].c_str());
            if (index >= 0 && index < 16) model->setColour(index, model->theme_[index]);
        }
        return 1;
    }
    // Returning 0 tells libvterm that the command was not handled here.
    if (fields[0] != "4") return 0;
    // Takes index and spec in pairs and ignores an index left without a spec: in "4;1;?;2" the 2
    // has no effect. A spec that does not parse leaves its entry as it was.
    for (std::size_t i = 1; i + 1 < fields.size(); i += 2) {
        const int index = std::atoi(fields[i].c_str());
        if (index < 0 || index >= 16) continue;
        if (fields[i + 1] == "?") {
            model->answerColour(index);
        } else if (const auto rgb = parseColourSpec(fields[i + 1])) {
            model->setColour(index, *rgb);
        }
    }
    return 1;
}

VTermModel::Cell VTermModel::cell(int row, int column) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
    Cell result{};
    // A cell never written or erased holds 0 and reads as a space, so it compares equal to a
    // written space.
    result.glyph = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
    result.fgDefault = VTERM_COLOR_IS_DEFAULT_FG(&c.fg);
    result.bgDefault = VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
    result.fgIndexed = VTERM_COLOR_IS_INDEXED(&c.fg);
    result.bgIndexed = VTERM_COLOR_IS_INDEXED(&c.bg);
    if (result.fgIndexed) result.fgIndex = c.fg.indexed.idx;
    if (result.bgIndexed) result.bgIndex = c.bg.indexed.idx;
    // Where the palette is honoured, an indexed colour shows as its entry does now.
    if (fallbacks_.osc != nullptr && result.fgIndexed && result.fgIndex < 16)
        result.fg = palette_[result.fgIndex];
    // An index of 16 or more, or any index while the palette is not honoured, leaves the RGB value
    // unset; bgIndex then tells the colour.
    if (fallbacks_.osc != nullptr && result.bgIndexed && result.bgIndex < 16)
        result.bg = palette_[result.bgIndex];
    if (VTERM_COLOR_IS_RGB(&c.fg)) result.fg = {c.fg.rgb.red, c.fg.rgb.green, c.fg.rgb.blue};
    if (VTERM_COLOR_IS_RGB(&c.bg)) result.bg = {c.bg.rgb.red, c.bg.rgb.green, c.bg.rgb.blue};
    return result;
}

std::string VTermModel::rowText(int row) const {
    std::string text;
    // Covers the full width, so the text keeps its trailing spaces and callers trim them if need
    // be.
    for (int column = 0; column < columns_; ++column) appendUtf8(text, cell(row, column).glyph);
    return text;
}

int VTermModel::cursorRow() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row;
}

int VTermModel::cursorColumn() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col;
}

std::array<Rgb, 16> adapterColoursInAnsiOrder(const VideoAdapter& video) {
    std::array<Rgb, 16> palette{};
    for (int colour = 0; colour < 16; ++colour) {
        const bool red = (colour & 4) != 0, green = (colour & 2) != 0, blue = (colour & 1) != 0;
        // The adapter has red in bit 2 and blue in bit 0, ANSI the other way round; green and the
        // brightness bit stay put. Colour 4, red, goes to entry 1, and colour 9, bright blue, to
        // entry 12.
        palette[(colour & 8) + (red ? 1 : 0) + (green ? 2 : 0) + (blue ? 4 : 0)] = video.colour(colour);
    }
    return palette;
}

ExpectedCell expectedCell(const VideoAdapter& video, int row, int column, bool blinkOn) {
    const int at = 2 * (row * VideoAdapter::columns + column);
    const std::uint8_t code = video.cells[at], attribute = video.cells[at + 1];
    // Codes 0 and 0xFF show nothing, nor does a blinking cell in its off phase; the cell still
    // keeps both colours.
    const bool blank = code == 0 || code == 0xFF || ((attribute & 0x80) != 0 && !blinkOn);
    // Bit 7 is blink, so the background has only three bits: attribute 0xCE gives foreground 14 on
    // background 4.
    return {blank ? U' ' : cp437chart::glyph(code),
            video.colour(attribute & 15),
            video.colour((attribute >> 4) & 7)};
}
