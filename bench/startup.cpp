// Start-up benchmark: the time from process start to the main window's first
// frame, split into the start-up before the intro (everything StartUp does:
// pack, logs, settings, SDL, video mode, the first clip rows, sounds and
// music), the loading of the remaining clip rows while the intro runs, and
// the intro's own minimum wait (what it waits after loading finished, only
// because it stays up at least 3 s). Measured once with data.dat and once
// with the loose files, over several rounds in fresh child processes.
//
// Each child runs the real start-up and the real main loop, on the real
// clock, with the dummy video and audio drivers, in a scratch run folder
// (its own save/ and savep/; ../_800 and data.dat point at the built data).
// The loop's services are wrapped only to watch it: the CPU time of every
// tick of the loading window is summed as the clip loading's cost (the
// intro's own drawing in those ticks is included).
//
// Usage: bench_startup (runs all rounds; finds build/game itself)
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
#include "engine/LEngine.h"
#include "app/MainLoop.h"
#include "app/SdlShellServices.h"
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

// The real services, watched: CPU time of every tick of the loading window,
// and the moment the main window first presents a frame.
class WatchedServices final : public ShellServices {
public:
    ShellSequence* sequence = nullptr;
    double loadingTickCpuMs = 0;  // CPU of the loading window's ticks while rows were left
    int loadingTicks = 0;
    double loadedAtMs = -1;       // wall clock when the last row was loaded
    double introClosedAtMs = -1;  // wall clock when the main window replaced the intro
    double firstFrameAtMs = -1;   // wall clock of the main window's first presented frame

    uint32_t Ticks() override
    {
        if (passStarting_) {
            // The first clock read of a pass comes right before its tick.
            passStarting_ = false;
            passCpu_ = CpuMs();
            // The window sequence runs before the clock is read: a main
            // window seen here for the first time replaced the intro just now.
            if (sequence->MainWindow() != nullptr && introClosedAtMs < 0) {
                introClosedAtMs = WallMs();
            }
            passLoading_ = sequence->LoadingWindow() != nullptr &&
                           TheMainLoop().Windows().Top() == sequence->LoadingWindow() &&
                           !ClipLib::IsComplete();
        }
        return real_.Ticks();
    }
    void WaitForEvent(uint32_t ms) override { real_.WaitForEvent(ms); }
    bool PollEvent(SDL_Event& event) override
    {
        const bool got = real_.PollEvent(event);
        if (!got) {
            passStarting_ = true;  // the pump ends the pass
        }
        return got;
    }
    SDL_Surface* SetVideoMode(int w, int h, bool fullScreen, int windowScale) override
    {
        return real_.SetVideoMode(w, h, fullScreen, windowScale);
    }
    const char* LastError() override { return real_.LastError(); }
    void UpdateRects(SDL_Surface* screen, const std::vector<SDL_Rect>& rects) override
    {
        Presented();
        real_.UpdateRects(screen, rects);
    }
    void Flip(SDL_Surface* screen) override
    {
        Presented();
        real_.Flip(screen);
    }
    void WindowToGame(int& x, int& y) override { real_.WindowToGame(x, y); }
    void SetCaption(const char* title) override { real_.SetCaption(title); }
    void DesktopSize(int& w, int& h) override { real_.DesktopSize(w, h); }
    void UsableAreas(std::vector<SDL_Rect>& areas) override { real_.UsableAreas(areas); }
    bool MoveWindow(int x, int y, int w, int h) override { return real_.MoveWindow(x, y, w, h); }
    void SetDragArea(DragArea* area) override { real_.SetDragArea(area); }
    void ShowCursor(bool shown) override { real_.ShowCursor(shown); }
    void PadAdded(int deviceIndex) override { real_.PadAdded(deviceIndex); }
    bool PadRemoved(SDL_JoystickID instance) override { return real_.PadRemoved(instance); }
    void MusicUpdate() override
    {
        // Called right after the tick of a frame.
        if (passLoading_) {
            loadingTickCpuMs += CpuMs() - passCpu_;
            ++loadingTicks;
            passLoading_ = false;
            if (ClipLib::IsComplete() && loadedAtMs < 0) {
                loadedAtMs = WallMs();
            }
        }
        real_.MusicUpdate();
    }
    void MusicPause() override { real_.MusicPause(); }
    void MusicResume() override { real_.MusicResume(); }

private:
    void Presented()
    {
        if (sequence->MainWindow() != nullptr && TheMainLoop().Windows().Top() != nullptr &&
            firstFrameAtMs < 0) {
            firstFrameAtMs = WallMs();
        }
    }

