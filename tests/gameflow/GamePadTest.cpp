// Play by game pad: the pad's D-pad, stick and buttons, turned into keys as
// the main loop turns them, against the same moves made by keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <type_traits>
#include <vector>

#include "GameFlowSupport.h"

#include "app/AppConstants.h"
#include "app/PadInput.h"
#include "engine/FocusRing.h"
#include "game/GameConstants.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/KeyFocus.h"

using gameflow::Fixture;

namespace {

constexpr unsigned kSeed = 4242;
constexpr uint32_t kStartMs = 1000;  // the clock at tick 0

// What a player sees: the drops, the score, the game's state, and where
// the keyboard focus and its ring are.
std::string Look(Fixture& f)
{
    std::string s = "state " + std::to_string(StateNumber(f.game->State())) + " score " +
                    std::to_string(f.game->Score());
    GameField& field = f.game->Field();
    s += " drops";
    for (int r = 0; r < kFieldRows; ++r)
        for (int c = 0; c < field.Columns(); ++c) {
            const GameDrop* d = field.At(c, r);
            s += d == nullptr ? " ." : " " + std::to_string(d->State());
        }
    const KeyFocus& focus = f.game->Focus();
    s += " focus " + std::to_string(focus.Shown()) + " " +
         std::to_string(focus.Where() == KeyFocus::Place::kCloud) + " " + std::to_string(focus.Column());
    s += " ring " + std::to_string(f.game->KeyRing().Shown());
    return s;
}

// One pad event at a tick: a button going down or up, or the left stick's
// axis moving.
struct PadStep {
    int tick;
    bool button;
    int which;  // SDL_GameControllerButton or SDL_GameControllerAxis
    int value;  // 1 / 0 for a button, the axis value
};

// A key pressed at a tick.
struct KeyStep {
    int tick;
    int key;
};

// From the first player's turn, ticks frames with the moves made at their
// ticks, by the pad (through PadInput, repeats included) or by keys; the
// look after every tick.
template <class Step> std::vector<std::string> Play(const std::vector<Step>& steps, int ticks)
{
    Fixture f(kSeed);
    EXPECT_TRUE(f.StartToPlayerTurn());
    f.game->OnMouseMove(700, 100);  // the pointer rests on the frame, off the field
    PadInput pad(kPadRepeatDelayMs, kPadRepeatIntervalMs);
    std::vector<PadInput::Key> keys;
    std::vector<std::string> looks;
    for (int t = 0; t < ticks; ++t) {
        const uint32_t now = kStartMs + static_cast<uint32_t>(t) * 20;
        keys.clear();
        for (const Step& s : steps) {
            if (s.tick != t)
                continue;
            if constexpr (std::is_same_v<Step, PadStep>) {
                if (s.button)
                    pad.Button(0, s.which, s.value != 0, now, keys);
                else
                    pad.Axis(0, s.which, s.value, now, keys);
            } else {
                keys.push_back(PadInput::Key{s.key, 0, true});
            }
        }
        pad.Repeats(now, keys);
        for (const PadInput::Key& k : keys)
            if (k.down)
                f.game->OnKeyDown(k.key, k.modifiers);
        f.Tick();
        looks.push_back(Look(f));
    }
    return looks;
}

}  // namespace

// The pad's moves do to the game what the keys do: the focus and its ring
// appear with the first press, a held stick walks the focus at the pad's
// pace (500 ms, then every 150 ms), A sends the focused drop.
TEST(GamePadTest, PadMovesPlayAsTheirKeys)
{
    const int X = SDL_CONTROLLER_AXIS_LEFTX, Y = SDL_CONTROLLER_AXIS_LEFTY, A = SDL_CONTROLLER_BUTTON_A,
              Right = SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Left = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    struct Case {
        const char* name;
        std::vector<PadStep> pad;
        std::vector<KeyStep> keys;
        int ticks;
    };
    const Case cases[] = {
        {"D-pad steps and A sends a drop",
         {{0, true, Right, 1},
          {2, true, Right, 0},
          {4, true, Right, 1},
          {5, true, Right, 0},
          {8, true, Left, 1},
          {9, true, Left, 0},
          {12, true, A, 1},
          {14, true, A, 0}},
         {{0, SDLK_RIGHT}, {4, SDLK_RIGHT}, {8, SDLK_LEFT}, {12, SDLK_RETURN}},
         60},
        // Pushed at 0 ms, repeats at 500 and 650 ms (ticks 25 and 33, the
        // first frames at or after them), let go at 700 ms.
        {"a held stick walks the focus",
         {{0, false, X, 30000}, {35, false, X, 0}, {40, true, A, 1}, {41, true, A, 0}},
         {{0, SDLK_RIGHT}, {25, SDLK_RIGHT}, {33, SDLK_RIGHT}, {40, SDLK_RETURN}},
         80},
        {"up to the cloud and its drops",
         {{0, false, Y, -32768}, {3, false, Y, -9000}, {5, false, Y, 0}, {7, true, A, 1}, {8, true, A, 0}},
         {{0, SDLK_UP}, {7, SDLK_RETURN}},
         60},
        {"a stick resting near its edge moves once",
         {{0, false, X, -13000},
          {2, false, X, -9000},
          {4, false, X, -14000},
          {6, false, X, -8500},
          {8, false, X, -7000}},
         {{0, SDLK_LEFT}},
         20},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> byPad = Play(c.pad, c.ticks);
        const std::vector<std::string> byKeys = Play(c.keys, c.ticks);
        ASSERT_EQ(byKeys.size(), byPad.size()) << c.name;
        for (size_t i = 0; i < byKeys.size(); ++i)
            ASSERT_EQ(byKeys[i], byPad[i]) << c.name << ", tick " << i;
        EXPECT_NE(byPad.front().find("ring 1"), std::string::npos)
            << c.name << ": the first press shows the ring";
        EXPECT_NE(Play(std::vector<KeyStep>{}, c.ticks), byPad) << c.name << ": the moves changed the game";
    }
}
