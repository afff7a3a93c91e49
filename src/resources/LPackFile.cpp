#include "resources/LPackFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#include "resources/BlockCoding.h"
#include "resources/Blowfish.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace {

struct PackState {
    int fd = -1;          // the open data.dat; owned
    bool opened = false;  // the directory decoded; lookups use the pack
    uint64_t fileSize = 0;
    BlowfishContext cipher;
    std::vector<LPackRecord> directory;  // every record in file order

    ~PackState()
    {
        if (fd >= 0)
            close(fd);
    }
};

PackState& Pack()
{
    static PackState state;
    return state;
}

uint32_t LoadLittleEndian(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Reads exactly len bytes at offset; false on a short read or an error.
bool ReadAt(int fd, unsigned char* buffer, size_t len, uint64_t offset)
{
    size_t done = 0;
    while (done < len) {
        ssize_t got = pread(fd, buffer + done, len - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

// Opens a loose regular file; returns the descriptor (caller closes) and its
// length, or -1 when it cannot be opened, is not a regular file, or is too
// large for the int lengths of this interface.
int OpenLoose(const std::string& name, int* length)
{
    int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > static_cast<off_t>(INT32_MAX - LPackFile::kLoadSlack)) {
        close(fd);
        return -1;
    }
    *length = static_cast<int>(st.st_size);
    return fd;
}

std::string ListPrefix(const std::string& pattern)
{
    size_t star = pattern.rfind('*');
    return star == std::string::npos ? std::string() : pattern.substr(0, star);
}

void ReportOpenError(const std::string& name)
{
    LogToOutput("Error open file " + name + "\n");
}

void ReportDecodeError()
{
    LogToOutput("Error decode. ReadLen/sizeof(TYPE_FILE_INFO) != FileNumbers\n");
}

}  // namespace

void LPackFile::Close()
{
    PackState& pack = Pack();
    if (pack.fd >= 0)
        close(pack.fd);
    pack.fd = -1;
    pack.opened = false;
    pack.fileSize = 0;
    pack.directory.clear();
}

bool LPackFile::IsOpen()
{
    return Pack().opened;
}

bool LPackFile::Open(const std::string& fileName, const std::string& key)
{
    Close();
    PackState& pack = Pack();
    BlowfishInit(&pack.cipher, reinterpret_cast<const unsigned char*>(key.data()), key.size());

    int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ReportOpenError(fileName);
        return false;
    }
    struct stat st;
    unsigned char header[kHeaderSize];
    if (fstat(fd, &st) != 0 || !ReadAt(fd, header, sizeof(header), 0)) {
        close(fd);
        return false;
    }
    const uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    const uint32_t dirCodedLen = LoadLittleEndian(header);
    const int32_t fileNumbers = static_cast<int32_t>(LoadLittleEndian(header + 4));
    const uint32_t dirStoredLen = LoadLittleEndian(header + 8);

    // A stored length beyond the end of the file is a short read; checking it
    // first keeps a damaged header from asking for gigabytes.
    if (dirCodedLen > dirStoredLen || dirStoredLen > fileSize - kHeaderSize) {
        close(fd);
        return false;
    }
    // A directory's plain text is never longer than its coded form; a count
    // that says otherwise cannot decode (and would size a huge buffer).
    if (fileNumbers < 0 || static_cast<uint64_t>(fileNumbers) * kRecordSize > dirCodedLen) {
        close(fd);
        ReportDecodeError();
        return false;
    }

    std::vector<unsigned char> coded(dirStoredLen);
    if (!ReadAt(fd, coded.data(), coded.size(), kHeaderSize)) {
        close(fd);
        return false;
    }
    const size_t capacity = static_cast<size_t>(fileNumbers) * kRecordSize;
    std::vector<unsigned char> plain(capacity + 1024, 0);
    const int result = DecodeBlock(coded.data(), dirCodedLen, plain.data(), capacity, &pack.cipher);
    coded.clear();
    if (result < 0 || static_cast<uint32_t>(result) / kRecordSize != static_cast<uint32_t>(fileNumbers)) {
        close(fd);
        ReportDecodeError();
        return false;
    }

    for (int32_t i = 0; i < fileNumbers; ++i) {
        const unsigned char* rec = plain.data() + static_cast<size_t>(i) * kRecordSize;
        const void* terminator = std::memchr(rec, 0, kNameSize);
        LPackRecord record;
        record.name.assign(reinterpret_cast<const char*>(rec),
                           terminator ? static_cast<const unsigned char*>(terminator) - rec : kNameSize);
        record.begin = LoadLittleEndian(rec + kNameSize);
        record.end = LoadLittleEndian(rec + kNameSize + 4);
        record.size = static_cast<int32_t>(LoadLittleEndian(rec + kNameSize + 8));
        // Nothing could ever be decoded from these; lookups skip them.
        record.usable = terminator && record.begin <= record.end && record.end <= fileSize &&
                        record.size >= 0 && static_cast<uint32_t>(record.size) <= record.end - record.begin;
        pack.directory.push_back(std::move(record));
    }

    pack.fd = fd;
    pack.fileSize = fileSize;
    pack.opened = true;
    return true;
}

int LPackFile::GetSize(const std::string& name)
{
    PackState& pack = Pack();
    if (pack.opened) {
        int size = -1;
        for (const LPackRecord& record : pack.directory) {
            if (record.usable && record.name == name)
                size = record.size;
        }
        return size;
    }
    int length = 0;
    int fd = OpenLoose(name, &length);
    if (fd < 0)
        return -1;
    close(fd);
    return length;
}

int LPackFile::Read(const std::string& name, unsigned char* buffer, int capacity)
{
    PackState& pack = Pack();
    if (capacity < 0)
        return -1;
    if (pack.opened) {
        for (const LPackRecord& record : pack.directory) {
            if (!record.usable || record.name != name)
                continue;
            const uint32_t codedLen = record.end - record.begin;
            if (codedLen > static_cast<uint32_t>(capacity))
                continue;
            // The coded bytes go straight into buffer (codedLen fits) and are
            // decoded there in place: no second buffer, no second copy.
            if (!ReadAt(pack.fd, buffer, codedLen, record.begin))
                continue;
            int result = DecodeBlock(buffer, codedLen, buffer, static_cast<size_t>(capacity), &pack.cipher);
            if (result == record.size)
                return result;
        }
        return -1;
    }

    int length = 0;
    int fd = OpenLoose(name, &length);
    if (fd < 0)
        return -1;
    // An empty file counts as a failed read, as does one that does not fit.
    bool ok = length > 0 && length <= capacity && ReadAt(fd, buffer, static_cast<size_t>(length), 0);
    close(fd);
    return ok ? length : -1;
}

int LPackFile::Load(const std::string& name, PackBytes& data)
{
    data.reset();
    int size = GetSize(name);
    if (size < 0 || size > INT32_MAX - kLoadSlack)
        return -1;
    // Not zeroed here: Read fills the data and the slack is cleared below
    // (zeroing every picture twice showed up in the load time). nothrow: an
    // entry too large for memory fails the load instead of throwing through
    // the game code.
    PackBytes buffer(new (std::nothrow) unsigned char[static_cast<size_t>(size) + kLoadSlack]);
    if (!buffer) {
        // The resource is fine; the memory is short. errno tells the caller.
        LogFormat("Not enough memory to read %s (%d bytes).\n", name.c_str(), size);
        errno = ENOMEM;
        return -1;
    }
    int length = Read(name, buffer.get(), size + kLoadSlack);
    if (length < 0)
        return -1;
    // The decoder leaves the padding block's bytes behind the data; text
    // readers rely on zeroes there.
    std::memset(buffer.get() + length, 0, static_cast<size_t>(size + kLoadSlack - length));
    data = std::move(buffer);
    return length;
}

std::vector<std::string> LPackFile::List(const std::string& pattern)
{
    PackState& pack = Pack();
    if (!pack.opened)
        return ListFiles(pattern.c_str());
    const std::string prefix = ListPrefix(pattern);
    std::vector<std::string> names;
    for (const LPackRecord& record : pack.directory) {
        if (record.usable && record.name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(record.name);
    }
    return names;
}

const std::vector<LPackRecord>& LPackFile::Records()
{
    return Pack().directory;
}

int LPackFile::DecodeRecord(size_t index, std::vector<unsigned char>* plain)
{
    PackState& pack = Pack();
    if (!pack.opened || index >= pack.directory.size() || !pack.directory[index].usable)
        return kReadFailed;
    const LPackRecord& record = pack.directory[index];
    const uint32_t codedLen = record.end - record.begin;
    // Decoded in place, as Read does; the capacity is the coded length, as Read uses.
    plain->resize(codedLen);
    if (!ReadAt(pack.fd, plain->data(), codedLen, record.begin))
        return kReadFailed;
    return DecodeBlock(plain->data(), codedLen, plain->data(), codedLen, &pack.cipher);
}
