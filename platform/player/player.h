// The player of a run on a screen, the same on every front-end: its keys (pause, seek
// by ten seconds or by scene, help), the paused mark and status line, the speed.
#pragma once

#include <deque>
#include <string>

#include "platform/frontend.h"
#include "platform/machine.h"
#include "platform/player/player_keys.h"

class Player : public KeySink {
public:
    // `speed`: movie time runs at that many times the wall clock (0.25 to 4).
    Player(Machine& machine, Frontend& frontend, double speed);

    // The keys the screen delivers during a wait: the player's own are queued, the
    // movie's typed into its keyboard (and logged).
    void type(PcKey key) override;
    bool interrupted() const override { return !actions_.empty() || machine_.sleepInterrupted(); }

    // Between the machine's waits: does what the player's keys asked, in order.
    void act();
    // A seek has landed; `waitingForKey`: early, where the movie waits for a key.
    void landed(const SeekTarget& target, bool waitingForKey);

private:
    void pause(bool paused);
    void openHelp();
    void closeHelp();
    void seekBy(Nanos offset);
    void seekScene(bool forward);
    void seek(const SeekTarget& target);
    void updateStatus();

    Machine& machine_;
    Frontend& frontend_;
    RealClock& clock_;
    std::deque<PlayerAction> actions_;
    bool paused_ = false;
    bool helpShown_ = false;
    bool noticeTyped_ = false;  // a movie key was typed: the notice has been seen
    std::string notice_;        // what the last seek found, beside the paused mark
};
