// The live page's front-end: waits are returns to the browser (through Asyncify) until the
// deadline on the page's clock, which stands still while the tab is hidden; key presses
// arrive meanwhile and are handed to the machine when it next looks.
#include "platform/web/live.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <vector>

#include "platform/keyboard.h"
#include "platform/web/canvas.h"
#include "platform/web/domkeys.h"

namespace {

// A hidden tab's timers run rarely anyway; the clock is looked at again after this long.
constexpr int hiddenPollMs = 250;

class PageFrontend final : public Frontend {
public:
    PageFrontend();

    void present(const VideoAdapter& video, std::uint64_t frame) override;
    void waitUntil(Nanos deadline, KeySink& keys) override;
    void close(const VideoAdapter& video, bool movieEnded) override;
    bool realTime() const override { return true; }
    RealClock* movieClock() override { return &clock_; }
    void showStatus(const std::string& text) override { setPageStatus(text); }
    // The browser hands over keys only between sleeps: a key cannot end one early.
    bool wakesForKeys() const override { return false; }

private:
    static EM_BOOL onKeyDown(int type, const EmscriptenKeyboardEvent* event, void* page);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* page);

    CanvasScreen screen_;
    RealClock clock_;
    std::vector<PcKey> typed_;
    std::uint64_t lastFrame_ = 0;
};

PageFrontend::PageFrontend() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKeyDown);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden)
        clock_.pause();
    screen_.drawOnAnimationFrames();
    setPageState("playing");
}

// A press the movie gets is the page's alone: the browser does nothing else with it.
EM_BOOL PageFrontend::onKeyDown(int /*type*/, const EmscriptenKeyboardEvent* event, void* page) {
    const std::optional<PcKey> key = pcKeyOfDomKeyDown({event->code,
                                                        event->key,
                                                        event->shiftKey != 0,
                                                        event->ctrlKey != 0,
                                                        event->altKey != 0,
                                                        event->metaKey != 0});
    if (!key) return EM_FALSE;
    static_cast<PageFrontend*>(page)->typed_.push_back(*key);
    return EM_TRUE;
}

EM_BOOL PageFrontend::onVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* page) {
    RealClock& clock = static_cast<PageFrontend*>(page)->clock_;
    if (event->hidden) {
        clock.pause();
    } else {
        clock.resume();
    }
    return EM_FALSE;
}

void PageFrontend::present(const VideoAdapter& video, std::uint64_t frame) {
    // Behind by a whole beat, this picture is out of date already: the newer one is drawn.
    lastFrame_ = frame;
    if (clock_.now() >= beatTime(frame + 1)) return;
    screen_.show(video, frame);
}

void PageFrontend::waitUntil(Nanos deadline, KeySink& keys) {
    for (;;) {
        for (const PcKey key : typed_) keys.type(key);
        typed_.clear();
        if (keys.interrupted()) return;
        const Nanos left = clock_.wallTimeUntil(deadline);
        if (left == 0) return;
        const auto ms = static_cast<unsigned>((left - 1) / nanosPerMilli + 1);
        emscripten_sleep(clock_.paused() || clock_.pausedByViewer() ? hiddenPollMs : ms);
    }
}

void PageFrontend::close(const VideoAdapter& video, bool /*movieEnded*/) {
    screen_.show(video, lastFrame_);
    screen_.stop();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

}  // namespace

std::unique_ptr<Frontend> openPage() { return std::make_unique<PageFrontend>(); }
