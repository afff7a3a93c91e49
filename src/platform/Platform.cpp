/*
 * Connects the game to the Linux desktop: it starts programs, opens web addresses, shows errors,
 * lists folders and logs facts about the machine. Programs are started by fork and exec with a
 * close-on-exec pipe, through which a failed exec reports its errno to the parent; OpenUrl and
 * ShowMessage build on this. The system report runs in steps: GatherSystemFacts collects, using
 * ParseCpuInfo and ParseMemInfo for the text from /proc, WriteSystemInfo prints, and LogSystemInfo
 * joins the two and flushes. LogVideoInfo asks SDL directly.
 */
#include "platform/Platform.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/BuildSettings.h"
#include "app/ShellConstants.h"

std::string SiteUrl = kDefaultSiteUrl;

namespace {

const char* const kRuleLine = "================================================================\n";

// argv as the exec family wants it; the strings stay owned by argv.
std::vector<char*> ExecArgs(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) {
    args.push_back(const_cast<char*>(a.c_str()));
  }
  // The exec call finds the end of the list by this null pointer.
  args.push_back(nullptr);
  return args;
}

// A signal can interrupt waitpid before the child has ended; only that failure is retried, other
// errors come back as a negative result.
pid_t WaitFor(pid_t pid, int* status) {
  pid_t r;
  do {
    r = waitpid(pid, status, 0);
  } while (r < 0 && errno == EINTR);
  return r;
}

// Reads the exec report of a child: 0 bytes means the exec succeeded (the
// close-on-exec write end went away), an int means it failed with that errno.
bool ExecSucceeded(int readFd) {
  int err = 0;
  ssize_t n;
  do {
    n = read(readFd, &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  // After a failed exec n is the size of an int, and on a read error it is negative; both count as
  // not started.
  return n == 0;
}

// In a forked child: exec the program or report errno on the pipe and leave.
// Only async-signal-safe calls from here on.
[[noreturn]] void ExecOrReport(std::vector<char*>& args, int reportFd) {
  execvp(args[0], args.data());
  // Saved at once, because the write below may change errno.
  int err = errno;
  ssize_t ignored = write(reportFd, &err, sizeof err);
  (void)ignored;
  // Leaving by _exit skips the atexit handlers and the flushing of stdio buffers copied from the
  // parent, which would otherwise happen a second time here.
  _exit(127);
}

bool FindInPath(const char* program) {
  const char* path = getenv("PATH");
  if (path == nullptr) {
    return false;
  }
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) {
      continue;
    }
    std::string full = dir + "/" + program;
    if (access(full.c_str(), X_OK) == 0) {
      return true;
    }
  }
  return false;
}

// A display alone is not enough: a running SDL driver is asked next, and SDL_VIDEODRIVER only when
// SDL names none.
bool IsHeadless() {
  const char* display = getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') {
    return true;
  }
  // The dummy video driver means nobody is looking at a screen (tests, CI).
  char name[32];
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_VideoDriverName(name, sizeof name) != nullptr) {
    return strcmp(name, "dummy") == 0;
  }
  const char* driver = getenv("SDL_VIDEODRIVER");
  return driver != nullptr && strcmp(driver, "dummy") == 0;
}

