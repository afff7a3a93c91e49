#ifndef PLATFORM_SYSTEMINFO_H
#define PLATFORM_SYSTEMINFO_H

#include <ostream>
#include <string>
#include <vector>

// The "System info" block of the log: facts about the machine, read from
// uname, /proc and the X11 screen on the desktop (SystemFacts.cpp), from the
// browser in the page (SystemFactsWeb.cpp).

// Facts about one processor; a field left empty or 0 has no source on this
// machine and its line is left out.
struct CpuFacts {
    std::string modelName;   // "\tType: "
    std::string identifier;  // "\tID: "
    std::string vendor;      // "\tVendor: "
    int mhz = 0;             // "\tClock: "
};

// Facts about the machine; a field left empty or negative has no source on
// this machine and its line is left out.
struct SystemFacts {
    bool haveKernel = false;
    int kernelMajor = 0, kernelMinor = 0, kernelBuild = 0;
    std::string kernelText;  // release and version text of the kernel
    std::string systemName;  // "Linux"
    int processorCount = -1;
    std::vector<CpuFacts> cpus;
    int screenW = -1, screenH = -1, screenDepth = -1;
    int memoryLoad = -1;                    // percent in use
    double physAvail = -1, physTotal = -1;  // bytes
    double swapAvail = -1, swapTotal = -1;  // bytes
    std::string workingFolder;
    std::string browser;    // "Browser: ", the browser's user agent
    std::string languages;  // "Languages: ", the browser's languages, best first
};

// Parses /proc/cpuinfo text into one entry per processor.
std::vector<CpuFacts> ParseCpuInfo(const std::string& text);
// Parses /proc/meminfo text into the memory fields of facts.
void ParseMemInfo(const std::string& text, SystemFacts& facts);
// Gathers the facts of this machine (uname, /proc, X11 screen, working
// folder; in the page the browser, its languages and screen).
SystemFacts GatherSystemFacts();
// Writes the "System info" block for the given facts.
void WriteSystemInfo(const SystemFacts& facts, std::ostream& log);

// Writes the "System info" block of this machine to the log.
void LogSystemInfo(std::ostream& log);

#endif
