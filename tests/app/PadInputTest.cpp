#include "app/PadInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kDelay = 500;
constexpr uint32_t kInterval = 150;

std::string Name(int key)
{
    switch (key) {
    case SDLK_RETURN:
        return "Return";
    case SDLK_ESCAPE:
        return "Escape";
    case SDLK_SPACE:
        return "Space";
    case SDLK_F1:
        return "F1";
    case SDLK_TAB:
        return "Tab";
    case SDLK_UP:
        return "Up";
    case SDLK_DOWN:
        return "Down";
    case SDLK_LEFT:
        return "Left";
    case SDLK_RIGHT:
        return "Right";
    default:
        return std::to_string(key);
    }
}

// "+key/mod" for a press, "-key/mod" for a release, in order.
std::string Text(const std::vector<PadInput::Key>& keys)
{
    std::string s;
    for (const PadInput::Key& k : keys) {
        s += (s.empty() ? "" : " ") + std::string(k.down ? "+" : "-") + Name(k.key) +
             (k.modifiers != 0 ? "/" + std::to_string(k.modifiers) : "");
    }
    return s;
}

struct Pads {
    PadInput input{kDelay, kInterval};
    std::vector<PadInput::Key> keys;

    std::string Button(int button, bool down, SDL_JoystickID pad = 0, uint32_t now = 0)
    {
        keys.clear();
        input.Button(pad, button, down, now, keys);
        return Text(keys);
    }
    std::string Axis(int axis, int value, SDL_JoystickID pad = 0, uint32_t now = 0)
    {
        keys.clear();
        input.Axis(pad, axis, value, now, keys);
        return Text(keys);
    }
    std::string Repeats(uint32_t now)
    {
        keys.clear();
        input.Repeats(now, keys);
        return Text(keys);
    }
};

TEST(PadInputTest, EachButtonPressesAndReleasesItsKey)
{
    const std::string shift = std::to_string(KMOD_LSHIFT);
    struct Case {
        int button;
        const char* down;
        const char* up;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, "+Return", "-Return"},
        {SDL_CONTROLLER_BUTTON_B, "+Escape", "-Escape"},
        {SDL_CONTROLLER_BUTTON_START, "+Space", "-Space"},
        {SDL_CONTROLLER_BUTTON_BACK, "+F1", "-F1"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "+Tab", "-Tab"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "+Up", "-Up"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "+Down", "-Down"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "+Left", "-Left"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "+Right", "-Right"},
        // Buttons without a key.
        {SDL_CONTROLLER_BUTTON_X, "", ""},
        {SDL_CONTROLLER_BUTTON_Y, "", ""},
        {SDL_CONTROLLER_BUTTON_GUIDE, "", ""},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, "", ""},
        {SDL_CONTROLLER_BUTTON_INVALID, "", ""},
        {SDL_CONTROLLER_BUTTON_MAX + 40, "", ""},
    };
    for (const Case& c : cases) {
        Pads p;
        EXPECT_EQ(c.down, p.Button(c.button, true)) << "button " << c.button;
        EXPECT_EQ("", p.Button(c.button, true)) << "a second press of a held button, " << c.button;
        EXPECT_EQ(c.up, p.Button(c.button, false)) << "button " << c.button;
        EXPECT_EQ("", p.Button(c.button, false)) << "released twice, " << c.button;
    }
    // Shift+Tab carries its Shift on the release too.
    Pads p;
    EXPECT_EQ("+Tab/" + shift, p.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true));
    EXPECT_EQ("-Tab/" + shift, p.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false));
    // A release of a button held before the pad was ours makes no key-up.
    EXPECT_EQ("", p.Button(SDL_CONTROLLER_BUTTON_A, false));
}

// The stick is pushed beyond 12000 and back in the centre only inside
// 8000: between the two it keeps what it was.
TEST(PadInputTest, TheStickHasADeadZoneAndDoesNotChatterAtItsEdge)
{
    struct Step {
        int axis;
        int value;
        const char* keys;
    } steps[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 7999, ""},   // drift
        {SDL_CONTROLLER_AXIS_LEFTX, 12000, ""},  // not yet beyond
        {SDL_CONTROLLER_AXIS_LEFTX, 12001, "+Right"},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, ""},
        {SDL_CONTROLLER_AXIS_LEFTX, 9000, ""},  // easing off stays pushed
        {SDL_CONTROLLER_AXIS_LEFTX, 8000, ""},
        {SDL_CONTROLLER_AXIS_LEFTX, 13000, ""},  // and back out: no second press
        {SDL_CONTROLLER_AXIS_LEFTX, 7999, "-Right"},
        {SDL_CONTROLLER_AXIS_LEFTX, 11000, ""},  // inside the push line: still centred
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, "+Left"},
        {SDL_CONTROLLER_AXIS_LEFTX, -8000, ""},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, "-Left +Right"},  // swung across in one move
        {SDL_CONTROLLER_AXIS_LEFTY, -20000, "+Up"},          // up is negative in SDL
        {SDL_CONTROLLER_AXIS_LEFTY, 20000, "-Up +Down"},
        {SDL_CONTROLLER_AXIS_LEFTX, 0, "-Right"},  // the axes are separate
        {SDL_CONTROLLER_AXIS_LEFTY, 0, "-Down"},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, ""},  // the right stick and the triggers do nothing
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, ""},
    };
    Pads p;
    for (const Step& s : steps) {
        EXPECT_EQ(s.keys, p.Axis(s.axis, s.value)) << "axis " << s.axis << " at " << s.value;
    }
}

