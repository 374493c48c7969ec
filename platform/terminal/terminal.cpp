// The terminal front-end's life: taking the terminal and giving it back on every way out,
// pacing frames to the beat, reading keys, and answering Ctrl+Z, resizing and hang-ups.
#include "platform/frontends.h"

#include <cctype>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <langinfo.h>
#include <poll.h>

#include "platform/keyboard.h"
#include "platform/leftovertext.h"
#include "platform/process/emergency.h"
#include "platform/process/signals.h"
#include "platform/terminal/capabilities.h"
#include "platform/terminal/consolefont.h"
#include "platform/terminal/encoder.h"
#include "platform/terminal/graphics.h"
#include "platform/terminal/imageencoder.h"
#include "platform/terminal/input.h"
#include "platform/terminal/keyparser.h"
#include "platform/terminal/modes.h"
#include "platform/terminal/narrowglyphs.h"
#include "platform/terminal/output.h"
#include "platform/terminal/queries.h"
#include "platform/terminal/sizenotice.h"
#include "platform/terminal/terminfo.h"

namespace {

constexpr Nanos probeTimeout = 500 * nanosPerMilli;
constexpr Nanos drainTimeout = nanosPerSecond;

constexpr std::string_view endSynchronized = "\x1b[?2026l";
// The terminal's title kept on its title stack while the player's status shows there.
constexpr std::string_view pushTitle = "\x1b[22;0t";
constexpr std::string_view popTitle = "\x1b[23;0t";

// OSC 104 puts every entry back to the terminal's own defaults; the values the terminal
// answered at start then give back what it had, where it does not know OSC 104 too, or
// had been given other colours before. The Linux console resets to its own with OSC R.
std::string paletteRestoreSequence(ColourDepth depth, const TerminalAnswers& answers) {
    if (depth == ColourDepth::consolePalette) return "\x1b]R";
    if (depth != ColourDepth::terminalPalette) return {};
    std::string restore = "\x1b]104\x1b\\";
    for (int index = 0; index < 16; ++index) {
        if (const auto answer = paletteAnswer(answers, index))
            restore += "\x1b]4;" + std::to_string(index) + ";" + answer->spec + "\x1b\\";
    }
    return restore;
}

std::string resizeSequence(TerminalOutput::Size size) {
    return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.columns) + "t";
}

// Whether text is UTF-8 in the user's locale (LC_ALL, LC_CTYPE, LANG); a locale the C
// library does not have is judged by its name.
bool utf8Locale() {
    const std::string saved = setlocale(LC_CTYPE, nullptr);
    const bool known = setlocale(LC_CTYPE, "") != nullptr;
    const bool utf8 = known && std::string_view(nl_langinfo(CODESET)) == "UTF-8";
    setlocale(LC_CTYPE, saved.c_str());
    if (known) return utf8;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == 0) continue;
        std::string text = value;
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text.find("utf-8") != std::string::npos || text.find("utf8") != std::string::npos;
    }
    return false;
}

const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

class TerminalFrontend : public Frontend {
public:
    explicit TerminalFrontend(const TerminalOptions& options);
    ~TerminalFrontend() override;

    void present(const VideoAdapter& video, std::uint64_t frame) override;
    void waitUntil(Nanos deadline, KeySink& keys) override;
    void beep() override;
    void close(const VideoAdapter& video, bool movieEnded) override;
    bool realTime() const override { return true; }
    RealClock* movieClock() override { return &clock_; }
    void showStatus(const std::string& text) override;
    // The terminal's own cursor blinks by itself; a picture of the page draws the cursor.
    bool showsBlink(const VideoAdapter& video) const override {
        return video.blinkingCells() || (images_ && video.cursorVisible());
    }
    bool owesFrame() const override { return owesFrame_; }

private:
    void takeTerminal();
    void askToGrow();
    std::string restoreSequence() const;
    void giveBackTerminal();
    ImageScreen imageScreen() const;
    void startImages();
    ColourDepth probe(const TerminalOptions& options);
    void fitToWindow();
    void updateClock();
    void answerSignals();
    void suspend();
    void readInput();
    void checkOutput() const;
    void deliverKeys(KeySink& keys);
    std::optional<Nanos> sleepFor(Nanos deadline) const;
    void pollOnce(std::optional<Nanos> wait);
    void drawStatus();