// Reads to the end of the stream instead of asking for the size first, since files in /proc report
// a size of 0. A file that cannot be opened gives an empty string, in which the parsers find no
// entries.
std::string ReadWholeFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) {
    return false;
  }
  // Built before the fork, since allocating memory is not async-signal-safe and so has no place in
  // the child.
  std::vector<char*> args = ExecArgs(argv);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    return false;
  }
  // Two forks: the middle child ends at once and is reaped here, the program
  // itself is adopted by init, so the game never has to wait for it.
  pid_t middle = fork();
  if (middle < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (middle == 0) {
    close(report[0]);
    pid_t program = fork();
    if (program == 0) {
      // A session of its own separates the program from the game's terminal, so that Ctrl+C there
      // does not reach it.
      setsid();
      ExecOrReport(args, report[1]);
    }
    // This status tells the parent only whether the second fork worked; the result of the exec
    // travels through the pipe.
    _exit(program < 0 ? 1 : 0);
  }
  // The parent must give up its own write end before reading, or the read would never see the end
  // of the pipe and would block after a successful exec.
  close(report[1]);
  int status = 0;
  bool forked = WaitFor(middle, &status) == middle && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  bool started = ExecSucceeded(report[0]);
  close(report[0]);
  // Both checks are needed. If the second fork fails, nobody writes to the pipe and the read ends
  // with 0 bytes, which on its own looks like a successful exec.
  return forked && started;
}

int RunAndWait(const std::vector<std::string>& argv) {
  if (argv.empty()) {
    return -1;
  }
  std::vector<char*> args = ExecArgs(argv);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    return -1;
  }
  pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return -1;
  }
  if (child == 0) {
    close(report[0]);
    ExecOrReport(args, report[1]);
  }
  close(report[1]);
  // Returns as soon as the exec has succeeded or failed; waiting for the program's end happens
  // below.
  bool started = ExecSucceeded(report[0]);
  close(report[0]);
  int status = 0;
  // The child is waited for even when the exec failed, so that no zombie is left. Its status 127
  // is then dropped in favour of -1, whereas a started program that itself ends with 127 is
  // reported as 127.
  if (WaitFor(child, &status) != child || !started) {
    return -1;
  }
  // A program ended by a signal has no exit status and gives -1, the same as one that never
  // started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool IsOpenableUrl(const char* address) {
  if (address == nullptr) {
    return false;
  }
  size_t schemeLength;
  if (strncasecmp(address, "http://", 7) == 0) {
    schemeLength = 7;
  } else if (strncasecmp(address, "https://", 8) == 0) {
    schemeLength = 8;
  } else {
    return false;
  }
  if (address[schemeLength] == '\0') {
    return false;
  }
  // Spaces, control characters and DEL are refused anywhere in the address. Because c is unsigned,
  // bytes from 0x80 up, as in UTF-8, pass.
  for (const char* p = address; *p != '\0'; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c <= ' ' || c == 0x7F) {
      return false;
    }
  }
  return true;
}

// The launcher runs only for an accepted address, and its result is returned unchanged. With
// SpawnDetached, true means that xdg-open started, not that a page was opened.
bool OpenUrlWith(const char* address, ProcessLauncher launcher) {
  if (!IsOpenableUrl(address)) {
    return false;
  }
  // The address is one argument of its own; no shell ever sees it.
  return launcher({"xdg-open", address});
}

bool OpenUrl(const char* address) {
  return OpenUrlWith(address, SpawnDetached);
}

std::vector<std::string> MessageDialogCommand(const std::string& text) {
  if (IsHeadless()) {
    return {};
  }
  if (FindInPath("zenity")) {
    // Joining the text to "--text=" keeps a message that starts with '-' from being read as an
    // option, and --no-markup makes '<' and '&' show as they are.
    return {"zenity", "--error", "--no-markup", "--title=", "--text=" + text};
  }
  if (FindInPath("xmessage")) {
    // xmessage would read a text starting with '-' as an option.
    std::string shown = (!text.empty() && text[0] == '-') ? " " + text : text;
    return {"xmessage", "-center", "-title", " ", "-buttons", "OK:0", shown};
  }
  return {};
}

void ShowMessage(const char* format, ...) {
  char text[kMaxMessageLength + 1];
  va_list args;
  va_start(args, format);
  // A longer message is cut to kMaxMessageLength bytes; vsnprintf still ends it with a zero.
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::cerr << text << "\n";
  std::cerr.flush();
  std::vector<std::string> dialog = MessageDialogCommand(text);
  if (!dialog.empty()) {
    // The result is ignored because the message is already in the log, whatever becomes of the
    // dialog.
    RunAndWait(dialog);
  }
}