// The D-pad and the stick are one set of arrows: a direction goes down
// with its first source and up with its last.
TEST(PadInputTest, DpadAndStickShareTheArrows)
{
    Pads p;
    EXPECT_EQ("+Left", p.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    EXPECT_EQ("", p.Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000));
    EXPECT_EQ("", p.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false));
    EXPECT_EQ("-Left", p.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    EXPECT_EQ("+Up", p.Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000));
    EXPECT_EQ("+Right", p.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)) << "a diagonal holds two";
    EXPECT_EQ("-Up", p.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0));
    EXPECT_EQ("-Right", p.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false));
}

// A held direction repeats after 500 ms, then every 150 ms, only the one
// pressed last, until it is let go; other buttons never repeat and take
// the repeat over as a new key does.
TEST(PadInputTest, AHeldDirectionRepeats)
{
    Pads p;
    p.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, 0, 1000);
    struct Check {
        uint32_t now;
        const char* keys;
    } checks[] = {
        {1499, ""},      {1500, "+Down"}, {1649, ""},
        {1650, "+Down"}, {1800, "+Down"}, {3000, "+Down"},  // a stall gives one repeat, not a burst
        {3149, ""},      {3150, "+Down"},
    };
    for (const Check& c : checks) {
        EXPECT_EQ(c.keys, p.Repeats(c.now)) << "at " << c.now;
    }

    // The stick pushed later takes the repeat over.
    p.Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000, 0, 4000);
    EXPECT_EQ("", p.Repeats(4499));
    EXPECT_EQ("+Right", p.Repeats(4500));
    // Letting go of the older direction leaves the newer one repeating.
    p.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false, 0, 4550);
    EXPECT_EQ("+Right", p.Repeats(4650));
    // Released: no more.
    p.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0, 0, 4700);
    EXPECT_EQ("", p.Repeats(9000));

    // A held A does not repeat, and it stops the direction held before it.
    p.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true, 0, 10000);
    p.Button(SDL_CONTROLLER_BUTTON_A, true, 0, 10100);
    EXPECT_EQ("", p.Repeats(12000));

    // Focus lost: the repeat stops, but the release still comes.
    p.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true, 0, 13000);
    p.input.StopRepeats();
    EXPECT_EQ("", p.Repeats(14000));
    EXPECT_EQ("-Left", p.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false));
}

// Two pads at once: each has its own buttons, stick and repeat; an
// unplugged pad lets go of what it held and nothing else.
TEST(PadInputTest, TwoPadsAtOnceAndOneUnplugged)
{
    Pads p;
    const SDL_JoystickID one = 3, two = 7;
    EXPECT_EQ("+Return", p.Button(SDL_CONTROLLER_BUTTON_A, true, one));
    EXPECT_EQ("+Return", p.Button(SDL_CONTROLLER_BUTTON_A, true, two)) << "the other pad's A is its own";
    EXPECT_EQ("-Return", p.Button(SDL_CONTROLLER_BUTTON_A, false, two));
    EXPECT_EQ("+Left", p.Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000, one, 100));
    EXPECT_EQ("+Right", p.Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000, two, 300));
    EXPECT_EQ("+Left", p.Repeats(600));
    EXPECT_EQ("", p.Repeats(749));
    EXPECT_EQ("+Left +Right", p.Repeats(800));
    EXPECT_EQ("+Left", p.Repeats(900)) << "each pad repeats at its own pace";

    p.keys.clear();
    p.input.Removed(one, p.keys);
    EXPECT_EQ("-Left -Return", Text(p.keys));
    EXPECT_EQ("+Right", p.Repeats(2000)) << "pad two still repeats";
    p.keys.clear();
    p.input.Removed(one, p.keys);
    EXPECT_EQ("", Text(p.keys)) << "gone already";
    // A pad plugged in again under the same id starts afresh.
    EXPECT_EQ("", p.Button(SDL_CONTROLLER_BUTTON_A, false, one));
    EXPECT_EQ("+Return", p.Button(SDL_CONTROLLER_BUTTON_A, true, one));
}

}  // namespace
