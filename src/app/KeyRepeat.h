#ifndef APP_KEYREPEAT_H
#define APP_KEYREPEAT_H

#include <cstdint>

// The game's own key repeat: a key held down is pressed again after a delay
// and then at a steady interval, whatever the desktop's repeat settings are.
// Only the key pressed last repeats, and it stops when it is let go or when
// another key goes down.
class KeyRepeat {
public:
    KeyRepeat(uint32_t delayMs, uint32_t intervalMs) : delayMs_(delayMs), intervalMs_(intervalMs) {}

    // A key went down (not one of the desktop's own repeats) at now.
    void Pressed(int key, int modifiers, uint32_t now);
    // A key went up.
    void Released(int key);
    // Forgets the held key (the window lost the focus).
    void Clear() { held_ = false; }
    // True while a key is held (its repeats are due from time to time).
    bool Held() const { return held_; }

    // True when the held key is due to repeat at now: key and modifiers are
    // set and the next repeat is scheduled. Call until it returns false.
    bool Due(uint32_t now, int& key, int& modifiers);

private:
    uint32_t delayMs_;     // ms from the press to the first repeat
    uint32_t intervalMs_;  // ms between repeats
    bool held_ = false;
    int key_ = 0;
    int modifiers_ = 0;
    uint32_t next_ = 0;  // ms, when the next repeat is due
};

#endif