bool MakeDir(const char* path) {
  return mkdir(path, 0755) == 0;
}

std::vector<std::string> ListFiles(const char* pattern) {
  std::vector<std::string> found;
  std::string pat(pattern);
  size_t star = pat.rfind('*');
  std::string prefix = star == std::string::npos ? std::string() : pat.substr(0, star);
  size_t slash = pat.rfind('/');
  std::string folder, namePattern;
  if (slash == std::string::npos) {
    folder = ".";
    namePattern = pat;
  } else {
    folder = slash == 0 ? "/" : pat.substr(0, slash);
    namePattern = pat.substr(slash + 1);
  }
  // A pattern ending in '/' names no entries, so the folder is not even opened.
  if (namePattern.empty()) {
    return found;
  }
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    return found;
  }
  while (const dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) {
      continue;
    }
    // With no flags set, a leading dot is nothing special to fnmatch, so "*" also matches hidden
    // files.
    if (fnmatch(namePattern.c_str(), entry->d_name, 0) == 0) {
      found.push_back(prefix + entry->d_name);
    }
  }
  closedir(dir);
  return found;
}

// Alternates between reading a line's first word and moving to its line break. For "one\ntwo
// words\n\nthree\nfour\nfive" the words read are one, two, three, four and five: "words" is jumped
// over, the blank line does not count, and url becomes "five".
bool ParseSiteUrl(const char* text, std::size_t length, std::string& url) {
  // The text ends at its length or at a zero byte, whichever comes first.
  const char* end = static_cast<const char*>(memchr(text, '\0', length));
  if (end == nullptr) {
    end = text + length;
  }
  const char* p = text;
  auto readWord = [&](std::string& word) {
    while (p < end && isspace(static_cast<unsigned char>(*p))) ++p;
    const char* start = p;
    while (p < end && !isspace(static_cast<unsigned char>(*p))) ++p;
    word.assign(start, p);
    // Empty only when nothing but whitespace was left, because the skipping above runs across line
    // breaks.
    return !word.empty();
  };
  auto nextLine = [&]() {
    const char* lineBreak = static_cast<const char*>(memchr(p, '\n', end - p));
    if (lineBreak == nullptr) {
      return false;
    }
    // p stops on the line break itself; the next readWord skips it as whitespace.
    p = lineBreak;
    return true;
  };
  // Words of lines 1 to 5; blank lines are skipped by the word reader.
  std::string word;
  if (!readWord(word)) {
    return false;
  }
  for (int line = 2; line <= 5; ++line) {
    if (!nextLine() || !readWord(word)) {
      return false;
    }
  }
  url = word.substr(0, kMaxSiteUrlLength);
  return true;
}

// Each "processor" line opens a new entry and the lines after it fill that entry. Family, model
// and stepping are held back in locals, since the identifier can be put together only once the
// whole block has been read.
std::vector<CpuFacts> ParseCpuInfo(const std::string& text) {
  std::vector<CpuFacts> cpus;
  std::string family, model, stepping;
  // Closes the current block: 6, 142 and 10 become "Family 6 Model 142 Stepping 10", and a missing
  // part is left out along with its label. The locals are cleared so that no value carries over to
  // the next processor.
  auto finishIdentifier = [&]() {
    if (cpus.empty()) return;
    std::string id;
    if (!family.empty()) id += "Family " + family;
    if (!model.empty()) id += (id.empty() ? "" : " ") + std::string("Model ") + model;
    if (!stepping.empty()) id += (id.empty() ? "" : " ") + std::string("Stepping ") + stepping;
    cpus.back().identifier = id;
    family.clear();
    model.clear();
    stepping.clear();
  };
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = Trim(line.substr(0, colon));
    std::string value = Trim(line.substr(colon + 1));
    if (key == "processor") {
      finishIdentifier();
      cpus.emplace_back();
    } else if (cpus.empty()) {
      // Fields ahead of the first "processor" line have no entry to go into; calling back() on the
      // empty list would be undefined.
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
      // Rounds to whole megahertz, so "2399.998" becomes 2400. Text that is not a number gives 0,
      // which WriteSystemInfo leaves out.
      cpus.back().mhz = static_cast<int>(std::lround(atof(value.c_str())));
    }
  }
  // The last block has no following "processor" line to close it.
  finishIdentifier();
  return cpus;
}