    TerminalOutput output_;
    TerminalInput input_;
    TermInfo terminfo_;
    TerminalModes modes_;
    SignalRelay signals_;
    CrashGuard crashGuard_;
    KeyParser parser_;
    TerminalEncoder encoder_{ColourDepth::palette16};
    RealClock clock_;
    bool owned_ = false;
    bool tooSmall_ = false;
    bool owesFrame_ = true;  // the screen lacks the last frame presented: dropped, or cleared since
    bool synchronized_ = false;
    std::string paletteRestore_;                     // what gives the terminal its own palette back
    std::optional<TerminalOutput::Size> grownFrom_;  // the size found, when it was asked to grow
    TerminalOutput::Size grownTo_{};
    bool putSizeBack_ = false;      // the terminal has the size it was asked for
    std::vector<PcKey> earlyKeys_;  // typed while the terminal was being asked its features
    GraphicsChoice graphics_;
    GraphicsAnswers graphicsAnswers_;
    std::optional<ImageProtocol> imageProtocol_;  // the images this terminal shows, if any
    std::optional<ImageEncoder> images_;          // once the picture is drawn as images
    bool customFont_ = false;                     // the movie has shown a font of its own
    std::optional<KernelConsoleFont> consoleDevice_;
    std::optional<ConsoleFont> consoleFont_;  // on the Linux console: the adapter's font loaded there
    std::string program_;
    std::string title_;
    std::string status_;  // the player's line, below the page or in the title
    int rows_ = VideoAdapter::rows;
    bool titlePushed_ = false;
};

TerminalFrontend::TerminalFrontend(const TerminalOptions& options)
    : terminfo_(readTermInfo(nullptr, output_.fd())),
      graphics_(options.graphics),
      program_(options.program),
      title_(options.title) {
    const std::string_view term = environment("TERM");
    if (term.empty() || term == "dumb") {
        throw FrontendError("needs a terminal that understands escape sequences (TERM is " +
                            std::string(term.empty() ? "not set" : term) + "); try --headless or --window");
    }
    for (const auto& [bytes, key] : terminfo_.keys) parser_.addSequence(bytes, key);
    const bool narrow = !utf8Locale();
    const LineDrawing lineDrawing = lineDrawingOf(terminfo_.lineDrawingEnable,
                                                  terminfo_.lineDrawingOn,
                                                  terminfo_.lineDrawingOff,
                                                  terminfo_.lineDrawingChars);
    modes_ = terminalModes(terminfo_, narrow && !lineDrawing.on.empty());
    takeTerminal();
    encoder_ = TerminalEncoder(probe(options));
    // Glyphs reach the console's font by their codes only in its UTF-8 mode.
    if (onLinuxConsole(environment("TERM")) && !narrow) {
        consoleFont_.emplace(consoleDevice_.emplace(output_.fd()));
        if (!consoleFont_->save()) consoleFont_.reset();
    }
    if (narrow) encoder_.useNarrowGlyphs(lineDrawing);
    clock_ = RealClock();  // the movie starts once the terminal is ready
    // Images asked for by name are drawn from the start, at any terminal size.
    if (imageProtocol_ && graphics_ != GraphicsChoice::automatic) {
        startImages();
    } else {
        fitToWindow();
    }
}

TerminalFrontend::~TerminalFrontend() { giveBackTerminal(); }

void TerminalFrontend::takeTerminal() {
    input_.enterRawMode();
    output_.send(modes_.take);
    askToGrow();
    armEmergencyRestore(output_.fd(), input_.fd(), input_.savedModes(), restoreSequence());
    owned_ = true;
}

// A terminal smaller than the page is asked to grow to fit it (xterm's window operation;
// many terminals refuse it, a multiplexer ignores it). A size change comes as SIGWINCH.
void TerminalFrontend::askToGrow() {
    const auto size = output_.size();
    if (!size || (size->rows >= VideoAdapter::rows && size->columns >= VideoAdapter::columns)) return;
    grownFrom_ = *size;
    grownTo_ = {std::max(size->rows, VideoAdapter::rows), std::max(size->columns, VideoAdapter::columns)};
    output_.send(resizeSequence(grownTo_));
}

