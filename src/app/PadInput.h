#ifndef APP_PADINPUT_H
#define APP_PADINPUT_H

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "app/KeyRepeat.h"

// A game pad played as the keyboard: turns SDL's game-controller events into
// the key presses the windows already understand, so that the pad drives the
// very same handling as the keys. The D-pad and the left stick are the arrow
// keys, A is Enter, B Escape, Start SPACE, Back F1, the left shoulder
// Shift+Tab and the right shoulder Tab. Each key goes up when its button is
// let go. A held direction repeats as a held key does; other buttons do not
// (a held A would click a button again and again). Every pad has its own
// state, so several pads work side by side.
class PadInput {
public:
    // A key press (down) or release made from the pad.
    struct Key {
        int key;
        int modifiers;
        bool down;
    };

    // The stick counts as pushed beyond kStickPush and as back in the
    // centre only inside kStickDeadZone; in between it keeps what it was,
    // so a stick resting near one edge does not chatter. The dead zone
    // covers the drift of worn sticks; the push needs a deliberate tilt.
    static constexpr int kStickDeadZone = 8000;
    static constexpr int kStickPush = 12000;

    PadInput(uint32_t delayMs, uint32_t intervalMs) : delayMs_(delayMs), intervalMs_(intervalMs) {}

    // Button (SDL_GameControllerButton) of pad went down or up at now; the
    // keys it makes are appended to keys.
    void Button(SDL_JoystickID pad, int button, bool down, uint32_t now, std::vector<Key>& keys);
    // Axis (SDL_GameControllerAxis) of pad moved to value at now.
    void Axis(SDL_JoystickID pad, int axis, int value, uint32_t now, std::vector<Key>& keys);
    // The pad was unplugged: every key it holds goes up, and it is forgotten.
    void Removed(SDL_JoystickID pad, std::vector<Key>& keys);
    // The held directions due to repeat at now, as presses.
    void Repeats(uint32_t now, std::vector<Key>& keys);
    // Stops every repeat (the game lost the focus); held keys still go up
    // when their buttons are let go.
    void StopRepeats();
    // True while a pad holds a direction or button that repeats.
    bool Repeating() const;

private:
    enum Direction { kUp, kDown, kLeft, kRight, kDirections };

    struct Pad {
        explicit Pad(uint32_t delayMs, uint32_t intervalMs) : repeat(delayMs, intervalMs) {}
        uint32_t buttons = 0;  // a bit per held button that makes a key
        unsigned dpad = 0;     // a bit per direction held on the D-pad
        unsigned stick = 0;    // a bit per direction the stick is pushed to
        KeyRepeat repeat;
    };

    Pad& PadOf(SDL_JoystickID pad);
    // Makes the directions of pad follow new D-pad and stick bits: a
    // direction goes down when its first source takes it and up when the
    // last lets it go.
    static void SetDirections(Pad& p, unsigned dpad, unsigned stick, uint32_t now, std::vector<Key>& keys);
    // The stick bits of one axis after it moved to value.
    static unsigned StickBits(unsigned bits, Direction negative, Direction positive, int value);

    uint32_t delayMs_;
    uint32_t intervalMs_;
    std::map<SDL_JoystickID, Pad> pads_;
};

#endif
