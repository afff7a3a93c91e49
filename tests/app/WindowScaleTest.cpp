/*
 * Tables of cases for the whole-number window scale: the fit to a desktop size, the parsing of the
 * setting, and the choice that combines both. Choose takes a valid number as it is and otherwise
 * uses the fit, logging the result in either case.
 */
#include "app/WindowScale.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The game is 800x600, so factor 2 needs 1600 / 0.9 = 1777.8 columns and 1200 / 0.9 = 1333.3 rows,
// hence the edges at 1778 and 1334. The result never drops below 1 and stops at kMaxFactor.
TEST(WindowScaleTest, FitTakesTheLargestWholeFactorInsideNinetyPercentOfTheDesktop)
{
    struct Case {
        int w, h;
        int factor;
    } cases[] = {
        {800, 600, 1},
        {1920, 1080, 1},  // 1200 rows need a desktop of 1334
        {1778, 1334, 2},
        {1777, 1334, 1},
        {1778, 1333, 1},  // the 90 % edges of factor 2
        {2560, 1440, 2},
        {3840, 2160, 3},
        {5120, 2880, 4},
        {2560, 4000, 2},
        {1440, 2560, 1},  // the narrower side decides
        {640, 480, 1},
        {-1, -1, 1},  // smaller than the game, or unknown
        {100000, 100000, WindowScale::kMaxFactor},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.factor, WindowScale::Fit(c.w, c.h)) << c.w << "x" << c.h;
    }
}

// The whole text must match: a sign, a space, a suffix or capitals make it invalid, while a null
// or empty setting means auto.
TEST(WindowScaleTest, ParseKnowsOneToEightAndAuto)
{
    struct Case {
        const char* setting;
        int result;
    } cases[] = {
        {nullptr, WindowScale::kAuto},
        {"", WindowScale::kAuto},
        {"auto", WindowScale::kAuto},
        {"1", 1},
        {"2", 2},
        {"8", 8},
        {"0", WindowScale::kInvalid},
        {"9", WindowScale::kInvalid},
        {"10", WindowScale::kInvalid},
        {"-2", WindowScale::kInvalid},
        {"2x", WindowScale::kInvalid},
        {" 2", WindowScale::kInvalid},
        {"1.5", WindowScale::kInvalid},
        {"AUTO", WindowScale::kInvalid},
        {"big", WindowScale::kInvalid},
    };
    for (const Case& c : cases) {
        // Streaming a null char pointer is undefined, so the unset case prints a placeholder.
        EXPECT_EQ(c.result, WindowScale::Parse(c.setting)) << (c.setting ? c.setting : "(none)");
    }
}

TEST(WindowScaleTest, ChooseHonoursTheSettingAndFallsBackToTheDesktopFit)
{
    struct Case {
        const char* setting;
        int w, h;
        int factor;
        bool complains;
    } cases[] = {
        {nullptr, 3840, 2160, 3, false}, {"auto", 2560, 1440, 2, false},
        {"1", 3840, 2160, 1, false},  // smaller than the fit
        {"3", 1920, 1080, 3, false},  // larger than the fit: the player asked for it
        {"2", -1, -1, 2, false},      // without a desktop size
        {"zoom", 2560, 1440, 2, true},   {"0", 1920, 1080, 1, true},
    };
    // Each case gets its own log, so a complaint from an earlier one cannot be mistaken for its
    // own.
    for (const Case& c : cases) {
        std::ostringstream log;
        EXPECT_EQ(c.factor, WindowScale::Choose(c.setting, c.w, c.h, log)) << (c.setting ? c.setting : "");
        const std::string text = log.str();
        EXPECT_EQ(c.complains, text.find("RAINTREE_SCALE=") != std::string::npos) << text;
        EXPECT_NE(std::string::npos, text.find("Window scale: " + std::to_string(c.factor))) << text;
    }
}

}  // namespace
