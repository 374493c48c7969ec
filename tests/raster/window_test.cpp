// The window on an X display (run under Xvfb): after keys typed into it through the X
// server, a screenshot of the window equals the raster of the same beat; closing the
// window and an ending signal end the run.
#include "platform/frontends.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/raster.h"
#include "tests/raster/png_reader.h"

// Xlib last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;

// The test's own connection to the X server, as another program on the desktop.
class XClient {
public:
    // A null name means the display in DISPLAY. Opening gives null when there is none, so
    // connected() must be checked before the other methods, which use the connection without
    // looking.
    XClient() : display_(XOpenDisplay(nullptr)) {}
    ~XClient() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    // The object owns the connection, and a copy would close it a second time.
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return display_ != nullptr; }

    // Searches from the root window down and gives 0 when no window has this title.
    Window find(const std::string& title) { return find(DefaultRootWindow(display_), title); }

    // An X key event carries the modifiers held just before it. The Shift press is therefore sent
    // with state 0, while the letter and the Shift release carry ShiftMask. Key codes are looked
    // up because they depend on the server's keyboard map.
    void key(Window window, KeySym symbol, bool shift = false) {
        const KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
        if (shift) send(window, KeyPress, shiftCode, 0);
        const KeyCode code = XKeysymToKeycode(display_, symbol);
        send(window, KeyPress, code, shift ? ShiftMask : 0);
        send(window, KeyRelease, code, shift ? ShiftMask : 0);
        if (shift) send(window, KeyRelease, shiftCode, ShiftMask);
        // Sending only queues the events in this client; without the flush they could stay there
        // while the test waits for them.
        XFlush(display_);
    }

    // What a window manager sends when the window's close button is clicked.
    void close(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        // The request itself is the first data word; the message type only says that it belongs to
        // the window manager protocols.
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the server delivers the event to the client that created the
        // window, which is the window under test.
        XSendEvent(display_, window, False, NoEventMask, &event);
        XFlush(display_);
    }

private:
    Window find(Window under, const std::string& title) {
        char* name = nullptr;
        if (XFetchName(display_, under, &name) != 0 && name != nullptr) {
            // Compared before the name is freed, as Xlib allocated it and the result is needed
            // afterwards.
            const bool match = title == name;
            XFree(name);
            if (match) return under;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(display_, under, &root, &parent, &children, &count) != 0) {
            // Goes depth first and stops at the first match. The search must go below the root's
            // own children, because a window manager may put a window inside a frame of its own.
            for (unsigned i = 0; i < count && found == 0; ++i) found = find(children[i], title);
            if (children != nullptr) XFree(children);
        }
        return found;
    }

    void send(Window window, int type, KeyCode code, unsigned state) {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display_;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display_);
        event.xkey.subwindow = 0;
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.keycode = code;
        event.xkey.state = state;
        XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }

    Display* display_;
};

// Runs ImageMagick's import as a separate program, so the picture comes from the X server and not
// from the window code's own buffer. The process id in the file name keeps parallel runs apart.
RgbImage screenshot(Window window) {
    const fs::path file = fs::temp_directory_path() / ("window_test_" + std::to_string(::getpid()) + ".png");
    const std::string command = "import -window " + std::to_string(window) + " '" + file.string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    RgbImage image = readPng(file.string());
    fs::remove(file);
    return image;
}

// A screen with a bit of everything: a loaded DAC colour, a blinking cell, line graphics
// and the cursor as a block.
VideoAdapter sampleScreen() {
    VideoAdapter video;
    const char* title = "Keys typed into the window:";
    // Cell 81 is column 1 of row 1. Only the codes are written; the attributes stay as the adapter
    // had them.
    for (int i = 0; title[i] != '\0'; ++i) video.cells[2 * (81 + i)] = static_cast<std::uint8_t>(title[i]);
    for (int column = 0; column < 80; ++column) {
        video.cells[2 * (2 * 80 + column)] = 0xCD;
        video.cells[2 * (2 * 80 + column) + 1] = 0x1E;
    }
    video.cells[2 * (24 * 80 + 79)] = '*';
    video.cells[2 * (24 * 80 + 79) + 1] = 0xCE;
    // Entry 20 is the one behind colour 6, in which showKey draws the ASCII codes. A window that
    // ignored the DAC would differ from the raster there.
    video.outPort(0x3C8, 20);
    for (const std::uint8_t level : {std::uint8_t{50}, std::uint8_t{20}, std::uint8_t{5}})
        video.outPort(0x3C9, level);
    video.cursorStart = 0;
    video.cursorEnd = 7;
    video.cursorRow = 4;
    return video;
}

// Each key read shows as its ASCII code and its scan code, side by side, in colour 6.
void showKey(VideoAdapter& video, int index, PcKey key) {
    // Each key takes three cells of row 4, the last one a gap. Index 5 uses columns 15 and 16 and
    // moves the cursor to column 18, where a next key would go.
    const int cell = 4 * 80 + 3 * index;
    video.cells[2 * cell] = key.ascii;
    video.cells[2 * cell + 1] = 0x76;
    video.cells[2 * cell + 2] = key.scan;
    video.cells[2 * cell + 3] = 0x70;
    video.cursorColumn = static_cast<std::uint8_t>(3 * index + 3);
}

