// The BIOS-style type-ahead buffer: 15 keys of (ASCII, scan code); a sixteenth is dropped.
#pragma once

#include <array>
#include <cstdint>

struct PcKey {
    std::uint8_t ascii;  // 0 for an extended key
    std::uint8_t scan;
    friend bool operator==(const PcKey&, const PcKey&) = default;
};

// Where a front-end delivers the keys typed on it: the player keeps its own keys, the
// movie's go on to the keyboard buffer.
class KeySink {
public:
    virtual ~KeySink() = default;
    virtual void type(PcKey key) = 0;
    // A player key wants the machine: the front-end's wait returns at once.
    virtual bool interrupted() const { return false; }
};

class KeyboardBuffer : public KeySink {
public:
    static constexpr int capacity = 15;  // the BIOS's 16 word slots, one always free

    bool push(PcKey key);  // false when full: the key is dropped
    void type(PcKey key) override { push(key); }
    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    PcKey pop();
    void clear() { head_ = count_ = 0; }

private:
    std::array<PcKey, capacity> slots_{};
    int head_ = 0;   // the oldest key
    int count_ = 0;  // keys held; 0 is empty
};
