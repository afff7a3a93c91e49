// Loading benchmark of the clip library: the whole clip definition table
// (Init, then LoadNext until IsComplete) once from data.dat and once from the
// loose files under ../_800, alternating over several rounds in one run.
// Prints the CPU time of each source (median of the rounds), their ratio
// (target: pack at most 1.3 times the loose files) and the share of the
// intro's 3 seconds the load takes.
//
// Run from the game's run folder (build/game); the program moves there itself
// when started elsewhere.
#include "TestKit.h"
#include "content/ClipTable.h"
#include "engine/ClipLib.h"
#include "resources/LPackFile.h"
#include "platform/BuildSettings.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <unistd.h>

namespace {

const int kRounds = 5;
const double kIntroMs = 3000.0;   // the intro stays up at least this long
const double kTargetRatio = 1.3;  // pack at most this many times the loose files

double CpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

// CPU milliseconds to load every row, or a negative value on failure.
double LoadAllRows(bool fromPack)
{
    if (fromPack) {
        if (!LPackFile::Open("data.dat", kGameTitle)) {
            return -1.0;
        }
    } else {
        LPackFile::Close();
    }
    const double start = CpuMs();
    if (!testkit::LoadWholeClipTable()) {
        return -1.0;
    }
    const double spent = CpuMs() - start;
    ClipLib::Shutdown();
    LPackFile::Close();
    return spent;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int, char**)
{
    if (access("data.dat", R_OK) != 0 && chdir(RAINTREE_RUN_DIR) != 0) {
        std::fprintf(stderr, "cannot reach the run folder %s\n", RAINTREE_RUN_DIR);
        return 1;
    }
    if (access("data.dat", R_OK) != 0 || access("../_800", R_OK) != 0) {
        std::fprintf(stderr, "data.dat or ../_800 missing: build the generated data first\n");
        return 1;
    }
    if (testkit::OpenScreen() == nullptr) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return 1;
    }

    std::vector<double> pack;
    std::vector<double> loose;
    for (int round = 0; round < kRounds; ++round) {
        // Alternate which source goes first so neither always meets a cold cache.
        const bool packFirst = round % 2 == 0;
        for (int k = 0; k < 2; ++k) {
            const bool fromPack = (k == 0) == packFirst;
            const double ms = LoadAllRows(fromPack);
            if (ms < 0) {
                std::fprintf(stderr, "loading the clip table from %s failed\n",
                             fromPack ? "data.dat" : "../_800");
                return 1;
            }
            (fromPack ? pack : loose).push_back(ms);
        }
    }

    const double packMs = Median(pack);
    const double looseMs = Median(loose);
    const double ratio = packMs / looseMs;
    std::printf("cliplib_load: %d rows, median of %d rounds (CPU time)\n", kClipCount, kRounds);
    std::printf("  data.dat     %8.1f ms\n", packMs);
    std::printf("  loose files  %8.1f ms\n", looseMs);
    std::printf("  ratio pack/loose  %.2f  (target <= %.2f: %s)\n", ratio, kTargetRatio,
                ratio <= kTargetRatio ? "met" : "NOT met");
    std::printf("  share of the intro's 3 s: pack %.1f %%, loose %.1f %%\n", 100.0 * packMs / kIntroMs,
                100.0 * looseMs / kIntroMs);
    SDL_Quit();
    return 0;
}
