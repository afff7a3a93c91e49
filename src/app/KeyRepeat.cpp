#include "app/KeyRepeat.h"

void KeyRepeat::Pressed(int key, int modifiers, uint32_t now)
{
    held_ = true;
    key_ = key;
    modifiers_ = modifiers;
    next_ = now + delayMs_;
}

void KeyRepeat::Released(int key)
{
    if (held_ && key == key_) {
        held_ = false;
    }
}

bool KeyRepeat::Due(uint32_t now, int& key, int& modifiers)
{
    // Signed difference: correct across the clock wrapping.
    if (!held_ || static_cast<int32_t>(now - next_) < 0) {
        return false;
    }
    key = key_;
    modifiers = modifiers_;
    next_ += intervalMs_;
    if (static_cast<int32_t>(now - next_) >= 0) {
        next_ = now + intervalMs_;  // a long stall gives one repeat, not a burst
    }
    return true;
}
