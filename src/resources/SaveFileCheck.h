#ifndef RESOURCES_SAVEFILECHECK_H
#define RESOURCES_SAVEFILECHECK_H

#include <array>
#include <ctime>
#include <string>

#include "resources/SaveReader.h"

// A message for the player about a save file or folder: a text marked for
// translation (N_) with up to three %s, and what goes into them.
struct SaveNotice {
    const char* format = nullptr;  // null: nothing to tell
    std::array<std::string, 3> args;

    bool IsEmpty() const { return format == nullptr; }
    // The text in English (for the log) or in the player's language (Tr).
    std::string Text(bool translated) const;
};

// The look the game takes at a settings file or a saved game at start,
// before it reads it, so that a file it cannot read is never lost:
//  - missing or good: nothing to do;
//  - damaged (it does not decode): moved aside, its bytes intact, as the
//    file's name + ".damaged-" + the date and time
//    ("globals.sav.damaged-20270103-154500"); when its backup
//    (SaveWriter::BackupOf) decodes, a copy of the backup takes its place,
//    so the game loads that;
//  - not accessible (the game may not read or write it, or it is not a
//    plain file): left alone; SaveWriter will not replace it either.
// Temporary files that saves of processes now gone left beside it are
// removed. For a symbolic link the file it leads to is mended, since the
// saves go there.
class SaveFileCheck final {
public:
    explicit SaveFileCheck(std::string path);

    // Checks and mends the file; now is the time in the name of a damaged
    // file moved aside. Returns what was there before anything was mended.
    SaveFileState Run(std::time_t now);

    SaveFileState Found() const { return found_; }
    // Where the damaged file went; empty when nothing was moved.
    const std::string& MovedTo() const { return movedTo_; }
    // True when a copy of the backup took the damaged file's place.
    bool Restored() const { return restored_; }
    // What the player should be told; empty when the file was missing or good.
    const SaveNotice& Notice() const { return notice_; }

    // What the player should be told when the game cannot make files in
    // folder (it is missing, is no folder, or may not be written); empty
    // when it can.
    static SaveNotice CheckFolder(const std::string& folder);

private:
    void MendDamaged(std::time_t now);
    void RemoveStaleTemporaries() const;

    std::string path_;    // as the game names it
    std::string target_;  // the file itself: path_, or where its link leads
    SaveFileState found_ = SaveFileState::kMissing;
    std::string movedTo_;
    bool restored_ = false;
    SaveNotice notice_;
};

#endif