    SdlShellServices real_;
    bool passStarting_ = true;
    bool passLoading_ = false;
    double passCpu_ = 0;
};

struct Figures {
    double preMainMs = 0;  // process start to main (coarse: clock ticks)
    double startUpMs = 0;  // main to the end of StartUp (wall)
    double startUpCpuMs = 0;
    double loadingMs = 0;     // end of StartUp to the last row loaded (wall)
    double loadingCpuMs = 0;  // CPU of the loading window's ticks
    int loadingTicks = 0;
    double minimumWaitMs = 0;  // last row loaded to the intro closing
    double mainWindowMs = 0;   // intro closed to the main window's first frame
    double totalMs = 0;        // process start to the main window's first frame
};

// One start in this process; prints the figures as one line for the parent.
int Child()
{
    const double preMain = MsSinceProcessStart();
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

    WatchedServices services;
    services.sequence = &sequence;
    MainLoop loop(&services);
    loop.SetWindowSequence(&sequence);
    loop.StartClock();
    while (services.firstFrameAtMs < 0) {
        if (!loop.RunPass()) {
            std::fprintf(stderr, "the loop ended before the main window showed a frame\n");
            return 1;
        }
    }
    Figures f;
    f.preMainMs = preMain;
    f.startUpMs = t1 - t0;
    f.startUpCpuMs = c1 - c0;
    f.loadingMs = services.loadedAtMs - t1;
    f.loadingCpuMs = services.loadingTickCpuMs;
    f.loadingTicks = services.loadingTicks;
    f.minimumWaitMs = services.introClosedAtMs - services.loadedAtMs;
    f.mainWindowMs = services.firstFrameAtMs - services.introClosedAtMs;
    f.totalMs = preMain + services.firstFrameAtMs - t0;
    std::printf("FIGURES %f %f %f %f %f %d %f %f %f\n", f.preMainMs, f.startUpMs, f.startUpCpuMs, f.loadingMs,
                f.loadingCpuMs, f.loadingTicks, f.minimumWaitMs, f.mainWindowMs, f.totalMs);
    std::fflush(stdout);
    loop.SetWindowSequence(nullptr);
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

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Report(const char* source, const std::vector<Figures>& runs)
{
    auto med = [&](double Figures::*field) {
        std::vector<double> v;
        for (const Figures& f : runs)
            v.push_back(f.*field);
        return Median(v);
    };
    std::printf("%s (median of %zu starts)\n", source, runs.size());
    std::printf("  process start to main             %8.1f ms wall (clock-tick resolution)\n",
                med(&Figures::preMainMs));
    std::printf("  start-up before the intro         %8.1f ms wall  %8.1f ms CPU\n", med(&Figures::startUpMs),
                med(&Figures::startUpCpuMs));
    std::printf("  clip loading of the other rows    %8.1f ms wall  %8.1f ms CPU in %d ticks"
                "  (target CPU <= 500 ms from data.dat)\n",
                med(&Figures::loadingMs), med(&Figures::loadingCpuMs), runs.front().loadingTicks);
    const double introMs = med(&Figures::loadingMs) + med(&Figures::minimumWaitMs);
    std::printf(
        "  intro's own wait after the last row %6.1f ms wall (the intro stays up %.0f ms: its 3000 ms "
        "minimum %s)\n",
        med(&Figures::minimumWaitMs), introMs, introMs > 3000.0 + 2 * 20 ? "does not bind" : "binds");
    std::printf("  main window to its first frame    %8.1f ms wall\n", med(&Figures::mainWindowMs));
    std::printf("  process start to first frame      %8.1f ms wall\n", med(&Figures::totalMs));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) {
        return Child();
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
    for (int round = 0; round < kRounds; ++round) {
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
    std::printf("startup: process start to the main window's first frame, dummy drivers\n");
    Report("data.dat", pack);
    Report("loose files", loose);
    const double packCpu = Median([&] {
        std::vector<double> v;
        for (const Figures& f : pack)
            v.push_back(f.loadingCpuMs);
        return v;
    }());
    std::printf("clip loading from data.dat: %.1f ms CPU (target <= 500 ms: %s)\n", packCpu,
                packCpu <= 500.0 ? "met" : "NOT met");
    return 0;
}
