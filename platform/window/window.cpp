// The SDL window front-end: presents the raster at the beat rate, letterboxed, and turns
// the window's keys, its close button and the ending signals into what the machine expects.
#include "platform/frontends.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/player/player_keys.h"
#include "platform/process/signals.h"
#include "platform/raster.h"
#include "platform/window/keymap.h"
#include "platform/window/layout.h"

namespace {

// Room left on the display for the window's frame and title bar when the scale is chosen.
constexpr int decorationAllowance = 64;

constexpr PcKey ctrlC{3, 46};

struct SdlVideo {
    SdlVideo() {
        // The machine's own handlers decide what a signal does; SDL's would turn them all
        // into a quit event.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (std::getenv("SDL_VIDEODRIVER") == nullptr)
            SDL_SetHint(SDL_HINT_VIDEODRIVER, screenDrivers().c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail();
    }

    // SDL's drivers that show something to a person. Without a display SDL would fall
    // back to its invisible offscreen driver and play to nobody; Wayland without a
    // compositor to talk to only prints a complaint about its runtime directory.
    static std::string screenDrivers() {
        std::string drivers;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const std::string name = SDL_GetVideoDriver(i);
            if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
            if (name == "wayland" && std::getenv("WAYLAND_DISPLAY") == nullptr) continue;
            drivers += (drivers.empty() ? "" : ",") + name;
        }
        return drivers;
    }
    ~SdlVideo() { SDL_Quit(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    [[noreturn]] static void fail() {
        throw FrontendError(std::string("cannot open a window: ") + SDL_GetError());
    }
};

template <typename T, void (*destroy)(T*)>
struct SdlDeleter {
    void operator()(T* p) const { destroy(p); }
};
using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter<SDL_Window, SDL_DestroyWindow>>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_Renderer, SDL_DestroyRenderer>>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_Texture, SDL_DestroyTexture>>;

template <typename Handle>
Handle checked(Handle handle) {
    if (!handle) SdlVideo::fail();
    return handle;
}

int chosenScale(int requested) {
    if (requested > 0) return requested;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return fittingScale(usable.w, usable.h - decorationAllowance);
}

class SdlWindow final : public Frontend {
public:
    explicit SdlWindow(const WindowOptions& options);

    void present(const VideoAdapter& video, std::uint64_t frame) override;
    void waitUntil(Nanos deadline, KeySink& keys) override;
    bool realTime() const override { return true; }
    RealClock* movieClock() override { return &clock_; }
    void showStatus(const std::string& text) override;

private:
    void handle(const SDL_Event& event, KeySink& keys);
    void keyDown(const SDL_Keysym& key, KeySink& keys);
    void checkSignals();
    void toggleFullScreen();
    void draw();

    SignalRelay signals_;
    SdlVideo sdl_;
    WindowHandle window_;
    RendererHandle renderer_;
    TextureHandle texture_;
    RealClock clock_;
    std::string title_;
    RgbImage image_;
    std::optional<RasterState> shown_;
    bool dropText_ = false;
    bool droppedLast_ = false;
};

SdlWindow::SdlWindow(const WindowOptions& options) : title_(options.title) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    const int scale = chosenScale(options.scale);
    window_ = checked(WindowHandle(SDL_CreateWindow(options.title.c_str(),
                                                    SDL_WINDOWPOS_CENTERED,
                                                    SDL_WINDOWPOS_CENTERED,
                                                    rasterWidth * scale,
                                                    rasterHeight * scale,
                                                    SDL_WINDOW_RESIZABLE)));
    renderer_ = checked(RendererHandle(SDL_CreateRenderer(window_.get(), -1, 0)));
    texture_ = checked(TextureHandle(SDL_CreateTexture(
        renderer_.get(), SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, rasterWidth, rasterHeight)));
    SDL_StartTextInput();
    draw();
}

void SdlWindow::present(const VideoAdapter& video, std::uint64_t frame) {
    // Behind by a whole beat, this picture is already out of date: the next beat shows
    // whatever changed, since it is compared with what the window last showed. Never two
    // in a row, so that a machine that stays behind still shows every other beat.
    const bool late = clock_.now() >= beatTime(frame + 1);
    if (late && !droppedLast_) {
        droppedLast_ = true;
        return;
    }
    droppedLast_ = false;
    RasterState state = rasterState(video, frame);
    if (shown_ && *shown_ == state) return;
    rasterize(state, image_);
    SDL_UpdateTexture(texture_.get(), nullptr, image_.pixels.data(), 3 * rasterWidth);
    shown_ = state;
    draw();
}

void SdlWindow::draw() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    const PictureRect place = letterbox(width, height);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    if (shown_) SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
    SDL_RenderPresent(renderer_.get());
}

void SdlWindow::waitUntil(Nanos deadline, KeySink& keys) {
    for (;;) {
        checkSignals();
        const Nanos left = clock_.wallTimeUntil(deadline);
        // A quiet page may sleep without end: the longest timeout SDL takes.
        const Nanos leftMs = left == 0 ? 0 : (left - 1) / nanosPerMilli + 1;
        const int timeoutMs = static_cast<int>(std::min<Nanos>(leftMs, std::numeric_limits<int>::max()));
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) {
            handle(event, keys);
            if (keys.interrupted()) return;
        } else if (clock_.now() >= deadline) {
            checkSignals();
            return;
        }
    }
}

// Ctrl+Z at the terminal that started the window stops the program and its clock; the
// window's own size and the terminal's are nobody's business here.
void SdlWindow::checkSignals() {
    if (!signals_.pending()) return;
    for (const int signal : signals_.take()) {
        if (signal == SIGTSTP) {
            clock_.pause();
            signals_.stopProcess();
            clock_.resume();
        } else if (signal != SIGCONT && signal != SIGWINCH) {
            throw SignalExit{signal};
        }
    }
}

void SdlWindow::handle(const SDL_Event& event, KeySink& keys) {
    switch (event.type) {
        case SDL_QUIT: throw SignalExit{SIGINT};
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw SignalExit{SIGINT};
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                draw();
            }
            break;
        case SDL_KEYDOWN: keyDown(event.key.keysym, keys); break;
        case SDL_TEXTINPUT:
            if (!dropText_) {
                for (const PcKey key : pcKeysOfText(event.text.text)) keys.type(key);
            }
            dropText_ = false;
            break;
        default: break;
    }
}

void SdlWindow::keyDown(const SDL_Keysym& key, KeySink& keys) {
    dropText_ = keyDownSuppressesText(key);
    if (key.scancode == SDL_SCANCODE_F11 && (key.mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT)) == 0) {
        toggleFullScreen();
        return;
    }
    // The PC's Pause key pauses the player, as Ctrl+S does.
    if (key.scancode == SDL_SCANCODE_PAUSE) {
        keys.type(ctrlS);
        return;
    }
    const std::optional<PcKey> pcKey = pcKeyOfKeyDown(key);
    if (!pcKey) return;
    // Ctrl+C ends the program as it does in the terminal.
    if (*pcKey == ctrlC) throw SignalExit{SIGINT};
    keys.type(*pcKey);
}

// The window's title carries the status: the page keeps every pixel.
void SdlWindow::showStatus(const std::string& text) {
    const std::string title = text.empty() ? title_ : title_ + " - " + text;
    SDL_SetWindowTitle(window_.get(), title.c_str());
}

void SdlWindow::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    draw();
}

}  // namespace

std::unique_ptr<Frontend> openWindow(const WindowOptions& options) {
    return std::make_unique<SdlWindow>(options);
}
