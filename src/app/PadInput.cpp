#include "app/PadInput.h"

namespace {

const int kDirectionKeys[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};

// The key a button makes; false for the buttons the game leaves alone.
bool ButtonKey(int button, int& key, int& modifiers)
{
    modifiers = KMOD_NONE;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        key = SDLK_RETURN;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        key = SDLK_ESCAPE;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        key = SDLK_SPACE;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        key = SDLK_F1;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        key = SDLK_TAB;
        modifiers = KMOD_LSHIFT;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        key = SDLK_TAB;
        return true;
    default:
        return false;
    }
}

// The direction bit of a D-pad button; 0 for other buttons.
unsigned DpadBit(int button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return 1U << 0;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return 1U << 1;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return 1U << 2;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return 1U << 3;
    default:
        return 0;
    }
}

}  // namespace

PadInput::Pad& PadInput::PadOf(SDL_JoystickID pad)
{
    auto found = pads_.find(pad);
    if (found == pads_.end()) {
        found = pads_.emplace(pad, Pad(delayMs_, intervalMs_)).first;
    }
    return found->second;
}

void PadInput::Button(SDL_JoystickID pad, int button, bool down, uint32_t now, std::vector<Key>& keys)
{
    if (button < 0 || button >= 32) {
        return;
    }
    Pad& p = PadOf(pad);
    const unsigned dpad = DpadBit(button);
    if (dpad != 0) {
        SetDirections(p, down ? (p.dpad | dpad) : (p.dpad & ~dpad), p.stick, now, keys);
        return;
    }
    int key = 0, modifiers = 0;
    if (!ButtonKey(button, key, modifiers)) {
        return;
    }
    const uint32_t bit = 1U << static_cast<unsigned>(button);
    const bool held = (p.buttons & bit) != 0;
    if (down == held) {
        return;  // a press of a held button, or a release of one pressed before the pad was ours
    }
    if (down) {
        p.buttons |= bit;
        p.repeat.Clear();  // as on the keyboard, a new key takes over from the repeating one
    } else {
        p.buttons &= ~bit;
    }
    keys.push_back(Key{key, modifiers, down});
}

unsigned PadInput::StickBits(unsigned bits, Direction negative, Direction positive, int value)
{
    const unsigned neg = 1U << negative;
    const unsigned pos = 1U << positive;
    unsigned axis = bits & (neg | pos);
    if (((axis & pos) != 0 && value < kStickDeadZone) || ((axis & neg) != 0 && value > -kStickDeadZone)) {
        axis = 0;  // back in the centre, or over to the other side at once
    }
    if (axis == 0) {
        if (value > kStickPush) {
            axis = pos;
        } else if (value < -kStickPush) {
            axis = neg;
        }
    }
    return (bits & ~(neg | pos)) | axis;
}

void PadInput::Axis(SDL_JoystickID pad, int axis, int value, uint32_t now, std::vector<Key>& keys)
{
    unsigned stick = 0;
    Pad& p = PadOf(pad);
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stick = StickBits(p.stick, kLeft, kRight, value);
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stick = StickBits(p.stick, kUp, kDown, value);  // SDL counts down as positive
    } else {
        return;  // the right stick and the triggers have no keys
    }
    SetDirections(p, p.dpad, stick, now, keys);
}

void PadInput::SetDirections(Pad& p, unsigned dpad, unsigned stick, uint32_t now, std::vector<Key>& keys)
{
    const unsigned before = p.dpad | p.stick;
    const unsigned after = dpad | stick;
    p.dpad = dpad;
    p.stick = stick;
    // Releases first: a stick swung from one side to the other lets go of
    // the old direction before it presses the new one.
    for (int d = 0; d < kDirections; ++d) {
        const unsigned bit = 1U << d;
        if ((before & bit) != 0 && (after & bit) == 0) {
            p.repeat.Released(kDirectionKeys[d]);
            keys.push_back(Key{kDirectionKeys[d], KMOD_NONE, false});
        }
    }
    for (int d = 0; d < kDirections; ++d) {
        const unsigned bit = 1U << d;
        if ((before & bit) == 0 && (after & bit) != 0) {
            p.repeat.Pressed(kDirectionKeys[d], KMOD_NONE, now);
            keys.push_back(Key{kDirectionKeys[d], KMOD_NONE, true});
        }
    }
}

void PadInput::Removed(SDL_JoystickID pad, std::vector<Key>& keys)
{
    auto found = pads_.find(pad);
    if (found == pads_.end()) {
        return;
    }
    Pad& p = found->second;
    SetDirections(p, 0, 0, 0, keys);
    for (int button = 0; button < 32; ++button) {
        int key = 0, modifiers = 0;
        if ((p.buttons & (1U << static_cast<unsigned>(button))) != 0 && ButtonKey(button, key, modifiers)) {
            keys.push_back(Key{key, modifiers, false});
        }
    }
    pads_.erase(found);
}

void PadInput::Repeats(uint32_t now, std::vector<Key>& keys)
{
    for (auto& entry : pads_) {
        int key = 0, modifiers = 0;
        while (entry.second.repeat.Due(now, key, modifiers)) {
            keys.push_back(Key{key, modifiers, true});
        }
    }
}

bool PadInput::Repeating() const
{
    for (const auto& entry : pads_) {
        if (entry.second.repeat.Held()) {
            return true;
        }
    }
    return false;
}

void PadInput::StopRepeats()
{
    for (auto& entry : pads_) {
        entry.second.repeat.Clear();
    }
}
