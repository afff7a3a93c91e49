/*
 * Keeps the list of players from the saved games in one folder and decides which file belongs to
 * which name. Scan rebuilds players_ from the disk; Add, Rename and Remove scan first, so their
 * checks see the folder as it is now, and scan again once they succeed. FileFor leaves the list
 * alone and looks into the files themselves. Names and files can differ, so the name stored inside
 * a file decides, and the file name counts only when there is none.
 */
#include "resources/PlayerRegistry.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "resources/PlayerStats.h"
#include "resources/SaveQueue.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

namespace {

const char* const kSuffix = ".sav";
const char* const kHashedPrefix = "player-";
// Both keys are whole names, used with an empty prefix. They must match what PlayerStats::Put
// writes as "Player." plus "Name" and "Created", or stored names and dates are no longer found.
const char* const kNameKey = "Player.Name";
const char* const kCreatedKey = "Player.Created";

// FNV-1a, 64 bits: the same name always gets the same file name.
uint64_t NameHash(const std::string& name)
{
    uint64_t h = 14695981039346656037ULL;
    for (char ch : name) {
        // Without the cast a byte above 0x7F could be sign-extended where char is signed, and the
        // same name would hash differently on another platform.
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ULL;
    }
    return h;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    // The size test comes first because the subtraction would wrap for a string shorter than tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Removes path; a file that is not there is no failure.
bool RemoveFile(const std::string& path)
{
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace

PlayerRegistry::PlayerRegistry(std::string folder) : folder_(std::move(folder)) {}

bool PlayerRegistry::IsPlainFileName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxStemBytes || name.find("..") != std::string::npos)
        return false;
    for (char ch : name) {
        // As a signed char, the bytes of a UTF-8 letter such as "é" would be negative and fail the
        // test for control bytes.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

std::string PlayerRegistry::StemFor(const std::string& name)
{
    // A name that itself begins with "player-" is hashed too, so a typed name cannot claim the
    // file name made from another name's hash.
    if (IsPlainFileName(name) && name.compare(0, std::strlen(kHashedPrefix), kHashedPrefix) != 0)
        return name;
    char stem[32];
    std::snprintf(stem, sizeof(stem), "%s%016llx", kHashedPrefix,
                  static_cast<unsigned long long>(NameHash(name)));
    return stem;
}

int PlayerRegistry::CharCount(const std::string& name)
{
    // "é" is the bytes C3 A9: C3 is counted, A9 masks to 0x80 and is not, so the count is 1.
    int count = 0;
    for (char ch : name) {
        // Every byte but a continuation byte starts a character.
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

std::string PlayerRegistry::NameInFile(const std::string& path, const std::string& stem)
{
    if (SaveReader::Inspect(path) != SaveFileState::kGood)
        return stem;
    SaveReader reader;
    std::string name;
    // An empty name is no name: the player is named after the file.
    if (!reader.Open(path) || !reader.Get("", kNameKey, name, true) || name.empty())
        return stem;
    return name;
}

void PlayerRegistry::Scan()
{
    players_.clear();
    for (const std::string& path : ListFiles((folder_ + "/*" + kSuffix).c_str())) {
        const size_t slash = path.rfind('/');
        const std::string file = path.substr(slash + 1);
        if (!EndsWith(file, kSuffix) || file.size() == std::strlen(kSuffix))
            continue;
        // The entry is complete before the file is opened: a damaged file is still listed under
        // its file name, keeps that name taken and can be removed.
        PlayerEntry entry;
        entry.file = path;
        entry.name = file.substr(0, file.size() - std::strlen(kSuffix));
        SaveReader reader;
        if (SaveReader::Inspect(path) == SaveFileState::kGood && reader.Open(path)) {
            PlayerStats stats;
            stats.Get(reader);
            std::string inside;
            if (reader.Get("", kNameKey, inside, true) && !inside.empty())
                entry.name = inside;
            entry.created = stats.identity.created;
            entry.bestScore = stats.BestScore();
            // A saved game that waits for a new game has no round to go on with, so it shows level
            // 0, as does a negative round.
            bool needNewGame = false;
            reader.Get("Game.", "CurrentRound", entry.level, true);
            reader.Get("Game.", "NeedNewGame", needNewGame, true);
            if (needNewGame || entry.level < 0)
                entry.level = 0;
        }
        players_.push_back(entry);
    }
    // Files without a creation number all have 0 and come last; the name settles ties.
    std::sort(players_.begin(), players_.end(), [](const PlayerEntry& a, const PlayerEntry& b) {
        if (a.created != b.created)
            return a.created > b.created;
        return a.name < b.name;
    });
}

const PlayerEntry* PlayerRegistry::Find(const std::string& name) const
{
    // The result points into players_, so the next Scan makes it invalid.
    for (const PlayerEntry& p : players_) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

std::string PlayerRegistry::FileFor(const std::string& name) const
{
    // The usual case first: the name's own file holds that name.
    const std::string stem = StemFor(name);
    std::string natural = folder_ + "/" + stem + kSuffix;
    // The file's existence is not enough. Rename keeps the old file when the new name's file
    // exists, so Ann.sav may hold "Bob"; the search below then finds it.
    if (access(natural.c_str(), F_OK) == 0 && NameInFile(natural, stem) == name)
        return natural;
    for (const std::string& path : ListFiles((folder_ + "/*" + kSuffix).c_str())) {
        const std::string file = path.substr(path.rfind('/') + 1);
        if (NameInFile(path, file.substr(0, file.size() - std::strlen(kSuffix))) == name)
            return path;
    }
    return FreeFileFor(name);
}

std::string PlayerRegistry::FreeFileFor(const std::string& name) const
{
    // With Ann.sav taken this tries Ann-2.sav, then Ann-3.sav. It only picks a path and creates
    // nothing.
    const std::string stem = StemFor(name);
    std::string path = folder_ + "/" + stem + kSuffix;
    // Another name's file in the way (two hashes alike): the next free number.
    for (int n = 2; access(path.c_str(), F_OK) == 0 && n < 1000; ++n)
        path = folder_ + "/" + stem + "-" + std::to_string(n) + kSuffix;
    return path;
}

PlayerRegistry::Result PlayerRegistry::CheckName(const std::string& name) const
{
    // The taken test looks at players_, so callers scan first.
    if (name.empty())
        return Result::kEmpty;
    if (CharCount(name) > kMaxNameChars)
        return Result::kTooLong;
    if (Find(name) != nullptr)
        return Result::kTaken;
    return Result::kOk;
}

// Keeps the reason for Failure, logs it and returns kFailed, so a caller can return the call
// itself. A later success does not clear the reason.
PlayerRegistry::Result PlayerRegistry::Fail(const std::string& what)
{
    failure_ = what;
    Log(what + "\n");
    return Result::kFailed;
}

PlayerRegistry::Result PlayerRegistry::Add(const std::string& name)
{
    Scan();
    const Result check = CheckName(name);
    if (check != Result::kOk)
        return check;
    // The creation value is a running number, not a time: with players 3 and 5 the new one gets 6,
    // and the first in an empty folder gets 1.
    long newest = 0;
    for (const PlayerEntry& p : players_)
        newest = std::max(newest, p.created);
    MakeDir(folder_.c_str());
    const std::string path = FreeFileFor(name);
    SaveWriter writer;
    PlayerStats stats;
    stats.identity.name = name;
    stats.identity.created = newest + 1;
    if (!writer.Open(path))
        return Fail("Player not added to " + path + ": " + writer.Failure());
    stats.Put(writer);
    if (!writer.Commit())
        return Fail("Player not added to " + path + ": " + writer.Failure());
    Scan();
    return Result::kOk;
}

PlayerRegistry::Result PlayerRegistry::Rename(const std::string& from, const std::string& to)
{
    Scan();
    const PlayerEntry* old = Find(from);
    if (old == nullptr)
        return Result::kMissing;
    // This must come before CheckName, which would find the player's own name and answer kTaken.
    if (from == to)
        return Result::kOk;
    const Result check = CheckName(to);
    if (check != Result::kOk)
        return check;
    const std::string oldFile = old->file;
    const long created = old->created;
    TheSaveQueue().Flush();  // a save still on its way goes to the old file first
    SaveReader reader;
    if (!reader.Open(oldFile))
        return Fail("Player not renamed: " + oldFile + " cannot be read");
    // The new name's own file when it may have one, else the file stays.
    const std::string stem = StemFor(to);
    std::string newFile = folder_ + "/" + stem + kSuffix;
    if (access(newFile.c_str(), F_OK) == 0)
        newFile = oldFile;
    SaveWriter writer;
    if (!writer.Open(newFile))
        return Fail("Player not renamed to " + newFile + ": " + writer.Failure());
    bool named = false;
    bool dated = false;
    // Entries other than the name are copied as they stand, so the game's own pass through without
    // this code knowing them. A file without a name or creation entry gets them after the loop.
    for (const auto& entry : reader.Entries()) {
        if (entry.first == kNameKey) {
            writer.Put("", kNameKey, to);
            named = true;
        } else {
            writer.Put("", entry.first, entry.second);
            dated = dated || entry.first == kCreatedKey;
        }
    }
    if (!named)
        writer.Put("", kNameKey, to);
    if (!dated)
        writer.Put("", kCreatedKey, created);
    if (!writer.Commit())
        return Fail("Player not renamed to " + newFile + ": " + writer.Failure());
    // The new file is whole before the old one goes: a crash between leaves both.
    if (newFile != oldFile) {
        RemoveFile(oldFile);
        RemoveFile(SaveWriter::BackupOf(oldFile));
    }
    Scan();
    return Result::kOk;
}

PlayerRegistry::Result PlayerRegistry::Remove(const std::string& name)
{
    Scan();
    const PlayerEntry* p = Find(name);
    if (p == nullptr)
        return Result::kMissing;
    const std::string file = p->file;
    // A save still waiting in the queue could otherwise write the file again after it was removed.
    TheSaveQueue().Flush();
    if (!RemoveFile(file))
        return Fail("Player not removed: " + file + ": " + std::strerror(errno));
    // A backup left behind could later be restored by SaveFileCheck for a new player whose file
    // has the same name.
    RemoveFile(SaveWriter::BackupOf(file));
    Scan();
    return Result::kOk;
}
