// Start-up benchmark: the time from process start to the main window's first
// frame, split into the parts that add up to it: the process before main,
// the start-up before the intro (everything StartUp does: pack, logs,
// settings, SDL, video mode, the first clip rows, sounds and music), the
// loading of the remaining clip rows while the intro runs, the intro's own
// wait after the last row (it stays up at least 3 s), and the main window
// from the intro's closing to its first frame. Measured with data.dat and
// with the loose files, over several rounds in fresh child processes.
//
// Each child runs the real start-up and the game's own main loop
// (TheMainLoop(), where StartUp puts the loading window), on the real clock,
// in a scratch run folder (its own save/ and savep/; ../_800 and data.dat
// point at the built data). The child runs the loop pass by pass and looks
// at it between passes, so every moment is taken at the end of the pass in
// which it happened: the CPU time of the passes that ticked the loading
// window while rows were left is the clip loading's cost (the intro's own
// drawing in those ticks included).
//
// Video and audio are SDL's dummy drivers unless the environment names
// others (SDL_VIDEODRIVER=x11 on a private X server measures the real
// window).
//
// Usage: bench_startup [--rounds N] (default 3 rounds of one start from
// each source; finds build/game itself)
#include <SDL.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "TestKit.h"
#include "engine/ClipLib.h"
#include "app/MainLoop.h"
#include "app/Startup.h"
#include "windows/GWndIntro.h"

