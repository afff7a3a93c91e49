/*
 * Exercises the platform layer: opening addresses, starting programs, messages, folders, the links
 * text, and the system and video reports. Parsers and writers mostly get fixed strings or
 * hand-filled facts, so their output can be compared exactly. The folder tests work in a scratch
 * folder, and the last two tests query the running machine and SDL, so they check only the parts
 * that can be known beforehand. The address test replaces the launcher with a recorder that shares
 * one list between cases.
 */
#include "platform/Platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "TestKit.h"
#include "platform/BuildSettings.h"

namespace fs = std::filesystem;

namespace {

// Argument lists seen by RecordLaunch. The list outlives a single case, so it must be cleared
// before each one.
std::vector<std::vector<std::string>> launched;

// Stands in for the real launcher, so no browser starts. It reports success, which leaves a false
// result from OpenUrlWith to mean that the address was refused.
bool RecordLaunch(const std::vector<std::string>& argv) {
  launched.push_back(argv);
  return true;
}

// A fresh folder under /tmp, removed with everything in it at the end.
class TempFolder : public testkit::ScratchDir {
 public:
  const std::string& path() const { return Path(); }
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // caller lists the folder.
  void Touch(const std::string& name) const { std::ofstream(File(name)) << "x"; }
};

}  // namespace