// The terminal's own palette first, while the alternate screen still hides the page;
// kitty's images, which are not part of the text, go with it.
std::string TerminalFrontend::restoreSequence() const {
    std::string restore = images_ ? images_->giveBack() : std::string();
    if (synchronized_) restore += endSynchronized;
    restore += paletteRestore_;
    if (titlePushed_) restore += popTitle;
    restore += modes_.giveBack;
    if (putSizeBack_) restore += resizeSequence(*grownFrom_);
    return restore;
}

// The one way back, safe to run again: what is queued goes out whole (or, from a terminal
// that takes nothing, is dropped with CAN ending a half-sent sequence), then the modes.
void TerminalFrontend::giveBackTerminal() {
    if (!owned_) return;
    owned_ = false;
    updateClock();
    if (!disarmEmergencyRestore()) return;  // already done from a signal handler
    if (consoleFont_) consoleFont_->restore();
    std::string restore;
    if (!output_.drain(drainTimeout)) {
        output_.discard();
        restore = "\x18";
    }
    restore += restoreSequence();
    titlePushed_ = false;
    output_.send(restore);
    output_.drain(drainTimeout);
    input_.restoreModes();
}

// Asks whether the terminal has synchronized output, whether it answers for its palette
// (and with what, to give it back) and, if nothing else decides, whether it has 24-bit colour.
ColourDepth TerminalFrontend::probe(const TerminalOptions& options) {
    ColourEvidence evidence{environment("COLORTERM"), environment("TERM"), &terminfo_, false, std::nullopt};
    const bool console = onLinuxConsole(evidence.term);
    const bool wantsPalette = options.colours == ColourDepth::terminalPalette;
    std::string queries = modeQuery(2026);
    const ColourEvidence unasked{evidence.colorterm, evidence.term, &terminfo_, std::nullopt, std::nullopt};
    if (!console && (options.colours ? wantsPalette : !chooseColourDepth(unasked))) {
        for (int index = 0; index < 16; ++index) queries += paletteQuery(index);
    }
    if (!options.colours && !chooseColourDepth(evidence)) {
        queries += "\x1b[48;2;1;2;3m" + statusStringQuery("m") + "\x1b[0m";
    }
    if (!console && graphics_ != GraphicsChoice::off) queries += graphicsQueries();
    const TerminalAnswers answers = askTerminal(output_, input_, parser_, queries, probeTimeout, earlyKeys_);
    graphicsAnswers_ = readGraphicsAnswers(answers);
    imageProtocol_ = chooseImageProtocol(graphics_, graphicsAnswers_);
    synchronized_ = modeSupported(modeState(answers, 2026).value_or(0));
    evidence.answersPalette = answersPalette(answers);
    evidence.answersDirectColour = reportsDirectColour(statusString(answers).value_or(""));
    ColourDepth depth =
        options.colours.value_or(chooseColourDepth(evidence).value_or(ColourDepth::palette16));
    if (depth == ColourDepth::terminalPalette && console) depth = ColourDepth::consolePalette;
    paletteRestore_ = paletteRestoreSequence(depth, answers);
    armEmergencyRestore(output_.fd(), input_.fd(), input_.savedModes(), restoreSequence());
    return depth;
}

// The page centred, the rest black; or, when the terminal is smaller than the page, a
// notice and the movie clock held until it fits again.
void TerminalFrontend::fitToWindow() {
    owesFrame_ = true;
    if (images_) {
        images_->setScreen(imageScreen());
        tooSmall_ = false;  // a picture of any size is shown, scaled
        updateClock();
        return;
    }
    const TerminalOutput::Size size =
        output_.size().value_or(TerminalOutput::Size{VideoAdapter::rows, VideoAdapter::columns});
    tooSmall_ = size.rows < VideoAdapter::rows || size.columns < VideoAdapter::columns;
    // The size asked for at start is put back at exit only while it is still in force.
    const bool grown = grownFrom_ && size.rows == grownTo_.rows && size.columns == grownTo_.columns;
    if (grown != putSizeBack_ && owned_) {
        putSizeBack_ = grown;
        armEmergencyRestore(output_.fd(), input_.fd(), input_.savedModes(), restoreSequence());
    }
    rows_ = size.rows;
    if (tooSmall_) {
        output_.send(tooSmallNotice(size.rows, size.columns));
        encoder_.forget();
    } else {
        encoder_.setLayout({(size.rows - VideoAdapter::rows) / 2,
                            (size.columns - VideoAdapter::columns) / 2,
                            synchronized_,
                            consoleFont_.has_value(),
                            terminfo_.editsCharacters || !terminfo_.found});
        encoder_.clearBeforeNextFrame(size.rows, size.columns, terminfo_.backgroundErase || !terminfo_.found);
    }
    updateClock();
    if (!status_.empty()) drawStatus();
}

