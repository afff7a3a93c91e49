/*
 * Builds inputs for the resource tests and reads back what they leave on disk. Text, file contents
 * and coded blocks all travel as Bytes, so the helpers chain freely. MakePack joins them: it codes
 * each entry, then a directory of their positions, with the Blowfish context made from the game
 * title. A failed read or coding comes back as an empty buffer, not as an error.
 */
#ifndef TESTS_RESOURCES_RESOURCETESTUTIL_H
#define TESTS_RESOURCES_RESOURCETESTUTIL_H

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "TestKit.h"

#include "resources/BlockCoding.h"
#include "resources/Blowfish.h"
#include "platform/BuildSettings.h"

namespace testutil {

using Bytes = std::vector<unsigned char>;

// A fresh folder (under /tmp, or the base given), removed with everything in
// it at the end of the test.
using TempDir = testkit::ScratchDir;

inline Bytes ToBytes(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

inline void WriteFile(const std::string& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

inline Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline BlowfishContext TitleContext()
{
    BlowfishContext ctx;
    // The key is the title's characters without the terminating zero, so files coded with another
    // length would not decode.
    BlowfishInit(&ctx, reinterpret_cast<const unsigned char*>(kGameTitle), std::string(kGameTitle).size());
    return ctx;
}

inline Bytes Encode(const Bytes& plain, const BlowfishContext& ctx, bool wholeBuffer = false)
{
    Bytes coded(plain.size() + kCodedBlockOverhead);
    int n = EncodeBlock(plain.data(), plain.size(), coded.data(), coded.size(), &ctx, wholeBuffer);
    coded.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return coded;
}

// Stores the lowest byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01. The
// four bytes from at must already exist, since nothing is resized here.
inline void PutLittleEndian(Bytes* out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        (*out)[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// One entry of a hand-made pack.
struct PackEntry {
    std::string name;
    Bytes data;
    bool wholeBuffer = false;  // code the entry with flag 'a'
};

// Lays out a pack the way packtool does: header, coded directory, entries.
inline Bytes MakePack(const std::vector<PackEntry>& entries, bool directoryWholeBuffer = false)
{
    const BlowfishContext ctx = TitleContext();
    std::vector<Bytes> coded;
    for (const PackEntry& e : entries)
        coded.push_back(Encode(e.data, ctx, e.wholeBuffer));
    const size_t dirPlain = entries.size() * 168;
    // Entry offsets are stored inside the directory, so its coded size is needed before it is
    // coded; the layout holds only if Encode adds exactly kCodedBlockOverhead. With two entries
    // dirPlain is 336 and the first entry starts at 348 plus that overhead.
    const size_t dirCoded = dirPlain + kCodedBlockOverhead;
    Bytes directory(dirPlain, 0);
    size_t offset = 12 + dirCoded;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The name has the 152 bytes before the offset field, zero-filled after its end; the
        // numbers written next would overwrite the tail of a longer one.
        std::copy(entries[i].name.begin(), entries[i].name.end(), directory.begin() + i * 168);
        PutLittleEndian(&directory, i * 168 + 152, static_cast<uint32_t>(offset));
        PutLittleEndian(&directory, i * 168 + 156, static_cast<uint32_t>(offset + coded[i].size()));
        PutLittleEndian(&directory, i * 168 + 160, static_cast<uint32_t>(entries[i].data.size()));
        offset += coded[i].size();
    }
    Bytes codedDir = Encode(directory, ctx, directoryWholeBuffer);
    Bytes pack;
    pack.reserve(offset);
    pack.resize(12, 0);
    PutLittleEndian(&pack, 0, static_cast<uint32_t>(codedDir.size()));
    PutLittleEndian(&pack, 4, static_cast<uint32_t>(entries.size()));
    PutLittleEndian(&pack, 8, static_cast<uint32_t>(codedDir.size()));
    pack.insert(pack.end(), codedDir.begin(), codedDir.end());
    for (const Bytes& c : coded)
        pack.insert(pack.end(), c.begin(), c.end());
    return pack;
}

}  // namespace testutil

#endif