// An address passes when its scheme is http or https in either case, something follows the
// slashes, and it holds no white space. A bare scheme, another scheme, a text that xdg-open would
// take for an option, an empty text and null are refused before anything is launched.
TEST(OpenUrlTest, OnlyHttpAndHttpsReachXdgOpenAsOneArgument) {
  struct Case {
    const char* address;
    bool opened;
  } cases[] = {
      {"https://raintree-arcus.example/", true},
      {"http://example.org/a?b=1&c=$(reboot)", true},  // no shell: the text is one argument
      {"HTTPS://EXAMPLE.ORG", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org/", false},
      {"--help", false},
      {"https://example.org/ two", false},
      {"https://example.org/\nx", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    launched.clear();
    EXPECT_EQ(c.opened, OpenUrlWith(c.address, RecordLaunch)) << (c.address ? c.address : "null");
    if (c.opened) {
      ASSERT_EQ(1u, launched.size());
      // The address arrives unchanged as a single argument: $(reboot) stays plain text because no
      // shell reads it.
      EXPECT_EQ((std::vector<std::string>{"xdg-open", c.address}), launched[0]);
    } else {
      EXPECT_TRUE(launched.empty()) << c.address;
    }
  }
}

// SpawnDetached tells whether the program could be started, not how it ended. RunAndWait gives the
// exit status, such as 3 for "exit 3", and keeps -1 for a program that did not start.
TEST(ProcessTest, SpawnAndRunReportWhetherTheProgramStarted) {
  EXPECT_TRUE(SpawnDetached({"true"}));
  EXPECT_FALSE(SpawnDetached({"/nonexistent/raintree-program"}));
  // An empty argument list names no program, so it fails too.
  EXPECT_FALSE(SpawnDetached({}));
  EXPECT_EQ(0, RunAndWait({"true"}));
  EXPECT_EQ(3, RunAndWait({"sh", "-c", "exit 3"}));
  EXPECT_EQ(-1, RunAndWait({"/nonexistent/raintree-program"}));
}

TEST(ShowMessageTest, HeadlessWritesTheTextToTheLogOnly) {
  // The test run uses the dummy video driver: no dialog may block it.
  EXPECT_TRUE(MessageDialogCommand("Error").empty());
  testing::internal::CaptureStderr();
  ShowMessage("Error loading file %s. Please reinstall.", "../_800/x.jpg");
  EXPECT_EQ("Error loading file ../_800/x.jpg. Please reinstall.\n",
            testing::internal::GetCapturedStderr());

  // A formatted message is cut to 1023 characters, and the line break is added after the cut: 2000
  // letters give 1023 letters and "\n".
  std::string longText(2000, 'w');
  testing::internal::CaptureStderr();
  ShowMessage("%s", longText.c_str());
  EXPECT_EQ(std::string(1023, 'w') + "\n", testing::internal::GetCapturedStderr());
}

TEST(MakeDirTest, CreatesOnceAndFailsWhenPresent) {
  TempFolder tmp;
  // The trailing slash is accepted by MakeDir.
  std::string folder = tmp.path() + "/savep/";
  EXPECT_TRUE(MakeDir(folder.c_str()));
  EXPECT_TRUE(fs::is_directory(folder));
  // The second call fails because the folder is already there.
  EXPECT_FALSE(MakeDir(folder.c_str()));
  EXPECT_FALSE(MakeDir((tmp.path() + "/no/such/parent").c_str()));
}

TEST(ListFilesTest, ReturnsPrefixPlusEntryNamesMatchingTheWildcard) {
  TempFolder tmp;
  tmp.Touch("a.mid");
  tmp.Touch("b.mid");
  tmp.Touch("c.txt");
  tmp.Touch(".hidden.mid");
  fs::create_directory(tmp.path() + "/sub");

  std::string dir = tmp.path() + "/";
  // The order of the returned names is not part of what is checked, so both sides are compared as
  // sets.
  auto asSet = [](const std::vector<std::string>& v) { return std::set<std::string>(v.begin(), v.end()); };

  // A lone star lists hidden files and subfolders as well, but not the "." and ".." entries.
  EXPECT_EQ((std::set<std::string>{dir + "a.mid", dir + "b.mid", dir + "c.txt", dir + ".hidden.mid",
                                   dir + "sub"}),
            asSet(ListFiles((dir + "*").c_str())));
  EXPECT_EQ((std::set<std::string>{dir + "a.mid", dir + "b.mid", dir + ".hidden.mid"}),
            asSet(ListFiles((dir + "*.mid").c_str())));
  // Without a '*' the prefix is empty and only the name is returned.
  EXPECT_EQ((std::vector<std::string>{"c.txt"}), ListFiles((dir + "c.txt").c_str()));
  // A folder that does not exist gives an empty list, the same as a pattern without matches.
  EXPECT_TRUE(ListFiles((dir + "none/*").c_str()).empty());
  EXPECT_TRUE(ListFiles((dir + "*.ogg").c_str()).empty());
}

// Blank lines are dropped before counting. In the third case the lines left are "a x", "b", "c", "
// d" and "\t e  rest", so the fifth gives "e" once its leading white space is skipped.
TEST(ParseSiteUrlTest, TakesTheFirstWordOfTheFifthNonBlankLine) {
  struct Case {
    std::string text;
    bool found;
    std::string url;
  } cases[] = {
      {"a\nb\nc\nd\nhttps://five/\nsix\n", true, "https://five/"},
      {"a\nb\nc\nd\nhttps://five/", true, "https://five/"},  // no final line break
      {"a x\n\n\nb\r\nc\n  \n d\n\t e  rest\n", true, "e"},  // blank lines do not count
      {"a\nb\nc\nd\n", false, ""},
      {"a\nb\nc\nd\n\n\n   \n", false, ""},
      {"a\nb\nc\nd e f g h\n", false, ""},  // words on one line are not lines
      {"", false, ""},
      {"a\nb\nc\nd\0\nhidden\n", false, ""},  // a zero byte ends the text
  };
  for (const Case& c : cases) {
    // Must survive a failed parse, which shows that the output is written on success alone.
    std::string url = "unchanged";
    EXPECT_EQ(c.found, ParseSiteUrl(c.text.data(), c.text.size(), url)) << c.text;
    EXPECT_EQ(c.found ? c.url : "unchanged", url) << c.text;
  }
}

TEST(ParseSiteUrlTest, NeverReadsPastTheLengthAndCutsLongWords) {
  const char text[] = "1\n2\n3\n4\nhttps://five/ and more text beyond the length";
  std::string url;
  ASSERT_TRUE(ParseSiteUrl(text, strlen("1\n2\n3\n4\nhttps://fi"), url));
  EXPECT_EQ("https://fi", url);
  EXPECT_FALSE(ParseSiteUrl(text, strlen("1\n2\n3\n4"), url));

  std::string longText = "1\n2\n3\n4\n" + std::string(3000, 'u') + "\n";
  ASSERT_TRUE(ParseSiteUrl(longText.data(), longText.size(), url));
  EXPECT_EQ(std::string(1023, 'u'), url);
}

// SiteUrl is a global that can change while the program runs, so this holds only as long as
// nothing in the same process has assigned it before.
TEST(SiteUrlTest, StartsAtTheBuildDefault) {
  EXPECT_EQ(std::string(kDefaultSiteUrl), SiteUrl);
}

// Three processor blocks, separated by blank lines, go from complete to nearly empty; each must
// still give one entry in order.
TEST(SystemInfoTest, ParsesCpuAndMemoryTables) {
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
  // The clock is rounded, not truncated: 2903.998 becomes 2904.
  EXPECT_EQ(2904, cpus[0].mhz);
  EXPECT_EQ("", cpus[1].modelName);
  // Without family, model and stepping lines the identifier stays empty, and the missing clock
  // reads as 0.
  EXPECT_EQ("", cpus[2].identifier);
  EXPECT_EQ(0, cpus[2].mhz);

  SystemFacts facts;
  ParseMemInfo("MemTotal:       8000000 kB\nMemFree:  100 kB\nMemAvailable:   2000000 kB\n"
               "SwapTotal:      1000000 kB\nSwapFree:        500000 kB\n",
               facts);
  // The load comes from MemAvailable, not MemFree: (8000000 - 2000000) / 8000000 is 75 percent,
  // while the 100 kB free would give 99.
  EXPECT_EQ(75, facts.memoryLoad);
  // The table counts in kB and the facts in bytes, hence the factor 1024.
  EXPECT_DOUBLE_EQ(8000000.0 * 1024, facts.physTotal);
  EXPECT_DOUBLE_EQ(2000000.0 * 1024, facts.physAvail);
  EXPECT_DOUBLE_EQ(500000.0 * 1024, facts.swapAvail);
}

// Compares the whole block, so any change of wording, spacing or order shows up here. The second
// processor has an empty model name and adds no lines of its own.
TEST(SystemInfoTest, WritesTheBlockAndLeavesOutLinesWithoutSource) {
  SystemFacts facts;
  facts.haveKernel = true;
  facts.kernelMajor = 6;
  facts.kernelMinor = 1;
  facts.kernelBuild = 0;
  facts.kernelText = "6.1.0-18-amd64 #1 SMP";
  facts.systemName = "Linux";
  facts.processorCount = 2;
  facts.cpus = ParseCpuInfo(
      "processor\t: 0\nvendor_id\t: V\ncpu family\t: 6\nmodel\t\t: 1\nstepping\t: 2\n"
      "model name\t: Fast\ncpu MHz\t\t: 1000.4\n\nprocessor\t: 1\nvendor_id\t: V\nmodel name\t: \n");
  facts.screenW = 1920;
  facts.screenH = 1080;
  facts.screenDepth = 24;
  // The report's Mb is a million bytes: 1000000 kB are 1024000000 bytes, shown as 1024, and the
  // available half as 512. Swap of size 0 is still written, as 0 of 0.
  ParseMemInfo("MemTotal: 1000000 kB\nMemAvailable: 500000 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n",
               facts);
  facts.workingFolder = "/home/p/game";

  std::ostringstream log;
  WriteSystemInfo(facts, log);
  EXPECT_EQ(
      "===================== System info ==============================\n"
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

  std::ostringstream bare;
  // With default facts only the headings and the closing rule remain; unknown values are left out
  // rather than shown as zeros.
  WriteSystemInfo(SystemFacts(), bare);
  EXPECT_EQ("===================== System info ==============================\n"
            "Processor:\nMemory allocation\n" +
                std::string(64, '=') + "\n",
            bare.str());
}

TEST(SystemInfoTest, ThisMachineHasAWorkingFolderAndProcessors) {
  std::ostringstream log;
  // The values differ between machines, so only the working folder and the presence of a processor
  // count are checked.
  LogSystemInfo(log);
  EXPECT_NE(std::string::npos, log.str().find("Programm path " + fs::current_path().string() + "\n\n"));
  EXPECT_NE(std::string::npos, log.str().find("NumberOfProcessors: "));
}

TEST(VideoInfoTest, DescribesTheDummyDriver) {
  // The video subsystem must be up before LogVideoInfo asks it for the driver. The text is kept in
  // the stream, so SDL can be shut down before the checks.
  ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
  std::ostringstream log;
  LogVideoInfo(log);
  SDL_Quit();
  const std::string text = log.str();
  // Position 0 means the report starts with these lines. The later searches leave out the figures
  // that depend on the SDL setup.
  EXPECT_EQ(0u, text.find("====================== Video info ==============================\n"
                          "Name of the video driver: dummy\nInitialized video info:\n"
                          "Is it possible to create hardware surfaces? . . . . .0\n"));
  EXPECT_NE(std::string::npos, text.find("Are color fills accelerated?  . . . . . . . . . . . .0\n"
                                         "Total amount of video memory in Kilobytes . . . . . ."));
  EXPECT_NE(std::string::npos, text.find("\n\nBitsPerPixel  "));
  EXPECT_NE(std::string::npos, text.find("\nalpha         "));
  // The closing rule is 64 signs and a line break, 65 characters, so finding it at size - 65
  // proves that nothing follows it.
  EXPECT_EQ(text.size() - 65, text.rfind(std::string(64, '=') + "\n"));
}
