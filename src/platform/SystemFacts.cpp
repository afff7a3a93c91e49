/*
 * Fills one SystemFacts from uname, sysconf, two /proc files, the X11 screen and the working
 * folder. The sources do not depend on each other: one that fails leaves its fields at the values
 * WriteSystemInfo skips.
 */
#include "platform/SystemInfo.h"

#include <X11/Xlib.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

// The desktop's facts: uname, /proc and the X11 screen.

namespace {

// A file that cannot be opened gives an empty text, from which the parsers take nothing.
std::string ReadWholeFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

SystemFacts GatherSystemFacts()
{
    SystemFacts facts;
    utsname name;
    if (uname(&name) == 0) {
        facts.haveKernel = true;
        // A release of "6.1.0-13" gives 6, 1 and 0; numbers after the first mismatch keep their 0.
        sscanf(name.release, "%d.%d.%d", &facts.kernelMajor, &facts.kernelMinor, &facts.kernelBuild);
        facts.kernelText = std::string(name.release) + " " + name.version;
        facts.systemName = name.sysname;
    }
    long count = sysconf(_SC_NPROCESSORS_CONF);
    facts.processorCount = count > 0 ? static_cast<int>(count) : -1;
    facts.cpus = ParseCpuInfo(ReadWholeFile("/proc/cpuinfo"));
    ParseMemInfo(ReadWholeFile("/proc/meminfo"), facts);
    const char* display = getenv("DISPLAY");
    if (display != nullptr && display[0] != '\0') {
        // Without a reachable X server the screen fields stay -1.
        if (Display* x = XOpenDisplay(nullptr)) {
            int screen = DefaultScreen(x);
            facts.screenW = DisplayWidth(x, screen);
            facts.screenH = DisplayHeight(x, screen);
            facts.screenDepth = DefaultDepth(x, screen);
            XCloseDisplay(x);
        }
    }
    char folder[4096];
    if (getcwd(folder, sizeof folder) != nullptr) {
        facts.workingFolder = folder;
    }
    return facts;
}
