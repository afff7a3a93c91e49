// The field left alone: a player's game in full screen, the player's turn and
// no input for 15 simulated minutes, drawn frame by frame through the main
// loop's dirty rectangles. Every resting drop shows its mist puff 20 to 60
// seconds after it landed and keeps it; once every puff is out, the field
// must go on looking as it did 90 seconds in: the mean HSL saturation and the
// mean grey of the field area may differ by at most 1 %.
//
// RAINTREE_IDLE_MINUTES changes the length of the run; with
// RAINTREE_IDLE_SHOTS set to a folder the screen at both moments is written
// there (idle_tips_<on|off>_<seconds>s.bmp) and the figures are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/SurfaceUtils.h"
#include "engine/EngineServices.h"
#include "game/objects/Tips.h"
#include "soak/HeadlessDemo.h"

namespace {

// The field's columns (11 of them from x 37) and its rows down to the bottom panel.
const SDL_Rect kFieldArea = {37, 210, 495, 314};

class FrameClock final : public Clock {
public:
    uint32_t Ticks() override { return now; }
    uint32_t now = 0;
};

struct FieldLook {
    double saturation = 0;  // mean HSL saturation, 0..1
    double grey = 0;        // mean luma (0.299 R + 0.587 G + 0.114 B), 0..1
};

FieldLook MeasureField(SDL_Surface* s)
{
    FieldLook look;
    if (SDL_MUSTLOCK(s)) {
        SDL_LockSurface(s);
    }
    long n = 0;
    for (int y = kFieldArea.y; y < kFieldArea.y + kFieldArea.h; ++y) {
        for (int x = kFieldArea.x; x < kFieldArea.x + kFieldArea.w; ++x) {
            Uint8 r8 = 0, g8 = 0, b8 = 0;
            SDL_GetRGB(GetPixel(s, x, y), s->format, &r8, &g8, &b8);
            const double r = r8 / 255.0, g = g8 / 255.0, b = b8 / 255.0;
            const double hi = std::max(r, std::max(g, b));
            const double lo = std::min(r, std::min(g, b));
            const double l = (hi + lo) / 2;
            if (hi > lo) {
                look.saturation += (hi - lo) / (1 - std::abs(2 * l - 1));
            }
            look.grey += 0.299 * r + 0.587 * g + 0.114 * b;
            ++n;
        }
    }
    if (SDL_MUSTLOCK(s)) {
        SDL_UnlockSurface(s);
    }
    look.saturation /= n;
    look.grey /= n;
    return look;
}

std::string RunDir()
{
    const char* binary = std::getenv("RAINTREE_BINARY_DIR");
    return binary != nullptr ? std::string(binary) + "/game" : std::string(".");
}

class IdleFieldTest : public ::testing::TestWithParam<bool> {};

TEST_P(IdleFieldTest, LooksTheSameAfterFifteenIdleMinutes)
{
    const bool tips = GetParam();
    const char* minutesText = std::getenv("RAINTREE_IDLE_MINUTES");
    const double minutes = minutesText != nullptr ? std::atof(minutesText) : 15;
    const char* shots = std::getenv("RAINTREE_IDLE_SHOTS");

    HeadlessDemo run;
    std::string error;
    ASSERT_TRUE(run.Start(RunDir(), true, error, false)) << error;
    FrameClock clock;
    Clock* previous = InstallClock(&clock);
    GMainWindow* window = run.Window();
    ASSERT_NE(window->game, nullptr);
    window->game->GetTips()->SetShown(tips);

    auto frame = [&] {
        clock.now += kFrameMs;
        run.Frame();
    };
    // The new game opens the level map; it is closed as its OK button does,
    // and the first filling falls until it is the player's turn.
    for (int i = 0; i < 500 && !run.CloseChildWindows(); ++i) {
        frame();
    }
    int turnFrames = 0;
    while (window->game->State() != GameState::PLAYER_TURN && turnFrames < 3000) {
        frame();
        ++turnFrames;
    }
    ASSERT_EQ(window->game->State(), GameState::PLAYER_TURN);

    FieldLook early, late;
    const long earlyFrame = 90000 / kFrameMs;
    const long lastFrame = static_cast<long>(minutes * 60000 / kFrameMs);
    for (long i = 1; i <= lastFrame; ++i) {
        frame();
        if (i != earlyFrame && i != lastFrame) {
            continue;
        }
        (i == earlyFrame ? early : late) = MeasureField(TheMainLoop().State().screen);
        if (shots != nullptr) {
            const std::string name = std::string(shots) + "/idle_tips_" + (tips ? "on_" : "off_") +
                                     std::to_string(i * kFrameMs / 1000) + "s.bmp";
            SDL_SaveBMP(TheMainLoop().State().screen, name.c_str());
        }
    }
    EXPECT_EQ(window->game->State(), GameState::PLAYER_TURN);
    InstallClock(previous);
    std::printf("idle field, tips %s: saturation %.4f -> %.4f, grey %.4f -> %.4f after %.1f minutes\n",
                tips ? "on" : "off", early.saturation, late.saturation, early.grey, late.grey, minutes);
    EXPECT_NEAR(late.saturation, early.saturation, 0.01 * early.saturation);
    EXPECT_NEAR(late.grey, early.grey, 0.01 * early.grey);
}

INSTANTIATE_TEST_SUITE_P(Tips, IdleFieldTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "On" : "Off"; });

}  // namespace
