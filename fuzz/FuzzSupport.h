#ifndef FUZZ_FUZZSUPPORT_H
#define FUZZ_FUZZSUPPORT_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "resources/BlockCoding.h"
#include "resources/Blowfish.h"
#include "shell/BuildSettings.h"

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

} // namespace fuzz

#endif
