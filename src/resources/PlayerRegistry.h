// The players of this computer: every "*.sav" in the players' folder
// ("savep/") is one player's saved game, records and name (PlayerStats). A
// name that is a plain file name is the file's name, as it always was
// ("savep/Ann.sav"); any other name ("/", "..", control characters, too long)
// gets a file name made from its hash ("savep/player-0123456789abcdef.sav"),
// and the name itself lives only inside the file. A saved game of before
// players has no name inside: its player is named after the file, so the
// game and map progress of "Manager" stay Manager's.
#ifndef RESOURCES_PLAYERREGISTRY_H
#define RESOURCES_PLAYERREGISTRY_H

#include <string>
#include <vector>

// One player as the list shows it.
struct PlayerEntry {
    std::string name;
    std::string file;   // folder + "/" + file name; always inside the folder
    long created = 0;   // newest highest
    int level = 0;      // the level the saved game goes on at, 0-based
    int bestScore = 0;  // the best score of any level, 0 when none
};

class PlayerRegistry final {
public:
    // The longest name, in characters (UTF-8 code points).
    static constexpr int kMaxNameChars = 300;
    // The longest name that is its own file name, in bytes.
    static constexpr size_t kMaxStemBytes = 64;

    enum class Result {
        kOk,
        kEmpty,    // the name is empty
        kTooLong,  // more than kMaxNameChars characters
        kTaken,    // another player has that name
        kMissing,  // no player has that name
        kFailed,   // the file could not be written or removed (Failure says why)
    };

    // The registry of folder (the game's is "savep"); nothing is read yet.
    explicit PlayerRegistry(std::string folder);

    // Reads every saved game in the folder; newest first, then by name.
    void Scan();
    const std::vector<PlayerEntry>& Players() const { return players_; }
    // The scanned player of that name, or null.
    const PlayerEntry* Find(const std::string& name) const;

    // The file of the player called name: the file that holds that name, or
    // the one a new player of that name gets. Reads the folder.
    std::string FileFor(const std::string& name) const;

    // A new player with an empty saved game (a new game at its first start).
    Result Add(const std::string& name);
    // Gives a player another name; the saved game and records go with it
    // (to the new name's file when that differs).
    Result Rename(const std::string& from, const std::string& to);
    // Removes a player's saved game and its backup.
    Result Remove(const std::string& name);

    // Why the last kFailed happened.
    const std::string& Failure() const { return failure_; }

    // True when name can be its own file name: 1 to kMaxStemBytes bytes, no
    // path separator, no "..", no control bytes.
    static bool IsPlainFileName(const std::string& name);
    // The file name (without ".sav") a name is first given.
    static std::string StemFor(const std::string& name);
    // The characters of name (UTF-8 code points; a broken byte counts as one).
    static int CharCount(const std::string& name);

private:
    // The name inside the file at path (the file's name when it has none).
    static std::string NameInFile(const std::string& path, const std::string& stem);
    // A file name for name that no other player uses.
    std::string FreeFileFor(const std::string& name) const;
    Result CheckName(const std::string& name) const;
    Result Fail(const std::string& what);

    std::string folder_;
    std::vector<PlayerEntry> players_;
    std::string failure_;
};

#endif
