/*
 * Keeps key/value text pairs in one process-wide list and moves that list to and from an
 * enciphered file. OpenWrite or OpenRead sets the mode, the Exchange overloads append to the list
 * or search it, and Close ends the session. A save reaches the disk in Close alone, where the list
 * is formatted, encoded, written to a temporary file and renamed. A load does its reading,
 * decoding and parsing up front in OpenRead, so later lookups touch memory only. The typed
 * overloads end in the string overload, which also maintains the shared status flag.
 */
#include "resources/LSaveStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "resources/BlockCoding.h"
#include "resources/Blowfish.h"
#include "platform/BuildSettings.h"
#include "platform/Log.h"

namespace {

// Reading begins once the file has been opened and lasts until Close, even if its content then
// fails to decode. Idle is what lets Close return at once.
enum class StoreMode { Idle, Reading, Writing };

using Entry = std::pair<std::string, std::string>;

struct StoreState {
    StoreMode mode = StoreMode::Idle;
    bool status = false;
    std::string path;            // the file being saved or loaded
    std::string tempPath;        // where a save is written before the rename
    int fd = -1;                 // the temporary file while saving; owned
    std::vector<Entry> entries;  // in insertion order; duplicates allowed
    BlowfishContext cipher;
    bool keyed = false;

    // The one instance is a function-local static, so this runs at normal process exit. Close sets
    // fd to -1, which keeps a finished save from being touched here.
    ~StoreState()
    {
        // A save that never reached Close leaves the previous file alone.
        if (fd >= 0) {
            close(fd);
            unlink(tempPath.c_str());
        }
    }
};

// The state is built on the first call, so callers do not depend on the initialisation order of
// other globals.
StoreState& Store()
{
    static StoreState state;
    return state;
}

// Keys the cipher on first use and hands out the same context afterwards. Both the encoding in
// Close and the decoding in OpenRead go through here, so the two directions share one key.
const BlowfishContext* Cipher()
{
    StoreState& store = Store();
    if (!store.keyed) {
        BlowfishInit(&store.cipher, reinterpret_cast<const unsigned char*>(kGameTitle),
                     std::strlen(kGameTitle));
        store.keyed = true;
    }
    return &store.cipher;
}

void ReportOpenError(const std::string& path)
{
    LogToOutput("Error open file " + path + "\n");
}

// write may accept fewer bytes than asked, so the loop resumes at data + done until all are out.
// An interrupted call is repeated; a result of zero counts as failure, which keeps the loop from
// spinning without progress.
bool WriteAll(int fd, const unsigned char* data, size_t len)
{
    size_t done = 0;
    while (done < len) {
        ssize_t put = write(fd, data + done, len - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

// Makes the rename itself durable.
void SyncFolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    // "save/a.dat" gives "save/" and a bare "a.dat" gives ".". Keeping the slash makes "/a.dat"
    // give "/" instead of an empty name.
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Reads one 8-character count or length: leading spaces, then decimal digits
// up to the end of the field.
bool ParseField(const unsigned char* text, size_t len, size_t* pos, size_t* value)
{
    // Written as a subtraction so that nothing can overflow; it relies on *pos never exceeding
    // len, which the parsers here maintain by checking before they advance.
    if (len - *pos < static_cast<size_t>(LSaveStore::kFieldWidth))
        return false;
    const unsigned char* field = text + *pos;
    int i = 0;
    while (i < LSaveStore::kFieldWidth && field[i] == ' ')
        ++i;
    // A field of eight spaces holds no digit and is refused rather than read as zero.
    if (i == LSaveStore::kFieldWidth)
        return false;
    size_t number = 0;
    for (; i < LSaveStore::kFieldWidth; ++i) {
        if (field[i] < '0' || field[i] > '9')
            return false;
        // For six spaces followed by "42", number goes 0, 4, 42. Eight digits reach at most
        // 99,999,999, so the sum cannot overflow. A space after the first digit is refused by the
        // test above.
        number = number * 10 + (field[i] - '0');
    }
    *pos += LSaveStore::kFieldWidth;
    *value = number;
    return true;
}

// Reads a length field and then that many bytes. ParseField has already moved *pos past the field
// when count is compared, so the comparison is with the bytes really left. After a failure *pos
// may have moved, so the caller must give up on the text.
bool ParseBytes(const unsigned char* text, size_t len, size_t* pos, std::string* out)
{
    size_t count = 0;
    if (!ParseField(text, len, pos, &count) || count > len - *pos)
        return false;
    out->assign(reinterpret_cast<const char*>(text + *pos), count);
    *pos += count;
    return true;
}

// Searches from the front, so when a key was stored twice the earliest value wins. The value is
// left alone when nothing matches.
bool LoadString(const std::string& prefix, const std::string& key, std::string* value)
{
    const std::string full = prefix + key;
    for (const Entry& entry : Store().entries) {
        if (entry.first == full) {
            *value = entry.second;
            return true;
        }
    }
    return false;
}

// The status can only go from true to false here: one failed mandatory exchange is remembered
// until the next open sets the flag anew. An optional exchange still returns its own result.
bool Finish(bool result, bool optional)
{
    if (!optional)
        Store().status = Store().status && result;
    return result;
}

// The typed forms: load the text and convert it, or format and store it.
template <typename Convert>
bool ExchangeText(const std::string& prefix, const std::string& key, int direction, bool optional,
                  const std::string& formatted, Convert convert)
{
    if (direction == 1) {
        // Exchange takes its value by non-const reference, so the formatted text needs a
        // modifiable copy.
        std::string text = formatted;
        return LSaveStore::Exchange(prefix, key, text, 1, optional);
    }
    if (direction != 0)
        return false;
    std::string text;
    if (!LSaveStore::Exchange(prefix, key, text, 0, optional))
        return false;
    // Runs only when the key was found, so a missing key leaves the caller's variable as it was.
    // The returned true means that the text was found; convert has no way to report a problem.
    convert(text);
    return true;
}

}  // namespace

// Marks the store as keyed so that Cipher does not replace this key with the default. A save is
// enciphered in Close, so the key in force at that moment counts, not the one at OpenWrite.
void LSaveStore::SetKey(const unsigned char* key, size_t keyLen)
{
    BlowfishInit(&Store().cipher, key, keyLen);
    Store().keyed = true;
}

bool LSaveStore::OpenWrite(const std::string& path)
{
    StoreState& store = Store();
    // Close commits a pending save using the stored path, temporary path and descriptor, so it has
    // to run before these are overwritten below.
    if (store.mode != StoreMode::Idle)
        Close();
    store.path = path;
    store.tempPath = path + ".tmp";
    // The temporary name lies in the target's folder, which keeps the later rename within one
    // directory. O_TRUNC discards what an interrupted save left there, and O_NOFOLLOW makes the
    // open fail if that name is a symbolic link.
    store.fd = open(store.tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (store.fd < 0) {
        ReportOpenError(path);
        store.status = false;
        return false;
    }
    store.entries.clear();
    store.mode = StoreMode::Writing;
    store.status = true;
    return true;
}

bool LSaveStore::OpenRead(const std::string& path)
{
    StoreState& store = Store();
    if (store.mode != StoreMode::Idle)
        Close();
    // Cleared first so that each early return below leaves the status false and the list empty.
    store.status = false;
    store.entries.clear();
    store.path = path;

    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ReportOpenError(path);
        return false;
    }
    store.mode = StoreMode::Reading;

    std::vector<unsigned char> coded;
    unsigned char chunk[65536];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        coded.insert(coded.end(), chunk, chunk + got);
    }
    close(fd);
    if (coded.empty())
        return false;

    // The decoder writes less than coded.size() bytes; the zeroes keep a block
    // flagged 'a' (whole buffer) from exposing anything but its own bytes.
    const size_t capacity = coded.size() + 100;
    std::vector<unsigned char> text(capacity, 0);
    int length = DecodeBlock(coded.data(), coded.size(), text.data(), capacity, Cipher());
    if (length <= 0)
        return false;
    // Parsed into a local list and swapped in on success, so the store never holds part of a file.
    std::vector<Entry> entries;
    if (!ParseText(text.data(), static_cast<size_t>(length), &entries))
        return false;
    store.entries.swap(entries);
    store.status = true;
    return true;
}

bool LSaveStore::Close()
{
    StoreState& store = Store();
    if (store.mode == StoreMode::Idle)
        return true;

    // Only neighbours are compared: the entries are not sorted.
    std::vector<Entry> kept;
    kept.reserve(store.entries.size());
    // An entry is dropped when both key and value equal the last one kept, so A, A, B, A becomes
    // A, B, A. The same key with a different value stays.
    for (Entry& entry : store.entries) {
        if (!kept.empty() && kept.back() == entry)
            continue;
        kept.push_back(std::move(entry));
    }
    store.entries.clear();

    bool ok = true;
    if (store.mode == StoreMode::Writing) {
        std::string text;
        ok = FormatText(kept, &text);
        if (ok) {
            std::vector<unsigned char> coded(text.size() + 100);
            int codedLen = EncodeBlock(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                       coded.data(), coded.size(), Cipher(), false);
            // The chain stops at the first failure, so the sync is attempted only after all coded
            // bytes were written.
            ok = codedLen > 0 && WriteAll(store.fd, coded.data(), static_cast<size_t>(codedLen)) &&
                 fsync(store.fd) == 0;
        }
        // close stands first in the expression so that the descriptor is released even when an
        // earlier step failed.
        ok = (close(store.fd) == 0) && ok;
        store.fd = -1;
        // This is the commit point: until the rename the target still has its old content, and it
        // happens only after the data was written, synced and closed without error.
        if (ok)
            ok = rename(store.tempPath.c_str(), store.path.c_str()) == 0;
        if (ok)
            SyncFolderOf(store.path);
        else
            unlink(store.tempPath.c_str());
    }
    // The session ends even when the save failed, and the entries are already gone, so a retry has
    // to open and store everything again.
    store.mode = StoreMode::Idle;
    return ok;
}

bool LSaveStore::Exchange(const std::string& prefix, const std::string& key, std::string& value,
                          int direction, bool optional)
{
    StoreState& store = Store();
    if (direction == 0) {
        std::string found;
        bool result = LoadString(prefix, key, &found);
        if (result)
            value = found;
        return Finish(result, optional);
    }
    if (direction == 1) {
        // Longer keys or values would not fit the 8-character length fields.
        bool result = prefix.size() + key.size() < static_cast<size_t>(kLengthLimit) &&
                      value.size() < static_cast<size_t>(kLengthLimit);
        // The limit is exclusive: 99,999,999 is the largest length that eight digits can show.
        if (result)
            store.entries.emplace_back(prefix + key, value);
        return Finish(result, optional);
    }
    return false;
}

bool LSaveStore::Exchange(const std::string& prefix, const std::string& key, double& value, int direction,
                          bool optional)
{
    char text[64] = "";
    // 1.5 becomes "1.50000000000000e+00", one digit before the point and fourteen after it.
    if (direction == 1)
        std::snprintf(text, sizeof(text), "%14.14e", value);
    return ExchangeText(prefix, key, direction, optional, text,
                        [&value](const std::string& s) { value = std::atof(s.c_str()); });
}

bool LSaveStore::Exchange(const std::string& prefix, const std::string& key, long& value, int direction,
                          bool optional)
{
    char text[32] = "";
    if (direction == 1)
        std::snprintf(text, sizeof(text), "%ld", value);
    return ExchangeText(prefix, key, direction, optional, text,
                        [&value](const std::string& s) { value = std::atol(s.c_str()); });
}

bool LSaveStore::Exchange(const std::string& prefix, const std::string& key, int& value, int direction,
                          bool optional)
{
    // Starting from value serves the storing direction; when loading, wide is copied back only
    // after success, so a missing key leaves value unchanged.
    long wide = value;
    bool result = Exchange(prefix, key, wide, direction, optional);
    if (result && direction == 0)
        value = static_cast<int>(wide);
    return result;
}

bool LSaveStore::Exchange(const std::string& prefix, const std::string& key, bool& value, int direction,
                          bool optional)
{
    // Exactly "1" loads as true and any other text as false. The formatted argument is ignored
    // when loading.
    return ExchangeText(prefix, key, direction, optional, value ? "1" : "0",
                        [&value](const std::string& s) { value = (s == "1"); });
}

bool LSaveStore::Exchange(const std::string& prefix, const std::string& key, SavePoint& value, int direction,
                          bool optional)
{
    char text[32] = "";
    if (direction == 1)
        std::snprintf(text, sizeof(text), "%d %d", value.x, value.y);
    // Like sscanf "%d %d": a field that does not parse keeps its old value.
    return ExchangeText(prefix, key, direction, optional, text, [&value](const std::string& s) {
        // For "3 -7" the first strtol stops at the space and the second skips it and reads -7.
        // With "12" the second call consumes nothing, so only x changes.
        const char* start = s.c_str();
        char* end = nullptr;
        long x = std::strtol(start, &end, 10);
        if (end == start)
            return;
        value.x = static_cast<int>(x);
        start = end;
        long y = std::strtol(start, &end, 10);
        if (end != start)
            value.y = static_cast<int>(y);
    });
}

bool LSaveStore::IsOk()
{
    return Store().status;
}

// The reference is to the live list: exchanges that store, a new open and Close all change it, so
// copy what must outlast them.
const std::vector<std::pair<std::string, std::string>>& LSaveStore::Entries()
{
    return Store().entries;
}

// One entry "Game.Score" = "42" gives fields 1, 10 and 2 around the two strings: 8 + 8 + 10 + 8 +
// 2 = 36 bytes. The lengths are checked again because the caller may pass entries that never went
// through Exchange. On a false return text may hold a partial result.
bool LSaveStore::FormatText(const std::vector<std::pair<std::string, std::string>>& entries,
                            std::string* text)
{
    if (entries.size() >= static_cast<size_t>(kLengthLimit))
        return false;
    char field[kFieldWidth + 8];
    text->clear();
    std::snprintf(field, sizeof(field), "%8d", static_cast<int>(entries.size()));
    text->append(field);
    for (const Entry& entry : entries) {
        if (entry.first.size() >= static_cast<size_t>(kLengthLimit) ||
            entry.second.size() >= static_cast<size_t>(kLengthLimit))
            return false;
        std::snprintf(field, sizeof(field), "%8d", static_cast<int>(entry.first.size()));
        text->append(field);
        text->append(entry.first);
        std::snprintf(field, sizeof(field), "%8d", static_cast<int>(entry.second.size()));
        text->append(field);
        text->append(entry.second);
    }
    return true;
}

bool LSaveStore::ParseText(const unsigned char* text, size_t len,
                           std::vector<std::pair<std::string, std::string>>* entries)
{
    entries->clear();
    size_t pos = 0;
    size_t count = 0;
    if (!ParseField(text, len, &pos, &count))
        return false;
    // Every entry takes at least its two length fields; a larger count runs
    // past the text (and must not reserve memory for it).
    if (count > (len - pos) / (2 * kFieldWidth))
        return false;
    // In a 36-byte text with one entry, 28 bytes follow the count and 28 / 16 = 1, so a count of 1
    // passes and 2 is refused. A count of zero is valid and yields an empty list.
    entries->reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Entry entry;
        if (!ParseBytes(text, len, &pos, &entry.first) || !ParseBytes(text, len, &pos, &entry.second)) {
            // Drops the entries parsed so far, so a caller sees either the full list or none.
            entries->clear();
            return false;
        }
        entries->push_back(std::move(entry));
    }
    return true;
}
