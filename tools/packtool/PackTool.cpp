/*
 * Builds, lists, checks and unpacks the game's resource packs, and turns save files into editable
 * text and back. Building codes each file with a key schedule made from the game title, then puts
 * a header and a coded directory in front. The commands that read a pack go through OpenPack
 * first, because LPackFile keeps the open pack as shared state that Records and DecodeRecord then
 * use by index. DumpSave prints key=value lines in an escaped form that WriteSave accepts on
 * standard input. Each command returns 0 on success and 1 on failure, with problems reported as
 * text.
 */
#include "PackTool.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "resources/BlockCoding.h"
#include "resources/Blowfish.h"
#include "resources/LPackFile.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"
#include "platform/BuildSettings.h"
#include "platform/FileSystem.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Every resource is asked for by this prefix plus its path under the data folder.
const char kResourcePrefix[] = "../_800/";

// Stores v low byte first, whatever the byte order of the host: 0x12345678 becomes 78 56 34 12.
// The caller must have sized the vector to at least at + 4, since nothing is grown or checked
// here.
void PutLittleEndian(Bytes* out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        (*out)[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// The key is the text of kGameTitle without its terminator. OpenPack hands the same title to
// LPackFile, so a pack built under another title cannot be expected to open.
BlowfishContext TitleContext()
{
    BlowfishContext ctx;
    BlowfishInit(&ctx, reinterpret_cast<const unsigned char*>(kGameTitle), std::strlen(kGameTitle));
    return ctx;
}

// Bytes that would confuse a line-oriented reader become \xHH.
std::string Escape(const std::string& text, bool escapeEquals)
{
    std::string out;
    // The loop variable must be unsigned: as a signed char, a byte such as 0xc3 would be negative,
    // count as below 0x20 and print with extra f digits. The backslash is escaped too, so a
    // literal \x41 in the data comes back from Unescape as those four characters and not as "A".
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x7f || c == '\\' || (escapeEquals && c == '=')) {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Gives the value of one hex digit in either case, so hand-edited input may use \xC3 as well as
// \xc3. Returns -1 for other characters, which Unescape uses to tell an escape from ordinary text.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The reverse of Escape: \xHH becomes its byte; anything else stays.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The whole four-character sequence must fit, so i + 3 has to be a valid index; a cut-off
        // "\x4" at the end is copied as it stands. For "\xc3" the digits give 12 * 16 + 3 = 195.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
            HexDigit(text[i + 3]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
            // Skips three characters here and the fourth through the loop's own increment.
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Replaces the contents of data with the file's bytes. An empty file succeeds with an empty
// vector; after a read error the result is false and data may hold only the first part.
bool ReadWholeFile(const std::string& path, Bytes* data)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    data->clear();
    unsigned char chunk[65536];
    bool ok = true;
    for (;;) {
        // A read interrupted by a signal is tried again; zero means end of file, and any other
        // negative result ends the loop as a failure.
        ssize_t got = read(fd, chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        data->insert(data->end(), chunk, chunk + got);
    }
    close(fd);
    return ok;
}

// Writes data to path through a temporary file and a rename, so a reader
// never sees half a pack.
bool WriteFileAtomically(const std::string& path, const Bytes& data)
{
    const std::string temp = path + ".tmp";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // The data is flushed to disk before the rename, so that a crash cannot leave the final name
    // pointing at contents that were never written.
    bool ok = WriteAll(fd, data.data(), data.size()) && fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even when writing
    // failed; its own error also counts, as some file systems report a failed write only then.
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

// Relative paths of the regular files under root/rel, depth first, sorted
// later. Symbolic links to folders are not followed (no cycles).
bool CollectFiles(const std::string& root, const std::string& rel, std::vector<std::string>* files)
{
    const std::string folder = rel.empty() ? root : root + "/" + rel;
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        std::fprintf(stderr, "packtool: cannot read folder %s: %s\n", folder.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = true;
    while (struct dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const std::string child = rel.empty() ? std::string(entry->d_name) : rel + "/" + entry->d_name;
        const std::string full = root + "/" + child;
        struct stat link, target;
        // lstat describes the entry itself and stat what it points to. Through the pair, a link to
        // a regular file is collected, a link to a folder is passed over, and a dangling link is
        // skipped without an error.
        if (lstat(full.c_str(), &link) != 0 || stat(full.c_str(), &target) != 0)
            continue;
        // The recursive call stands left of && so that the remaining folders are still walked, and
        // their errors printed, after one has failed.
        if (S_ISDIR(link.st_mode))
            ok = CollectFiles(root, child, files) && ok;
        else if (S_ISREG(target.st_mode))
            files->push_back(child);
    }
    closedir(dir);
    return ok;
}

// Must succeed before Records or DecodeRecord is used. Standard output is flushed before the error
// is printed, which keeps the two streams in order when they share a destination.
bool OpenPack(const std::string& file)
{
    if (LPackFile::Open(file, kGameTitle))
        return true;
    std::fflush(stdout);
    std::fprintf(stderr, "packtool: %s is not a readable pack\n", file.c_str());
    return false;
}

// A relative path that stays inside the folder it is joined to: not empty,
// not absolute, no empty, "." or ".." components, no control bytes.
bool IsSafeRelativePath(const std::string& rel)
{
    if (rel.empty() || rel[0] == '/')
        return false;
    size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second pass starts at 2,
    // the size, and finds an empty part. Without a trailing slash, start ends at size + 1 and the
    // loop stops.
    while (start <= rel.size()) {
        size_t slash = rel.find('/', start);
        if (slash == std::string::npos)
            slash = rel.size();
        const std::string part = rel.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = slash + 1;
    }
    for (unsigned char c : rel) {
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

// Creates the folders of rel below root; refuses to pass through anything
// that is not a real folder (a symbolic link could lead out of root).
bool MakeParents(const std::string& root, const std::string& rel)
{
    // Only the parts before a slash are created: "a/b/c.png" makes a and then a/b, while c.png is
    // left to the caller. A path without a slash needs no folder and succeeds at once.
    size_t slash = rel.find('/');
    while (slash != std::string::npos) {
        const std::string folder = root + "/" + rel.substr(0, slash);
        struct stat st;
        if (lstat(folder.c_str(), &st) != 0) {
            if (mkdir(folder.c_str(), 0755) != 0)
                return false;
        } else if (!S_ISDIR(st.st_mode)) {
            return false;
        }
        slash = rel.find('/', slash + 1);
    }
    return true;
}

}  // namespace

// Writes the header, the coded directory and then the coded files, in that order. The output is
// assembled in memory and written only at the end, so a failure on any input file leaves an
// existing pack untouched.
int PackBuild(const std::string& out, const std::string& dir)
{
    std::vector<std::string> files;
    if (!CollectFiles(dir, "", &files))
        return 1;
    // readdir gives no fixed order; sorting makes the record order depend on the names alone.
    std::sort(files.begin(), files.end());

    const BlowfishContext ctx = TitleContext();
    const size_t count = files.size();
    const size_t dirPlainLen = count * LPackFile::kRecordSize;
    // The coded directory's length follows from the file count alone: the plain length rounded
    // down to a multiple of 8, plus the fixed overhead, so 100 plain bytes count as 96. It has to
    // be known now because the file offsets below start after the directory, which can be coded
    // only once they are filled in.
    const size_t dirCodedLen = (dirPlainLen & ~size_t(7)) + kCodedBlockOverhead;
    Bytes directory(dirPlainLen, 0);
    Bytes entries;
    uint64_t offset = LPackFile::kHeaderSize + dirCodedLen;

    for (size_t i = 0; i < count; ++i) {
        const std::string name = kResourcePrefix + files[i];
        // A name of exactly kNameSize bytes is refused as well: the directory starts zero-filled,
        // and at least one zero must remain as the terminator.
        if (name.size() >= static_cast<size_t>(LPackFile::kNameSize)) {
            std::fprintf(stderr, "packtool: name longer than %d bytes: %s\n", LPackFile::kNameSize - 1,
                         name.c_str());
            return 1;
        }
        Bytes plain;
        if (!ReadWholeFile(dir + "/" + files[i], &plain)) {
            std::fprintf(stderr, "packtool: cannot read %s/%s\n", dir.c_str(), files[i].c_str());
            return 1;
        }
        Bytes coded(plain.size() + kCodedBlockOverhead);
        int codedLen = EncodeBlock(plain.data(), plain.size(), coded.data(), coded.size(), &ctx, false);
        // Offsets and sizes are 32-bit fields the game reads as signed.
        if (codedLen < 0 || offset + static_cast<uint64_t>(codedLen) > INT32_MAX) {
            std::fprintf(stderr, "packtool: the pack would exceed 2 GiB at %s\n", name.c_str());
            return 1;
        }
        unsigned char* record = directory.data() + i * LPackFile::kRecordSize;
        std::memcpy(record, name.data(), name.size());
        // After the name come three 32-bit fields: begin, end and decoded size. Offsets count from
        // the start of the pack and end is exclusive, so an entry coded to 40 bytes at 1000 stores
        // 1000 and 1040, and the next one begins at 1040.
        PutLittleEndian(&directory, i * LPackFile::kRecordSize + LPackFile::kNameSize,
                        static_cast<uint32_t>(offset));
        PutLittleEndian(&directory, i * LPackFile::kRecordSize + LPackFile::kNameSize + 4,
                        static_cast<uint32_t>(offset + codedLen));
        PutLittleEndian(&directory, i * LPackFile::kRecordSize + LPackFile::kNameSize + 8,
                        static_cast<uint32_t>(plain.size()));
        entries.insert(entries.end(), coded.begin(), coded.begin() + codedLen);
        offset += static_cast<uint64_t>(codedLen);
    }

    Bytes pack(LPackFile::kHeaderSize + dirCodedLen);
    int codedDir = EncodeBlock(directory.data(), directory.size(), pack.data() + LPackFile::kHeaderSize,
                               dirCodedLen, &ctx, false);
    // A different length would shift the entries away from the offsets already stored in the
    // records, so the build stops.
    if (codedDir != static_cast<int>(dirCodedLen)) {
        std::fprintf(stderr, "packtool: cannot code the directory\n");
        return 1;
    }
    PutLittleEndian(&pack, 0, static_cast<uint32_t>(dirCodedLen));
    PutLittleEndian(&pack, 4, static_cast<uint32_t>(count));
    PutLittleEndian(&pack, 8, static_cast<uint32_t>(dirCodedLen));
    pack.insert(pack.end(), entries.begin(), entries.end());

    if (!WriteFileAtomically(out, pack)) {
        std::fprintf(stderr, "packtool: cannot write %s: %s\n", out.c_str(), std::strerror(errno));
        return 1;
    }
    std::printf("packed %zu files into %s (%zu bytes)\n", count, out.c_str(), pack.size());
    return 0;
}

// Prints the decoded size, the coded length and the name of each record. Unusable records are
// listed too, and widening to long long keeps their odd offsets from overflowing the subtraction.
int PackList(const std::string& file)
{
    if (!OpenPack(file))
        return 1;
    for (const LPackRecord& record : LPackFile::Records()) {
        std::printf("%10d %10lld %s%s\n", record.size,
                    static_cast<long long>(record.end) - static_cast<long long>(record.begin),
                    Escape(record.name, false).c_str(), record.usable ? "" : "  (unusable record)");
    }
    return 0;
}

// Decodes each record and reports at most one reason for it, the first that applies in the chain
// below. Nothing is written to disk, and one bad record does not stop the check.
int PackVerify(const std::string& file)
{
    if (!OpenPack(file))
        return 1;
    const std::vector<LPackRecord>& records = LPackFile::Records();
    size_t failed = 0;
    std::vector<unsigned char> plain;
    for (size_t i = 0; i < records.size(); ++i) {
        const LPackRecord& record = records[i];
        std::string reason;
        bool duplicate = false;
        // Only earlier records are compared, so of two with the same name the first can pass and
        // the second is the one reported.
        for (size_t j = 0; j < i; ++j)
            duplicate = duplicate || records[j].name == record.name;
        const int result = LPackFile::DecodeRecord(i, &plain);
        if (!record.usable)
            reason = "record lies outside the file or its name has no terminator";
        else if (result == LPackFile::kReadFailed)
            reason = "short read";
        else if (result == kDecodeBadChecksum)
            reason = "checksum mismatch";
        else if (result == kDecodeBadFlag)
            reason = "unknown flag byte";
        else if (result == kDecodeTooLong || result == kDecodeBadLength)
            reason = "malformed coded block";
        else if (result != record.size)
            reason = "decodes to " + std::to_string(result) + " bytes, directory says " +
                     std::to_string(record.size);
        else if (duplicate)
            reason = "duplicate name";
        if (!reason.empty()) {
            ++failed;
            std::printf("FAIL %s: %s\n", Escape(record.name, false).c_str(), reason.c_str());
        }
    }
    std::printf("%zu entries, %zu failed\n", records.size(), failed);
    return failed == 0 ? 0 : 1;
}

// Unpacks below dir, dropping the resource prefix so that the tree matches the one PackBuild was
// given. A record that fails is counted and skipped, the others are still extracted, and files
// already there are overwritten.
int PackExtract(const std::string& file, const std::string& dir)
{
    if (!OpenPack(file))
        return 1;
    // The result is ignored because the folder may already exist; if it could not be made, opening
    // the files below fails and is counted.
    mkdir(dir.c_str(), 0755);
    const std::vector<LPackRecord>& records = LPackFile::Records();
    const size_t prefixLen = std::strlen(kResourcePrefix);
    size_t failed = 0;
    std::vector<unsigned char> plain;
    for (size_t i = 0; i < records.size(); ++i) {
        const LPackRecord& record = records[i];
        std::string rel = record.name;
        if (rel.compare(0, prefixLen, kResourcePrefix) == 0)
            rel.erase(0, prefixLen);
        const std::string shown = Escape(record.name, false);
        // The check runs on the name after the prefix is removed. The prefix itself begins with
        // "..", so the full name would be refused every time.
        if (!record.usable || !IsSafeRelativePath(rel)) {
            ++failed;
            std::fprintf(stderr, "packtool: refused %s: %s\n", shown.c_str(),
                         record.usable ? "the name would leave the folder" : "unusable record");
            continue;
        }
        if (LPackFile::DecodeRecord(i, &plain) != record.size) {
            ++failed;
            std::fprintf(stderr, "packtool: %s does not decode\n", shown.c_str());
            continue;
        }
        const std::string path = dir + "/" + rel;
        int fd = -1;
        // MakeParents vets the folders on the way, and O_NOFOLLOW covers the last component, so an
        // existing link under the file's own name is not written through.
        if (MakeParents(dir, rel))
            fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        bool ok = fd >= 0 && WriteAll(fd, plain.data(), static_cast<size_t>(record.size));
        if (fd >= 0)
            ok = close(fd) == 0 && ok;
        if (!ok) {
            ++failed;
            std::fprintf(stderr, "packtool: cannot write %s\n", path.c_str());
            continue;
        }
        std::printf("%s\n", path.c_str());
    }
    return failed == 0 ? 0 : 1;
}

// Prints one key=value line per entry. "=" is escaped in keys only, since WriteSave splits at the
// first one: key "a=b" with value "c=d" prints as a\x3db=c=d and is read back unchanged.
int DumpSave(const std::string& file)
{
    SaveReader reader;
    if (!reader.Open(file)) {
        std::fflush(stdout);
        std::fprintf(stderr, "packtool: %s does not decode as a save file\n", file.c_str());
        return 1;
    }
    for (const auto& entry : reader.Entries())
        std::printf("%s=%s\n", Escape(entry.first, true).c_str(), Escape(entry.second, false).c_str());
    return 0;
}

// Reads standard input to its end before opening the save, so a line without "=" returns 1 while
// the target file is still untouched.
int WriteSave(const std::string& file)
{
    std::vector<std::pair<std::string, std::string>> entries;
    std::string line;
    int c;
    size_t lineNumber = 0;
    bool more = true;
    while (more) {
        line.clear();
        while ((c = std::getchar()) != EOF && c != '\n')
            line += static_cast<char>(c);
        // Tested after the line is read, so a last line without a newline is still used. When the
        // input does end in a newline, the extra pass yields an empty line, which is skipped.
        more = c != EOF;
        ++lineNumber;
        if (line.empty())
            continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "packtool: line %zu has no '='\n", lineNumber);
            return 1;
        }
        entries.emplace_back(Unescape(line.substr(0, equals)), Unescape(line.substr(equals + 1)));
    }
    SaveWriter writer;
    if (!writer.Open(file)) {
        std::fflush(stdout);
        std::fprintf(stderr, "packtool: cannot write %s\n", file.c_str());
        return 1;
    }
    bool ok = true;
    // Put stands left of && so that each entry is still offered after an earlier one has failed.
    for (auto& entry : entries)
        ok = writer.Put("", entry.first, entry.second) && ok;
    ok = writer.Commit() && ok;
    if (!ok) {
        std::fprintf(stderr, "packtool: cannot write %s\n", file.c_str());
        return 1;
    }
    return 0;
}