void ParseMemInfo(const std::string& text, SystemFacts& facts) {
  // -1 marks a value that the text did not contain, which keeps it apart from a real 0.
  double total = -1, available = -1, freeMem = -1, swapTotal = -1, swapFree = -1;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    char key[64];
    double kb;
    // Splits "MemTotal: 16000000 kB" into the key and the number; the unit is ignored, and lines
    // of another shape are skipped.
    if (sscanf(line.c_str(), "%63[^:]: %lf", key, &kb) != 2) continue;
    double bytes = kb * 1024.0;
    if (strcmp(key, "MemTotal") == 0) total = bytes;
    else if (strcmp(key, "MemAvailable") == 0) available = bytes;
    else if (strcmp(key, "MemFree") == 0) freeMem = bytes;
    else if (strcmp(key, "SwapTotal") == 0) swapTotal = bytes;
    else if (strcmp(key, "SwapFree") == 0) swapFree = bytes;
  }
  // Without a MemAvailable line, the free memory stands in for it.
  if (available < 0) available = freeMem;
  // Requiring a total above 0 also rules out a division by zero. With 16000000 kB in total and
  // 4000000 kB available, the load is 75; fractions are cut off.
  if (total > 0 && available >= 0) {
    facts.physTotal = total;
    facts.physAvail = available;
    facts.memoryLoad = static_cast<int>((total - available) * 100.0 / total);
  }
  // A total of 0 is accepted here, so a machine without swap is reported as 0 of 0.
  if (swapTotal >= 0 && swapFree >= 0) {
    facts.swapTotal = swapTotal;
    facts.swapAvail = swapFree;
  }
}

