// The movie's quiet stretches on a screen: a key-cut wait it announced, or a wait for a
// key. Nothing on the page changes in one until it ends or a key is waiting, so once the
// page is shown a screen sleeps through it in one piece instead of waking at every poll.
// The movie's clock then catches up through the delays and polls it still makes (their
// times have passed, nothing is waited for), and a key the viewer typed meanwhile is held
// until the movie's clock passes the moment it came: where a poll would have found it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"

class QuietWait {
public:
    static constexpr Nanos forever = std::numeric_limits<Nanos>::max();

    QuietWait() { held_.reserve(heldReserved); }  // a run allocates nothing once it plays

    void begin(Nanos until) {
        until_ = until;
        shown_ = false;
    }
    void end() { begin(0); }
    // The screen shows the page at `now`: if a quiet wait runs, the page it keeps.
    void shown(Nanos now) { shown_ = shown_ || now < until_; }
    // Whether the page on the screen stays as it is until `until()`.
    bool still(Nanos now) const { return shown_ && now < until_ && !catchingUp(now); }
    Nanos until() const { return until_; }

    // A sleep past the movie's clock ended at `reached` on the real clock: until the
    // movie's clock gets there, nothing sleeps and the player's keys wait.
    void slept(Nanos reached) { caughtUp_ = reached; }
    bool catchingUp(Nanos now) const { return now < caughtUp_; }

    // A key typed at `at`, for the movie once its clock passes that moment; keys keep
    // the order they came in.
    void hold(Nanos at, PcKey key) {
        if (!held_.empty()) at = std::max(at, held_.back().at);
        held_.push_back({at, key});
    }
    bool holding() const { return !held_.empty(); }
    // The keys held that came by `now`, oldest first, to `take`.
    template <class Take>
    void release(Nanos now, Take take) {
        std::size_t due = 0;
        while (due < held_.size() && held_[due].at <= now) take(held_[due++].key);
        held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(due));
    }

    // A restart: nothing is waited for, nothing held.
    void clear() {
        end();
        caughtUp_ = 0;
        held_.clear();
    }

private:
    static constexpr std::size_t heldReserved = 64;
    struct HeldKey {
        Nanos at;
        PcKey key;
    };
    Nanos until_ = 0;
    bool shown_ = false;
    Nanos caughtUp_ = 0;
    std::vector<HeldKey> held_;
};
