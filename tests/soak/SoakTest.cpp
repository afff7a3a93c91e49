// A short soak of the whole game: the real main window and game run the
// demonstration on simulated time, and every period the demonstration is
// asked for again through the main window's demonstration button path (the
// game runs to a stable state, is saved and starts over). The game must come
// back into the demonstration every time, and what the main window holds
// must not pile up from one period to the next.
//
// scripts/soak.sh runs the same test for an hour of simulated time
// (RAINTREE_SOAK_MINUTES=60, RAINTREE_SOAK_PERIOD_MINUTES=5) in a build with
// AddressSanitizer and UndefinedBehaviorSanitizer, and reads the figures it
// prints: resident memory after each period and at its peak, and the main
// window's clip counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "soak/HeadlessDemo.h"

namespace {

double EnvNumber(const char* name, double fallback)
{
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::atof(v) : fallback;
}

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in kB (-1 when missing).
long StatusKb(const char* field)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) {
        return -1;
    }
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, field, n) == 0) {
            kb = std::atol(line + n);
        }
    }
    std::fclose(f);
    return kb;
}

std::string RunDir()
{
    if (const char* dir = std::getenv("RAINTREE_SOAK_RUN_DIR")) {
        return dir;
    }
    const char* binary = std::getenv("RAINTREE_BINARY_DIR");
    return binary != nullptr ? std::string(binary) + "/game" : std::string(".");
}

}  // namespace

TEST(SoakTest, DemonstrationRestartsEveryPeriodWithoutPilingUp)
{
    const double minutes = EnvNumber("RAINTREE_SOAK_MINUTES", 2);
    const double periodMinutes = EnvNumber("RAINTREE_SOAK_PERIOD_MINUTES", 0.5);
    const long framesPerPeriod = static_cast<long>(periodMinutes * 60000 / kFrameMs);
    const int periods = static_cast<int>(minutes / periodMinutes + 0.5);
    ASSERT_GT(framesPerPeriod, 0);
    ASSERT_GE(periods, 2);

    HeadlessDemo demo;
    std::string error;
    ASSERT_TRUE(demo.Start(RunDir(), true, error)) << error;
    GMainWindow* window = demo.Window();

    // Per period: the main window's draw list and controls, the clips its
    // last frame counted, and how many frames the restart took.
    std::vector<size_t> drawList;
    std::vector<long> restartFrames;
    for (int period = 1; period <= periods; ++period) {
        int clipCount = 0;
        for (long i = 0; i < framesPerPeriod; ++i) {
            clipCount = demo.Frame();
            ASSERT_EQ(demo.Windows().Top(), window) << "the main window lost the input in period " << period;
        }
        EXPECT_TRUE(demo.DemoRunning()) << "period " << period;
        std::printf("SOAK period %d: %.1f simulated minutes, RSS %ld kB, peak RSS %ld kB, "
                    "main window: %zu clips in the draw list, %zu controls, %d clips counted\n",
                    period, period * periodMinutes, StatusKb("VmRSS:"), StatusKb("VmHWM:"),
                    window->Clips().size(), window->Controls().size(), clipCount);
        std::fflush(stdout);

        // Ask for the demonstration again and wait until it runs once more.
        demo.RestartDemo();
        long waited = 0;
        while (!demo.DemoRunning() && waited < 60000 / kFrameMs) {
            demo.Frame();
            ++waited;
        }
        ASSERT_TRUE(demo.DemoRunning()) << "no demonstration after the restart of period " << period;
        restartFrames.push_back(waited);
        drawList.push_back(window->Clips().size());
    }
    // Right after each restart the game is at the same point of a fresh
    // demonstration, so the draw list holds the same clips every time, give
    // or take one in flight at that moment (a spark, a tip); clips left over
    // from each game before would pile up here by the dozen.
    const size_t kInFlight = 2;
    for (size_t i = 1; i < drawList.size(); ++i) {
        EXPECT_LE(drawList[i], drawList[0] + kInFlight) << "draw list after restart " << i + 1;
        EXPECT_GE(drawList[i] + kInFlight, drawList[0]) << "draw list after restart " << i + 1;
    }
    EXPECT_EQ(window->Controls().size(), static_cast<size_t>(GMainWindow::kButtonCount));
    std::printf("SOAK done: %d periods, %ld frames, peak RSS %ld kB\n", periods, demo.Frames(),
                StatusKb("VmHWM:"));
}
