#ifndef PLATFORM_PLATFORM_H
#define PLATFORM_PLATFORM_H

#include <cstddef>
#include <iostream>
#include <string>
#include <vector>

// The few services the game takes from the desktop besides SDL, the two
// small text resources read at start-up and the diagnostic blocks of the log.
// The log is the process's standard error stream.

// The maker's web address (at most 1023 bytes), opened by the main window's
// logo and web-link buttons. Starts at kDefaultSiteUrl; LoadLinks replaces it.
extern std::string SiteUrl;

// Starts argv[0] (looked up in PATH) with the given arguments as a process of
// its own, without a shell, and does not wait for it. Returns true when the
// program was started (its exec succeeded); no zombie is left behind.
bool SpawnDetached(const std::vector<std::string>& argv);

// Starts argv[0] (looked up in PATH) without a shell and waits until it ends.
// Returns its exit status, or -1 when it could not be started.
int RunAndWait(const std::vector<std::string>& argv);

// Starts a program described by argv; SpawnDetached is the real one.
typedef bool (*ProcessLauncher)(const std::vector<std::string>& argv);

// True for the addresses the game will hand to the desktop: "http://" or
// "https://" (scheme in any case) followed by at least one byte, and no
// control bytes or spaces anywhere.
bool IsOpenableUrl(const char* address);

// Asks the desktop to open the address with its default handler (xdg-open,
// started with fork/exec). Anything but an http or https address is refused.
// Returns whether the handler was started; the game ignores the result.
bool OpenUrl(const char* address);
bool OpenUrlWith(const char* address, ProcessLauncher launcher);

// Formats the text (printf rules, cut to 1023 bytes), writes it to the log and
// shows it in a dialog when a display and a dialog program (zenity or
// xmessage) are available; returns when the dialog is closed. Headless (no
// DISPLAY, or the dummy video driver) only the log line is written.
void ShowMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The command that shows text in a dialog on this desktop, or an empty list
// when there is no display or no dialog program.
std::vector<std::string> MessageDialogCommand(const std::string& text);

// Creates one folder (mode 0755). Returns false when it could not be created,
// for instance because it exists; callers ignore the result.
bool MakeDir(const char* path);

// The directory entries (files and folders, without "." and "..") matching
// the wildcard pattern, in the order the file system reports them, each as the
// pattern cut at its last '*' followed by the entry's name. The wildcards
// apply to the last path component only.
std::vector<std::string> ListFiles(const char* pattern);

// Reads the web address from the text of links.txt: the first word of the
// fifth non-blank line. Returns false, leaving url unchanged, when the text
// ends before that word. Never reads past text + length.
bool ParseSiteUrl(const char* text, std::size_t length, std::string& url);

// Reads "../_800/links.txt" through the pack and sets SiteUrl (the default
// when the file is missing or too short). False when the file is missing.
bool LoadLinks();

// Reads "../_800/ver.txt" through the pack into Globals.Version, byte for byte.
// False (Version stays) when the file is missing.
bool LoadVersion();

// Facts about the machine for the "System info" block; a field left empty or
// negative has no source on this machine and its line is left out.
struct CpuFacts {
  std::string modelName;  // "\tType: "
  std::string identifier; // "\tID: "
  std::string vendor;     // "\tVendor: "
  int mhz = 0;            // "\tClock: "
};

struct SystemFacts {
  bool haveKernel = false;
  int kernelMajor = 0, kernelMinor = 0, kernelBuild = 0;
  std::string kernelText;  // release and version text of the kernel
  std::string systemName;  // "Linux"
  int processorCount = -1;
  std::vector<CpuFacts> cpus;
  int screenW = -1, screenH = -1, screenDepth = -1;
  int memoryLoad = -1;                          // percent in use
  double physAvail = -1, physTotal = -1;        // bytes
  double swapAvail = -1, swapTotal = -1;        // bytes
  std::string workingFolder;
};

// Parses /proc/cpuinfo text into one entry per processor.
std::vector<CpuFacts> ParseCpuInfo(const std::string& text);
// Parses /proc/meminfo text into the memory fields of facts.
void ParseMemInfo(const std::string& text, SystemFacts& facts);
// Gathers the facts of this machine (uname, /proc, X11 screen, working folder).
SystemFacts GatherSystemFacts();
// Writes the "System info" block for the given facts.
void WriteSystemInfo(const SystemFacts& facts, std::ostream& log);

// Writes the "System info" block of this machine to the log.
void LogSystemInfo(std::ostream& log = std::cerr);

// Writes the "Video info" block (driver name and SDL's video information).
void LogVideoInfo(std::ostream& log = std::cerr);

#endif
