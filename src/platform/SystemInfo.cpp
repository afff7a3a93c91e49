/*
 * Turns the texts of /proc/cpuinfo and /proc/meminfo into facts and prints facts as the log's
 * block. The parsers work on strings and the writer on a filled struct, so none of them touches
 * the machine; LogSystemInfo joins GatherSystemFacts to the writer. Values that were not found
 * keep their empty, zero or negative defaults, and the writer tests for these before it prints a
 * line.
 */
#include "platform/SystemInfo.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

const char* const kRuleLine = "================================================================\n";

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    // isspace is undefined for negative values, which a plain char above 0x7F can be, hence the
    // cast.
    while (b < e && isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

}  // namespace

std::vector<CpuFacts> ParseCpuInfo(const std::string& text)
{
    std::vector<CpuFacts> cpus;
    std::string family, model, stepping;
    // Joins the parts collected for the last processor, skipping absent ones: family 6, model 158
    // and stepping 10 give "Family 6 Model 158 Stepping 10". Clearing them afterwards keeps one
    // processor's parts out of the next one's identifier.
    auto finishIdentifier = [&]() {
        if (cpus.empty())
            return;
        std::string id;
        if (!family.empty())
            id += "Family " + family;
        if (!model.empty())
            id += (id.empty() ? "" : " ") + std::string("Model ") + model;
        if (!stepping.empty())
            id += (id.empty() ? "" : " ") + std::string("Stepping ") + stepping;
        cpus.back().identifier = id;
        family.clear();
        model.clear();
        stepping.clear();
    };
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string key = Trim(line.substr(0, colon));
        std::string value = Trim(line.substr(colon + 1));
        if (key == "processor") {
            // The identifier belongs to the entry before, so it must be stored before a new one
            // becomes back().
            finishIdentifier();
            cpus.emplace_back();
        } else if (cpus.empty()) {
            // Lines ahead of the first "processor" have no entry to go to, and back() on an empty
            // vector is undefined.
            continue;
        } else if (key == "model name") {
            cpus.back().modelName = value;
        } else if (key == "vendor_id") {
            cpus.back().vendor = value;
        } else if (key == "cpu family") {
            family = value;
        } else if (key == "model") {
            model = value;
        } else if (key == "stepping") {
            stepping = value;
        } else if (key == "cpu MHz") {
            // Rounds to whole MHz, so "2399.998" gives 2400; a text that is no number gives 0,
            // which is not printed.
            cpus.back().mhz = static_cast<int>(std::lround(atof(value.c_str())));
        }
    }
    // No further "processor" line follows the last entry, so its identifier is stored here.
    finishIdentifier();
    return cpus;
}

void ParseMemInfo(const std::string& text, SystemFacts& facts)
{
    double total = -1, available = -1, freeMem = -1, swapTotal = -1, swapFree = -1;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        char key[64];
        double kb;
        // The width 63 leaves room in key for the closing zero; lines without a colon and a number
        // after it are skipped.
        if (sscanf(line.c_str(), "%63[^:]: %lf", key, &kb) != 2)
            continue;
        double bytes = kb * 1024.0;
        if (strcmp(key, "MemTotal") == 0)
            total = bytes;
        else if (strcmp(key, "MemAvailable") == 0)
            available = bytes;
        else if (strcmp(key, "MemFree") == 0)
            freeMem = bytes;
        else if (strcmp(key, "SwapTotal") == 0)
            swapTotal = bytes;
        else if (strcmp(key, "SwapFree") == 0)
            swapFree = bytes;
    }
    // Kernels that do not report MemAvailable fall back to MemFree.
    if (available < 0)
        available = freeMem;
    // A total above 0 keeps the division defined. With 8000 bytes in total and 2000 available the
    // load is 75.
    if (total > 0 && available >= 0) {
        facts.physTotal = total;
        facts.physAvail = available;
        facts.memoryLoad = static_cast<int>((total - available) * 100.0 / total);
    }
    // A swap total of 0 counts as known: a machine without swap gets its line, with zeros.
    if (swapTotal >= 0 && swapFree >= 0) {
        facts.swapTotal = swapTotal;
        facts.swapAvail = swapFree;
    }
}

void WriteSystemInfo(const SystemFacts& facts, std::ostream& log)
{
    log << "===================== System info ==============================\n";
    if (facts.haveKernel) {
        log << "\tGetVersionEx: " << facts.kernelMajor << " " << facts.kernelMinor << " " << facts.kernelBuild
            << " " << facts.kernelText << " PlatformId: " << facts.systemName << "\n";
    }
    log << "Processor:\n";
    if (facts.processorCount >= 0) {
        log << "NumberOfProcessors: " << facts.processorCount << "\n";
    }
    for (const CpuFacts& cpu : facts.cpus) {
        // An entry without a model name is left out whole, even when its other fields are filled.
        if (cpu.modelName.empty())
            continue;
        log << "\tType: " << cpu.modelName << "\n";
        if (!cpu.identifier.empty())
            log << "\tID: " << cpu.identifier << "\n";
        if (!cpu.vendor.empty())
            log << "\tVendor: " << cpu.vendor << "\n";
        if (cpu.mhz > 0)
            log << "\tClock: " << cpu.mhz << " MHz\n";
    }
    if (facts.screenW >= 0) {
        log << "Screen: " << facts.screenW << "x" << facts.screenH << "x" << facts.screenDepth << "\n";
    }
    if (!facts.browser.empty()) {
        log << "Browser: " << facts.browser << "\n";
    }
    if (!facts.languages.empty()) {
        log << "Languages: " << facts.languages << "\n";
    }
    log << "Memory allocation\n";
    // ParseMemInfo sets the load together with both physical sizes, so this one test covers all
    // three.
    if (facts.memoryLoad >= 0) {
        log << "  memory use:  " << facts.memoryLoad << "\n";
        log << "  physical memory: " << facts.physAvail / 1e6 << " of " << facts.physTotal / 1e6 << " Mb\n";
    }
    if (facts.swapTotal >= 0) {
        log << "  paging file:    " << facts.swapAvail / 1e6 << " of " << facts.swapTotal / 1e6 << " Mb\n";
    }
    if (!facts.workingFolder.empty()) {
        log << "Programm path " << facts.workingFolder << "\n\n";
    }
    log << kRuleLine;
}

void LogSystemInfo(std::ostream& log)
{
    WriteSystemInfo(GatherSystemFacts(), log);
    log.flush();
}