// Holds references, so the window and the screen must outlive it, and a change to the screen shows
// from the next beat on. frame is the beat to be presented next; the last one shown is frame - 1.
struct Beats {
    std::unique_ptr<Frontend>& window;
    VideoAdapter& video;
    KeyboardBuffer keys;
    std::uint64_t frame = 0;

    // One beat the way the machine runs it: wait for its time, then present.
    void next() {
        // Keys can arrive only here, as present is not given the buffer. If the wait throws, the
        // beat is neither presented nor counted.
        window->waitUntil(beatTime(frame), keys);
        window->present(video, frame);
        ++frame;
    }
};

class WindowOnX : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests can use x without
        // checking it.
        if (!x.connected()) GTEST_SKIP() << "no X display (run under xvfb-run)";
    }
    XClient x;
};

TEST_F(WindowOnX, ScreenshotAfterTypedKeysEqualsTheRasterOfThatBeat) {
    for (const int scale : {1, 2}) {
        // The scale in the title keeps the search from finding a window of the other pass.
        const std::string title = "window test at scale " + std::to_string(scale);
        std::unique_ptr<Frontend> window = openWindow({title, scale});
        VideoAdapter video = sampleScreen();
        Beats beats{window, video, {}};
        for (int i = 0; i < 10; ++i) beats.next();
        const Window id = x.find(title);
        ASSERT_NE(id, 0u) << "the window " << title << " is on the display";

        x.key(id, XK_h, true);
        x.key(id, XK_i);
        x.key(id, XK_Return);
        x.key(id, XK_F1);
        x.key(id, XK_Left);
        x.key(id, XK_Escape);
        std::vector<PcKey> typed;
        // The limit of 700 beats turns a lost key into a failed comparison instead of an endless
        // loop.
        while (typed.size() < 6 && beats.frame < 700) {
            beats.next();
            while (!beats.keys.empty()) {
                typed.push_back(beats.keys.pop());
                // The keys are drawn into the screen, so the screenshot depends on what was typed.
                showKey(video, static_cast<int>(typed.size()) - 1, typed.back());
            }
        }
        const std::vector<PcKey> expected = {{'H', 35}, {'i', 23}, {13, 28}, {0, 59}, {0, 75}, {27, 1}};
        EXPECT_EQ(typed, expected);
        // The last key was drawn after its beat had been presented, so at least one more beat is
        // needed to show it.
        for (int i = 0; i < 5; ++i) beats.next();
        // Waits for the next beat without presenting it, which gives the last picture a full beat
        // to reach the display.
        window->waitUntil(beatTime(beats.frame), beats.keys);

        // next() has already counted the shown beat, hence the - 1. The beat must match because it
        // decides whether the blinking cell and the cursor are visible.
        RgbImage raster = rasterImage(video, beats.frame - 1, scale);
        EXPECT_EQ(firstDifference(raster, screenshot(id)), "") << "at scale " << scale;
    }
}

TEST_F(WindowOnX, ARunThatStaysBehindStillShowsEveryOtherBeat) {
    std::unique_ptr<Frontend> window = openWindow({"window test behind", 1});
    KeyboardBuffer keys;
    window->waitUntil(beatTime(20), keys);  // the beats below are all long overdue
    const VideoAdapter video = sampleScreen();
    window->present(video, 1);
    // Beats 1 and 2 lie in the same blink phase and show the same screen, so the comparison below
    // holds if either was drawn and fails if both were dropped as late.
    window->present(video, 2);
    window->waitUntil(beatTime(21), keys);
    EXPECT_EQ(firstDifference(rasterImage(video, 2), screenshot(x.find("window test behind"))), "");
}

TEST_F(WindowOnX, ClosingTheWindowEndsTheRunLikeCtrlC) {
    std::unique_ptr<Frontend> window = openWindow({"window test close", 1});
    VideoAdapter video;
    Beats beats{window, video, {}};
    for (int i = 0; i < 5; ++i) beats.next();
    x.close(x.find("window test close"));
    try {
        while (beats.frame < 700) beats.next();
        // Reached only if 700 beats pass without an exception; the close request has to surface as
        // a SignalExit thrown from within a beat.
        FAIL() << "the window closed and the run went on";
    } catch (const SignalExit& exit) {
        EXPECT_EQ(exit.signal, SIGINT);
    }
}

TEST_F(WindowOnX, AnEndingSignalEndsTheWaitWithThatSignal) {
    std::unique_ptr<Frontend> window = openWindow({"window test signal", 1});
    KeyboardBuffer keys;
    // The window must already be open: unhandled, SIGTERM would end the test process here. The
    // signal comes before the wait starts, so the wait has to notice one that has already been
    // caught.
    std::raise(SIGTERM);
    try {
        window->waitUntil(beatTime(2), keys);
        FAIL() << "SIGTERM went unnoticed";
    } catch (const SignalExit& exit) {
        EXPECT_EQ(exit.signal, SIGTERM);
    }
}

}  // namespace