void TerminalFrontend::showStatus(const std::string& text) {
    if (text == status_) return;
    status_ = text;
    drawStatus();
}

// Below the page, in grey on black, padded to the page's width so that a shorter status
// covers a longer one; the encoder's cursor and pen come back with DECSC/DECRC. Without
// a row there the status is the terminal's title, the old title kept on its stack.
void TerminalFrontend::drawStatus() {
    if (!owned_ || tooSmall_) return;
    const TerminalLayout& layout = encoder_.layout();
    const int below = layout.top + VideoAdapter::rows;
    if (below < rows_) {
        std::string line = status_.substr(0, VideoAdapter::columns);
        line.resize(VideoAdapter::columns, ' ');
        output_.send(
            "\x1b"
            "7\x1b[" +
            std::to_string(below + 1) + ";" + std::to_string(layout.left + 1) + "H\x1b[0;37;40m" + line +
            "\x1b"
            "8");
        return;
    }
    std::string sequence;
    if (!titlePushed_) {
        sequence += pushTitle;
        titlePushed_ = true;
        armEmergencyRestore(output_.fd(), input_.fd(), input_.savedModes(), restoreSequence());
    }
    sequence += "\x1b]2;" + title_ + (status_.empty() ? "" : ": " + status_) + "\x07";
    output_.send(sequence);
}

ImageScreen TerminalFrontend::imageScreen() const {
    const auto size =
        output_.size().value_or(TerminalOutput::Size{VideoAdapter::rows, VideoAdapter::columns});
    return imageScreenOf(graphicsAnswers_, size.rows, size.columns, size.width, size.height);
}

void TerminalFrontend::startImages() {
    images_.emplace(*imageProtocol_, imageScreen(), encoder_.depth(), synchronized_);
    armEmergencyRestore(output_.fd(), input_.fd(), input_.savedModes(), restoreSequence());
    fitToWindow();
}

void TerminalFrontend::updateClock() {
    if (owned_ && !tooSmall_) {
        clock_.resume();
    } else {
        clock_.pause();
    }
}

void TerminalFrontend::checkOutput() const {
    if (output_.failed()) throw SignalExit{SIGHUP};  // the terminal is gone: as if hung up
}

void TerminalFrontend::present(const VideoAdapter& video, std::uint64_t frame) {
    owesFrame_ = true;
    checkOutput();
    if (!owned_) return;
    if (video.font != romFont) customFont_ = true;
    if (consoleFont_) consoleFont_->show(video.font);
    if (!images_ && imageProtocol_ && customFont_) startImages();  // automatic: once the movie loads a font
    if (tooSmall_) return;
    if (output_.busy()) {
        output_.flush();
        if (output_.busy()) return;  // the terminal is behind: this frame is dropped
    }
    // A newer beat is already due: only the newest of a late run of frames is sent.
    if (clock_.now() >= beatTime(frame + 1)) return;
    const std::string bytes = images_ ? images_->encode(video, frame) : encoder_.encode(video, frame);
    if (!bytes.empty()) output_.send(bytes);
    owesFrame_ = false;
    checkOutput();
}

void TerminalFrontend::beep() {
    if (owned_ && !tooSmall_) output_.send("\a");
}

void TerminalFrontend::close(const VideoAdapter& video, bool movieEnded) {
    giveBackTerminal();
    if (movieEnded) {
        // The terminal's own modes are back: they may or may not turn LF into CR LF.
        const tcflag_t outputModes = input_.savedModes().c_oflag;
        const bool newlineReturns = (outputModes & OPOST) != 0 && (outputModes & ONLCR) != 0;
        output_.send(textAboveCursor(video, newlineReturns ? "\n" : "\r\n"));
        output_.drain(drainTimeout);
    }
    if (customFont_ && !images_ && !consoleFont_) {
        std::fprintf(stderr,
                     "%s: the movie's own font could not be shown in this terminal; it shows with "
                     "--window, or in a terminal with Sixel or kitty graphics\n",
                     program_.c_str());
    }
}

