#ifndef RESOURCES_LPACKFILE_H
#define RESOURCES_LPACKFILE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The game's one resource reader. When "data.dat" opens and its directory
// decodes, every resource is looked up by its path string ("../_800/icon.bmp")
// in that directory and decoded from the pack; otherwise the same path is
// opened as a loose file relative to the working directory. Callers never know
// which source served them. One process-wide pack: every operation is static.
//
// Pack layout (integers little-endian):
//   0   4  DirCodedLen    length of the coded directory handed to the decoder
//   4   4  FileNumbers    number of 168-byte directory records
//   8   4  DirStoredLen   bytes of coded directory that follow
//   12     the coded directory (BlockCoding.h), then the coded entries
// Directory record: name[152] zero-terminated, begin, end (file offsets of the
// entry's coded block), size (plain length), 4 reserved bytes.
//
// One directory record as the pack holds it.
struct LPackRecord {
    std::string name;  // up to the terminator (all 152 bytes when there is none)
    uint32_t begin;    // file offset of the coded block
    uint32_t end;      // file offset just past it
    int32_t size;      // plain length
    bool usable;       // false when the name has no terminator, or the block lies
                       // outside the file, is reversed or is shorter than size:
                       // lookups skip such records
};

// A resource read whole; it frees itself.
using PackBytes = std::unique_ptr<unsigned char[]>;

// Main thread only.
class LPackFile final {
public:
    static const int kHeaderSize = 12;   // bytes before the coded directory
    static const int kRecordSize = 168;  // one directory record
    static const int kNameSize = 152;    // name field, terminator included
    static const int kLoadSlack = 100;   // extra bytes Load allocates beyond the size

    // Keys the pack's cipher with key and opens fileName ("data.dat").
    // Returns true when the directory decoded; otherwise the pack stays closed
    // and every lookup reads loose files. Opening again first closes the pack.
    static bool Open(const std::string& fileName, const std::string& key);

    // Closes the pack file; lookups go to loose files again.
    static void Close();

    // True while lookups are served from the pack.
    static bool IsOpen();

    // Plain size of the resource, or -1.
    static int GetSize(const std::string& name);

    // Reads the resource into buffer (capacity bytes). Returns the bytes
    // delivered, or -1. buffer is not retained.
    static int Read(const std::string& name, unsigned char* buffer, int capacity);

    // Reads the whole resource into a new buffer of its size + 100 bytes (the
    // bytes after the data are zero), hands it to data and returns its length,
    // or -1 with data empty. When there is no memory for the buffer the log
    // says so and errno is ENOMEM.
    static int Load(const std::string& name, PackBytes& data);

    // Names matching pattern ("../_800/midi/*"): with the pack open, every
    // record whose name starts with the pattern cut at its last '*', in
    // directory order; otherwise the loose files the wildcard matches, each as
    // that prefix followed by the entry name.
    static std::vector<std::string> List(const std::string& pattern);

    // Every directory record of the open pack, in file order (for packtool).
    static const std::vector<LPackRecord>& Records();

    // Reads and decodes record index of Records() into plain (resized to hold
    // the deciphered blocks). Returns DecodeBlock's result, or kReadFailed when
    // the record is unusable or its bytes cannot be read.
    static const int kReadFailed = -100;
    static int DecodeRecord(size_t index, std::vector<unsigned char>* plain);

    LPackFile() = delete;
};

#endif