SystemFacts GatherSystemFacts() {
  SystemFacts facts;
  utsname name;
  if (uname(&name) == 0) {
    facts.haveKernel = true;
    // A release such as "5.15.0-91-generic" yields 5, 15 and 0. Scanning stops at the first part
    // that does not fit, leaving the remaining fields as they were.
    sscanf(name.release, "%d.%d.%d", &facts.kernelMajor, &facts.kernelMinor, &facts.kernelBuild);
    facts.kernelText = std::string(name.release) + " " + name.version;
    facts.systemName = name.sysname;
  }
  // Counts the configured processors, which can be more than those online.
  long count = sysconf(_SC_NPROCESSORS_CONF);
  facts.processorCount = count > 0 ? static_cast<int>(count) : -1;
  facts.cpus = ParseCpuInfo(ReadWholeFile("/proc/cpuinfo"));
  ParseMemInfo(ReadWholeFile("/proc/meminfo"), facts);
  const char* display = getenv("DISPLAY");
  if (display != nullptr && display[0] != '\0') {
    // A null name makes Xlib use DISPLAY. If the connection fails, the screen fields keep their
    // initial values.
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

// Prints only what is known: negative numbers, empty strings and a missing kernel entry drop their
// lines, while the headings always appear.
void WriteSystemInfo(const SystemFacts& facts, std::ostream& log) {
  log << "===================== System info ==============================\n";
  if (facts.haveKernel) {
    log << "\tGetVersionEx: " << facts.kernelMajor << " " << facts.kernelMinor << " "
        << facts.kernelBuild << " " << facts.kernelText << " PlatformId: " << facts.systemName
        << "\n";
  }
  log << "Processor:\n";
  if (facts.processorCount >= 0) {
    log << "NumberOfProcessors: " << facts.processorCount << "\n";
  }
  for (const CpuFacts& cpu : facts.cpus) {
    // A processor without a model name is skipped whole, even if its other fields are filled.
    if (cpu.modelName.empty()) continue;
    log << "\tType: " << cpu.modelName << "\n";
    if (!cpu.identifier.empty()) log << "\tID: " << cpu.identifier << "\n";
    if (!cpu.vendor.empty()) log << "\tVendor: " << cpu.vendor << "\n";
    if (cpu.mhz > 0) log << "\tClock: " << cpu.mhz << " MHz\n";
  }
  if (facts.screenW >= 0) {
    log << "Screen: " << facts.screenW << "x" << facts.screenH << "x" << facts.screenDepth << "\n";
  }
  log << "Memory allocation\n";
  if (facts.memoryLoad >= 0) {
    log << "  memory use:  " << facts.memoryLoad << "\n";
    // Dividing by 1e6 gives decimal megabytes: 8000000000 bytes print as 8000.
    log << "  physical memory: " << facts.physAvail / 1e6 << " of " << facts.physTotal / 1e6
        << " Mb\n";
  }
  if (facts.swapTotal >= 0) {
    log << "  paging file:    " << facts.swapAvail / 1e6 << " of " << facts.swapTotal / 1e6
        << " Mb\n";
  }
  if (!facts.workingFolder.empty()) {
    log << "Programm path " << facts.workingFolder << "\n\n";
  }
  log << kRuleLine;
}

void LogSystemInfo(std::ostream& log) {
  WriteSystemInfo(GatherSystemFacts(), log);
  log.flush();
}

void LogVideoInfo(std::ostream& log) {
  log << "====================== Video info ==============================\n";
  char name[64];
  if (SDL_VideoDriverName(name, sizeof name) != nullptr) {
    log << "Name of the video driver: " << name << "\n";
  }
  log << "Initialized video info:\n";
  // When SDL has no video information, just the headings and the closing rule are written.
  if (const SDL_VideoInfo* info = SDL_GetVideoInfo()) {
    log << "Is it possible to create hardware surfaces? . . . . ." << (info->hw_available ? 1 : 0) << "\n";
    log << "Is there a window manager available . . . . . . . . ." << (info->wm_available ? 1 : 0) << "\n";
    log << "Are hardware to hardware blits accelerated? . . . . ." << (info->blit_hw ? 1 : 0) << "\n";
    log << "Are hardware to hardware colorkey blits accelerated? " << (info->blit_hw_CC ? 1 : 0) << "\n";
    log << "Are hardware to hardware alpha blits accelerated? . ." << (info->blit_hw_A ? 1 : 0) << "\n";
    log << "Are software to hardware blits accelerated? . . . . ." << (info->blit_sw ? 1 : 0) << "\n";
    log << "Are software to hardware colorkey blits accelerated? " << (info->blit_sw_CC ? 1 : 0) << "\n";
    log << "Are software to hardware alpha blits accelerated? . ." << (info->blit_sw_A ? 1 : 0) << "\n";
    log << "Are color fills accelerated?  . . . . . . . . . . . ." << (info->blit_fill ? 1 : 0) << "\n";
    log << "Total amount of video memory in Kilobytes . . . . . ." << info->video_mem << "\n";
    log << "\n";
    if (const SDL_PixelFormat* format = info->vfmt) {
      // BitsPerPixel, like BytesPerPixel and alpha, is a one-byte type that a stream would print
      // as a character, hence the cast to int.
      log << "BitsPerPixel  " << static_cast<int>(format->BitsPerPixel) << "\n";
      log << "BytesPerPixel " << static_cast<int>(format->BytesPerPixel) << "\n";
      log << "colorkey      " << format->colorkey << "\n";
      log << "alpha         " << static_cast<int>(format->alpha) << "\n";
    }
  }
  log << kRuleLine;
  log.flush();
}
