/*
 * Checks the system report in three stages: parsing the text of the processor and memory tables
 * into facts, writing facts as a text block, and doing both for the running machine. The first two
 * use fixed input and exact comparison. The last can only look for lines that do not depend on the
 * hardware.
 */
#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(SystemInfoTest, ParsesCpuAndMemoryTables)
{
    // The second block has an empty model name and the third lacks most fields, yet neither may be
    // dropped or take values from the block before it.
    const std::string cpuinfo =
        "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\n"
        "model name\t: Intel(R) Core(TM) i7\nstepping\t: 10\ncpu MHz\t\t: 2903.998\n\n"
        "processor\t: 1\nvendor_id\t: GenuineIntel\nmodel name\t: \n\n"
        "processor\t: 2\nmodel name\t: Plain CPU\n";
    std::vector<CpuFacts> cpus = ParseCpuInfo(cpuinfo);
    ASSERT_EQ(3u, cpus.size());
    EXPECT_EQ("Intel(R) Core(TM) i7", cpus[0].modelName);
    EXPECT_EQ("Family 6 Model 158 Stepping 10", cpus[0].identifier);
    EXPECT_EQ("GenuineIntel", cpus[0].vendor);
    // 2903.998 is rounded to the nearest whole number.
    EXPECT_EQ(2904, cpus[0].mhz);
    EXPECT_EQ("", cpus[1].modelName);
    EXPECT_EQ("", cpus[2].identifier);
    EXPECT_EQ(0, cpus[2].mhz);

    SystemFacts facts;
    ParseMemInfo("MemTotal:       8000000 kB\nMemFree:  100 kB\nMemAvailable:   2000000 kB\n"
                 "SwapTotal:      1000000 kB\nSwapFree:        500000 kB\n",
                 facts);
    // Used memory is the total less MemAvailable: 6000000 of 8000000 kB, or 75 percent. MemFree
    // plays no part.
    EXPECT_EQ(75, facts.memoryLoad);
    EXPECT_DOUBLE_EQ(8000000.0 * 1024, facts.physTotal);
    EXPECT_DOUBLE_EQ(2000000.0 * 1024, facts.physAvail);
    EXPECT_DOUBLE_EQ(500000.0 * 1024, facts.swapAvail);
}

TEST(SystemInfoTest, WritesTheBlockAndLeavesOutLinesWithoutSource)
{
    SystemFacts facts;
    facts.haveKernel = true;
    facts.kernelMajor = 6;
    facts.kernelMinor = 1;
    facts.kernelBuild = 0;
    facts.kernelText = "6.1.0-18-amd64 #1 SMP";
    facts.systemName = "Linux";
    facts.processorCount = 2;
    // The second processor has no model name, so the block below shows one set of processor lines
    // although NumberOfProcessors is 2.
    facts.cpus = ParseCpuInfo(
        "processor\t: 0\nvendor_id\t: V\ncpu family\t: 6\nmodel\t\t: 1\nstepping\t: 2\n"
        "model name\t: Fast\ncpu MHz\t\t: 1000.4\n\nprocessor\t: 1\nvendor_id\t: V\nmodel name\t: \n");
    facts.screenW = 1920;
    facts.screenH = 1080;
    facts.screenDepth = 24;
    // Gives 1024000000 bytes in total and 512000000 available, written as 1024 and 512 because the
    // report divides by a million.
    ParseMemInfo("MemTotal: 1000000 kB\nMemAvailable: 500000 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n", facts);
    facts.workingFolder = "/home/p/game";

    std::ostringstream log;
    WriteSystemInfo(facts, log);
    EXPECT_EQ("===================== System info ==============================\n"
              "\tGetVersionEx: 6 1 0 6.1.0-18-amd64 #1 SMP PlatformId: Linux\n"
              "Processor:\n"
              "NumberOfProcessors: 2\n"
              "\tType: Fast\n"
              "\tID: Family 6 Model 1 Stepping 2\n"
              "\tVendor: V\n"
              "\tClock: 1000 MHz\n"
              "Screen: 1920x1080x24\n"
              "Memory allocation\n"
              "  memory use:  50\n"
              "  physical memory: 512 of 1024 Mb\n"
              "  paging file:    0 of 0 Mb\n"
              "Programm path /home/p/game\n\n" +
                  std::string(64, '=') + "\n",
              log.str());

    // Facts never filled in leave just the headings and the rule, while the zero swap parsed above
    // still gets its line.
    std::ostringstream bare;
    WriteSystemInfo(SystemFacts(), bare);
    EXPECT_EQ("===================== System info ==============================\n"
              "Processor:\nMemory allocation\n" +
                  std::string(64, '=') + "\n",
              bare.str());
}

TEST(SystemInfoTest, ThisMachineHasAWorkingFolderAndProcessors)
{
    std::ostringstream log;
    LogSystemInfo(log);
    // The two line breaks belong to the layout: a blank line separates the folder from the closing
    // rule.
    EXPECT_NE(std::string::npos, log.str().find("Programm path " + fs::current_path().string() + "\n\n"));
    EXPECT_NE(std::string::npos, log.str().find("NumberOfProcessors: "));
}
