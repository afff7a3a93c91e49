// LPackFile::Open, List, GetSize, Read and Load on an arbitrary data.dat.
// Byte 0 selects how the rest becomes a pack file:
//   0: the bytes are the file as they are;
//   1: the bytes are the plain directory (coded correctly), followed in the
//      file by two correctly coded entries, so records can point at them;
//   2: the bytes are names and sizes of records that point at correctly coded
//      entries, so lookups by name reach the decoder and the reader.
#include <cstddef>
#include <cstdint>

#include <sys/stat.h>

#include "FuzzSupport.h"
#include "resources/LPackFile.h"

namespace {

const size_t kRecord = LPackFile::kRecordSize;

fuzz::Bytes Assemble(const fuzz::Bytes& directoryPlain, uint32_t count,
                     const std::vector<fuzz::Bytes>& entries)
{
    fuzz::Bytes codedDir = fuzz::Encode(directoryPlain.data(), directoryPlain.size());
    fuzz::Bytes file(12, 0);
    fuzz::PutLittleEndian(&file, 0, static_cast<uint32_t>(codedDir.size()));
    fuzz::PutLittleEndian(&file, 4, count);
    fuzz::PutLittleEndian(&file, 8, static_cast<uint32_t>(codedDir.size()));
    file.insert(file.end(), codedDir.begin(), codedDir.end());
    for (const fuzz::Bytes& e : entries)
        file.insert(file.end(), e.begin(), e.end());
    return file;
}

fuzz::Bytes StructuredByNames(const uint8_t* data, size_t len)
{
    // Records: [name length][name bytes][size delta][flag] ... each pointing at an entry
    // coded from the following bytes.
    std::vector<fuzz::Bytes> names, plains;
    std::vector<int> deltas;
    std::vector<bool> whole;
    size_t pos = 0;
    while (pos + 3 <= len && names.size() < 16) {
        size_t nameLen = data[pos] % 160;
        int delta = static_cast<int>(data[pos + 1] % 5) - 2;
        bool wholeBuffer = data[pos + 2] & 1;
        pos += 3;
        nameLen = std::min(nameLen, len - pos);
        names.emplace_back(data + pos, data + pos + nameLen);
        pos += nameLen;
        size_t plainLen = pos < len ? std::min<size_t>(data[pos], len - pos - 1) : 0;
        if (pos < len)
            ++pos;
        plains.emplace_back(data + pos, data + pos + plainLen);
        pos += plainLen;
        deltas.push_back(delta);
        whole.push_back(wholeBuffer);
    }
    const size_t count = names.size();
    fuzz::Bytes directory(count * kRecord, 0);
    std::vector<fuzz::Bytes> entries;
    uint64_t offset = 12 + count * kRecord + kCodedBlockOverhead;
    for (size_t i = 0; i < count; ++i) {
        entries.push_back(fuzz::Encode(plains[i].data(), plains[i].size(), whole[i]));
        if (!names[i].empty())
            std::memcpy(directory.data() + i * kRecord, names[i].data(),
                        std::min<size_t>(names[i].size(), 152));
        fuzz::PutLittleEndian(&directory, i * kRecord + 152, static_cast<uint32_t>(offset));
        fuzz::PutLittleEndian(&directory, i * kRecord + 156,
                              static_cast<uint32_t>(offset + entries[i].size()));
        fuzz::PutLittleEndian(&directory, i * kRecord + 160,
                              static_cast<uint32_t>(plains[i].size() + deltas[i]));
        offset += entries[i].size();
    }
    return Assemble(directory, static_cast<uint32_t>(count), entries);
}

void Exercise(const std::string& name)
{
    const int size = LPackFile::GetSize(name);
    fuzz::Check(size >= -1, "GetSize result");
    // Capacities around the interesting edges; the buffer is exactly capacity bytes.
    for (int capacity : {0, 1, 8, 17, size, size + 16, size + 17, size + LPackFile::kLoadSlack}) {
        if (capacity < 0)
            continue;
        fuzz::Bytes buffer(static_cast<size_t>(capacity));
        int got = LPackFile::Read(name, buffer.data(), capacity);
        fuzz::Check(got >= -1 && got <= capacity, "Read result");
    }
    PackBytes data;
    int length = LPackFile::Load(name, data);
    fuzz::Check((length < 0) == (data == nullptr), "Load ownership");
    if (data) {
        fuzz::Check(length <= size + LPackFile::kLoadSlack, "Load length");
        // Every byte of the buffer is readable; the slack is zero.
        unsigned sum = 0;
        for (int i = 0; i < size + LPackFile::kLoadSlack; ++i)
            sum += data[i];
        fuzz::Check(data[length] == 0, "terminator room");
        (void)sum;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t* data = input + 1;
    const size_t len = size - 1;
    fuzz::Bytes file;
    switch (input[0] % 3) {
    case 0:
        file.assign(data, data + len);
        break;
    case 1: {
        size_t half = len / 2;
        std::vector<fuzz::Bytes> entries = {fuzz::Encode(data + half, (len - half) / 2),
                                            fuzz::Encode(data, half / 3)};
        file = Assemble(fuzz::Bytes(data, data + half), static_cast<uint32_t>(half / kRecord), entries);
        break;
    }
    default:
        file = StructuredByNames(data, len);
        break;
    }

    static const std::string path = fuzz::ScratchPath("data.dat");
    // Loose-file lookups (when the pack does not open) list and read the
    // working folder: make it a small one of our own.
    static bool inFolder = [] {
        const std::string folder = fuzz::ScratchPath("loose");
        mkdir(folder.c_str(), 0755);
        fuzz::ScratchPaths().push_back(folder + "/icon.bmp");
        fuzz::WriteFile(folder + "/icon.bmp", fuzz::Bytes(40, 'x'));
        return chdir(folder.c_str()) == 0;
    }();
    fuzz::Check(inFolder, "scratch folder");
    fuzz::WriteFile(path, file);
    // Silence the pack's own error lines on standard output.
    static bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;

    LPackFile::Open(path, kGameTitle);
    std::vector<std::string> all = LPackFile::List("*");
    LPackFile::List("../_800/*");
    for (size_t i = 0; i < all.size() && i < 16; ++i)
        Exercise(all[i]);
    Exercise("../_800/icon.bmp");
    LPackFile::Close();
    return 0;
}