void TerminalFrontend::answerSignals() {
    for (const int signal : signals_.take()) {
        switch (signal) {
            case SIGTSTP: suspend(); break;
            case SIGCONT:
                // Continued after a stop that was not ours (SIGSTOP): the shell may have
                // reset the modes; take the terminal again and draw everything.
                if (owned_) {
                    input_.enterRawMode();
                    fitToWindow();
                }
                break;
            case SIGWINCH: fitToWindow(); break;
            default: throw SignalExit{signal};
        }
    }
}

// Ctrl+Z: the terminal back as it was, the process stopped, the movie clock held; on fg
// the terminal taken again (in the modes the shell has now) and the page drawn anew.
void TerminalFrontend::suspend() {
    giveBackTerminal();
    signals_.stopProcess();
    input_.saveModes();
    takeTerminal();
    fitToWindow();
    for (const int signal : signals_.take()) {
        if (signal != SIGCONT && signal != SIGWINCH && signal != SIGTSTP) throw SignalExit{signal};
    }
}

void TerminalFrontend::readInput() {
    std::string bytes;
    const TerminalInput::Read read = input_.read(bytes);
    if (read == TerminalInput::Read::hungUp) throw SignalExit{SIGHUP};
    if (read == TerminalInput::Read::bytes) parser_.feed(bytes, steadyNow());
}

// The keys read so far into the machine's buffer; at the too-small notice only q and Esc
// mean something: they quit.
void TerminalFrontend::deliverKeys(KeySink& keys) {
    for (const PcKey key : earlyKeys_) keys.type(key);
    earlyKeys_.clear();
    for (const PcKey key : parser_.takeKeys()) {
        if (!tooSmall_) {
            keys.type(key);
        } else if (key.ascii == 27 || key.ascii == 'q' || key.ascii == 'Q') {
            throw ViewerQuit{};
        }
    }
}

// How long the next poll may sleep: until the deadline, or sooner when silence must
// decide an unfinished key sequence; none: until something happens.
std::optional<Nanos> TerminalFrontend::sleepFor(Nanos deadline) const {
    // The kernel lets a poll's timeout run late by a thousandth of its length (at most
    // 100 ms): a sleep of over a second wakes that much early and sleeps the short rest.
    constexpr Nanos longSleep = nanosPerSecond, mostSlack = 100 * nanosPerMilli;
    std::optional<Nanos> wait;
    if (!tooSmall_) wait = clock_.wallTimeUntil(deadline);
    if (wait && *wait > longSleep) *wait -= std::min(*wait / 1000 + 1, mostSlack);
    if (const auto decision = parser_.decisionTime()) {
        const Nanos untilDecision = std::max<Nanos>(*decision - steadyNow(), 0);
        wait = wait ? std::min(*wait, untilDecision) : untilDecision;
    }
    return wait;
}

// One sleep on the keyboard, the signal relay and (while output waits) the screen.
void TerminalFrontend::pollOnce(std::optional<Nanos> wait) {
    pollfd fds[3] = {{input_.fd(), POLLIN, 0},
                     {signals_.fd(), POLLIN, 0},
                     {output_.fd(), static_cast<short>(output_.busy() ? POLLOUT : 0), 0}};
    timespec timeout{};
    if (wait)
        timeout = {static_cast<time_t>(*wait / nanosPerSecond), static_cast<long>(*wait % nanosPerSecond)};
    if (ppoll(fds, 3, wait ? &timeout : nullptr, nullptr) <= 0) return;
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) readInput();
    // Reported whatever was asked: the screen's terminal is gone even if the keyboard's is not.
    if ((fds[2].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw SignalExit{SIGHUP};
    if ((fds[2].revents & POLLOUT) != 0) output_.flush();
}

void TerminalFrontend::waitUntil(Nanos deadline, KeySink& keys) {
    for (;;) {
        if (signals_.pending()) answerSignals();
        checkOutput();
        parser_.expire(steadyNow());
        parser_.takeReplies();  // late answers to the start-up queries
        deliverKeys(keys);
        if (keys.interrupted()) return;
        const Nanos now = clock_.now();
        if (!tooSmall_ && now >= deadline) return;
        pollOnce(sleepFor(deadline));
    }
}

}  // namespace

std::unique_ptr<Frontend> openTerminal(const TerminalOptions& options) {
    return std::make_unique<TerminalFrontend>(options);
}