namespace {

const int kRounds = 3;

double WallMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

double CpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

// Milliseconds from the process's start (as the kernel counts it, in clock
// ticks since boot) to now; covers loading and linking before main.
double MsSinceProcessStart()
{
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (f == nullptr) {
        return -1;
    }
    char buf[4096];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    // Field 22 (starttime) counts from after the command name's closing ')'.
    const char* p = std::strrchr(buf, ')');
    if (p == nullptr) {
        return -1;
    }
    unsigned long long start = 0;
    int field = 2;
    for (const char* q = p + 1; *q != '\0' && field < 22; ++q) {
        if (*q == ' ') {
            ++field;
            if (field == 22) {
                start = std::strtoull(q + 1, nullptr, 10);
            }
        }
    }
    timespec boot;
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double nowMs = boot.tv_sec * 1000.0 + boot.tv_nsec / 1.0e6;
    return nowMs - start * 1000.0 / sysconf(_SC_CLK_TCK);
}

struct Figures {
    double preMainMs = 0;      // process start to main (coarse: clock ticks)
    double startUpMs = 0;      // main to the end of StartUp
    double startUpCpuMs = 0;   // the same, CPU
    double loadingMs = 0;      // end of StartUp to the last row loaded
    double loadingCpuMs = 0;   // CPU of the loading window's ticks
    int loadingTicks = 0;      // ticks of the loading window while rows were left
    double minimumWaitMs = 0;  // last row loaded to the intro closing
    double mainWindowMs = 0;   // intro closed to the main window's first frame
    double totalMs = 0;        // process start to the main window's first frame
};

// One start in this process; prints the figures as one line for the parent.
int Child()
{
    const double preMain = MsSinceProcessStart();
    if (preMain < 0) {
        std::fprintf(stderr, "no start time in /proc/self/stat\n");
        return 1;
    }
    const double t0 = WallMs();
    const double c0 = CpuMs();
    ShellSequence sequence;
    int exitCode = 0;
    if (!StartUp(sequence, exitCode)) {
        std::fprintf(stderr, "start-up ended with %d\n", exitCode);
        return 1;
    }
    const double t1 = WallMs();
    const double c1 = CpuMs();

    MainLoop& loop = TheMainLoop();
    loop.SetWindowSequence(&sequence);
    loop.StartClock();
    double loadedAt = -1;       // the last row was loaded
    double introClosedAt = -1;  // the intro closed itself
    double firstFrameAt = -1;   // the main window's first frame was presented
    double loadingCpu = 0;
    int loadingTicks = 0;
    while (firstFrameAt < 0) {
        const GWndIntro* intro = sequence.LoadingWindow();
        const bool loading = intro != nullptr && loop.Windows().Top() == intro && !ClipLib::IsComplete();
        const int introElapsed = intro != nullptr ? intro->elapsed : 0;
        // A change of the loop's frame count means a frame ran (the count
        // starts again from 0 when the timing is reported, once a second).
        const int frames = loop.Timing().frames;
        const double cpu = CpuMs();
        if (!loop.RunPass()) {
            std::fprintf(stderr, "the loop ended before the main window showed a frame\n");
            return 1;
        }
        const double now = WallMs();
        const bool frameRan = loop.Timing().frames != frames;
        // A tick adds its milliseconds to the intro's elapsed time; the
        // window is still there after the tick that closed it.
        if (loading && sequence.LoadingWindow() == intro && intro->elapsed != introElapsed) {
            loadingCpu += CpuMs() - cpu;
            ++loadingTicks;
        }
        if (loadedAt < 0 && ClipLib::IsComplete()) {
            loadedAt = now;
        }
        if (introClosedAt < 0 && sequence.State() == ShellSequence::kLoading &&
            loop.Windows().Top() == nullptr) {
            introClosedAt = now;
        }
        if (sequence.MainWindow() != nullptr && loop.Windows().Top() != nullptr && frameRan) {
            firstFrameAt = now;
        }
    }
    loop.SetWindowSequence(nullptr);
    if (loadedAt < 0 || introClosedAt < 0) {
        std::fprintf(stderr, "the main window came without the intro loading the rows and closing\n");
        return 1;
    }
    Figures f;
    f.preMainMs = preMain;
    f.startUpMs = t1 - t0;
    f.startUpCpuMs = c1 - c0;
    f.loadingMs = loadedAt - t1;
    f.loadingCpuMs = loadingCpu;
    f.loadingTicks = loadingTicks;
    f.minimumWaitMs = introClosedAt - loadedAt;
    f.mainWindowMs = firstFrameAt - introClosedAt;
    f.totalMs = preMain + firstFrameAt - t0;
    std::printf("FIGURES %f %f %f %f %f %d %f %f %f\n", f.preMainMs, f.startUpMs, f.startUpCpuMs, f.loadingMs,
                f.loadingCpuMs, f.loadingTicks, f.minimumWaitMs, f.mainWindowMs, f.totalMs);
    std::fflush(stdout);
    ShutDown(sequence);
    return 0;
}

// Lays out a scratch run folder: root/game (with a link to data.dat when
// withPack) and root/_800 linked to the built loose data.
bool MakeRunFolder(const std::string& root, const std::string& runDir, bool withPack)
{
    if (root.empty()) {
        return false;
    }
    mkdir((root + "/game").c_str(), 0755);
    const std::string data = runDir + "/../_800";
    if (symlink(data.c_str(), (root + "/_800").c_str()) != 0) {
        return false;
    }
    return !withPack || symlink((runDir + "/data.dat").c_str(), (root + "/game/data.dat").c_str()) == 0;
}

bool RunChild(const char* self, const std::string& runDir, bool withPack, Figures& f)
{
    const testkit::ScratchDir scratch("/tmp", "startup");
    const std::string root = scratch.Path();
    if (!MakeRunFolder(root, runDir, withPack)) {
        return false;
    }
    const std::string out = root + "/figures.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir((root + "/game").c_str()) != 0 || !std::freopen(out.c_str(), "w", stdout) ||
            !std::freopen("/dev/null", "w", stderr)) {
            _exit(2);
        }
        execl(self, self, "--child", static_cast<char*>(nullptr));
        _exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    bool ok = false;
    if (FILE* in = std::fopen(out.c_str(), "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, in)) {
            if (std::sscanf(line, "FIGURES %lf %lf %lf %lf %lf %d %lf %lf %lf", &f.preMainMs, &f.startUpMs,
                            &f.startUpCpuMs, &f.loadingMs, &f.loadingCpuMs, &f.loadingTicks, &f.minimumWaitMs,
                            &f.mainWindowMs, &f.totalMs) == 9) {
                ok = true;
            }
        }
        std::fclose(in);
    }
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The start whose total is the median of runs (the upper one of an even
// count): its parts add up to its total, which the medians of the parts
// taken one by one would not.
const Figures& MedianStart(const std::vector<Figures>& runs)
{
    std::vector<const Figures*> sorted;
    for (const Figures& f : runs) {
        sorted.push_back(&f);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const Figures* x, const Figures* y) { return x->totalMs < y->totalMs; });
    return *sorted[sorted.size() / 2];
}

void Report(const char* source, const std::vector<Figures>& runs)
{
    const Figures& f = MedianStart(runs);
    double lowest = f.totalMs;
    double highest = f.totalMs;
    for (const Figures& r : runs) {
        lowest = std::min(lowest, r.totalMs);
        highest = std::max(highest, r.totalMs);
    }
    std::printf("%s (the start with the median total of %zu)\n", source, runs.size());
    std::printf("  process start to main               %8.1f ms wall (clock-tick resolution)\n", f.preMainMs);
    std::printf("  start-up before the intro           %8.1f ms wall  %8.1f ms CPU\n", f.startUpMs,
                f.startUpCpuMs);
    std::printf("  clip loading of the other rows      %8.1f ms wall  %8.1f ms CPU in %d ticks\n",
                f.loadingMs, f.loadingCpuMs, f.loadingTicks);
    const double introMs = f.loadingMs + f.minimumWaitMs;
    std::printf(
        "  intro's own wait after the last row %8.1f ms wall (the loop ran the intro %.0f ms: its %d ms "
        "minimum %s)\n",
        f.minimumWaitMs, introMs, GWndIntro::kMinShowMs,
        introMs > GWndIntro::kMinShowMs + 2 * 20 ? "does not bind" : "binds");
    std::printf("  main window to its first frame      %8.1f ms wall\n", f.mainWindowMs);
    std::printf("  process start to first frame        %8.1f ms wall (the five parts above; %.1f to %.1f ms "
                "over the starts)\n",
                f.totalMs, lowest, highest);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) {
        return Child();
    }
    int rounds = kRounds;
    if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0) {
        rounds = std::atoi(argv[2]);
    }
    if (rounds < 1 || (argc != 1 && argc != 3)) {
        std::fprintf(stderr, "usage: %s [--rounds N]  (N >= 1)\n", argv[0]);
        return 2;
    }
    const std::string runDir = RAINTREE_RUN_DIR;
    if (access((runDir + "/data.dat").c_str(), R_OK) != 0 ||
        access((runDir + "/../_800").c_str(), R_OK) != 0) {
        std::fprintf(stderr, "data.dat or ../_800 missing in %s: build the generated data first\n",
                     runDir.c_str());
        return 1;
    }
    testkit::UseDummyDrivers();
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return 1;
    }
    self[n] = '\0';

    std::vector<Figures> pack, loose;
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            const bool withPack = (k == 0) == (round % 2 == 0);
            Figures f;
            if (!RunChild(self, runDir, withPack, f)) {
                std::fprintf(stderr, "a start with %s failed\n", withPack ? "data.dat" : "loose files");
                return 1;
            }
            (withPack ? pack : loose).push_back(f);
        }
    }
    std::printf("startup: process start to the main window's first frame, video driver %s\n",
                std::getenv("SDL_VIDEODRIVER"));
    Report("data.dat", pack);
    Report("loose files", loose);
    std::vector<double> packCpu;
    for (const Figures& f : pack) {
        packCpu.push_back(f.loadingCpuMs);
    }
    std::sort(packCpu.begin(), packCpu.end());
    const double cpu = packCpu[packCpu.size() / 2];
    std::printf("clip loading from data.dat: %.1f ms CPU, median of the starts (target <= 500 ms: %s)\n", cpu,
                cpu <= 500.0 ? "met" : "NOT met");
    return 0;
}
