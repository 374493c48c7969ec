// The BIOS-style type-ahead buffer.
#include "platform/keyboard.h"

bool KeyboardBuffer::push(PcKey key) {
    if (count_ == capacity) return false;
    slots_[(head_ + count_) % capacity] = key;
    ++count_;
    return true;
}

// The buffer must not be empty: nothing here checks, and count_ would fall below zero.
PcKey KeyboardBuffer::pop() {
    const PcKey key = slots_[head_];
    head_ = (head_ + 1) % capacity;
    --count_;
    return key;
}
