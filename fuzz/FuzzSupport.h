#ifndef FUZZ_FUZZSUPPORT_H
#define FUZZ_FUZZSUPPORT_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <SDL.h>

#include "engine/SurfaceUtils.h"
#include "engine/Utf8.h"
#include "resources/BlockCoding.h"
#include "resources/Blowfish.h"
#include "platform/BuildSettings.h"

namespace fuzz {

using Bytes = std::vector<unsigned char>;

// Stops the run with a finding when an invariant does not hold.
inline void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

inline const BlowfishContext& TitleContext()
{
    static BlowfishContext ctx;
    static bool keyed = false;
    if (!keyed) {
        BlowfishInit(&ctx, reinterpret_cast<const unsigned char*>(kGameTitle), std::strlen(kGameTitle));
        keyed = true;
    }
    return ctx;
}

// A correctly coded block of plain, so that the fuzzer reaches past the checksum.
inline Bytes Encode(const unsigned char* plain, size_t len, bool wholeBuffer = false)
{
    Bytes coded(len + kCodedBlockOverhead);
    int n = EncodeBlock(plain, len, coded.data(), coded.size(), &TitleContext(), wholeBuffer);
    Check(n == static_cast<int>((len & ~size_t(7)) + kCodedBlockOverhead), "EncodeBlock length");
    coded.resize(static_cast<size_t>(n));
    return coded;
}

// The characters of text as the fonts decode them (UTF-8, broken sequences
// as U+FFFD).
inline std::vector<char32_t> CodePoints(const std::string& text)
{
    std::vector<char32_t> out;
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); p != end;)
        out.push_back(DecodeUtf8(p, end));
    return out;
}

inline std::vector<std::string>& ScratchPaths()
{
    static std::vector<std::string> paths;
    return paths;
}

// Removes the scratch files (and the folders, which must hold only scratch
// files by then) at exit; the last path made is removed first.
inline void RemoveScratch()
{
    std::vector<std::string>& paths = ScratchPaths();
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        if (unlink(it->c_str()) != 0)
            rmdir(it->c_str());
    }
}

// A scratch file of this process, in memory where possible; removed at exit.
inline std::string ScratchPath(const char* name)
{
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string path = std::string(folder) + "/raintree-fuzz-" + std::to_string(getpid()) + "-" + name;
    if (ScratchPaths().empty())
        std::atexit(RemoveScratch);
    ScratchPaths().push_back(path);
    return path;
}

// A scratch folder of this process, made now and removed at exit once the
// files registered inside it (ScratchFile) are gone.
inline std::string ScratchFolder(const char* name)
{
    std::string path = ScratchPath(name);
    mkdir(path.c_str(), 0755);
    return path;
}

// folder/name, removed at exit before its folder.
inline std::string ScratchFile(const std::string& folder, const char* name)
{
    std::string path = folder + "/" + name;
    ScratchPaths().push_back(path);
    return path;
}

// Moves into folder, so relative paths of the game ("save/...", "../_800/...")
// land in the scratch area and never in the source tree.
inline void EnterFolder(const std::string& folder)
{
    Check(chdir(folder.c_str()) == 0, "scratch folder");
}

// Silences the error lines the readers write to standard output.
inline void QuietStdout()
{
    static bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
}

// SDL's video on the dummy driver and an 800 x 600 screen in the display
// format, for drawing what was loaded as the game does. SDL keeps its hands
// off the signals, so that the fuzzer still stops on SIGINT and SIGTERM.
inline SDL_Surface* StartHeadlessVideo()
{
    static SDL_Surface* screen = nullptr;
    if (screen == nullptr) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        Check(SDL_Init(SDL_INIT_VIDEO) == 0, "SDL video");
        screen = CreateDisplaySurface(800, 600, false);
        Check(screen != nullptr, "screen");
    }
    return screen;
}

inline void WriteFile(const std::string& path, const Bytes& data)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    Check(f != nullptr, "scratch file");
    if (!data.empty())
        std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

inline void PutLittleEndian(Bytes* out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        (*out)[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace fuzz

#endif
