// The start's look at the settings file and the saved game.
#include "resources/SaveFileCheck.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "resources/SaveWriter.h"
#include "platform/Log.h"
#include "platform/Translate.h"

namespace {

// The notices about save files at start. The names are whole paths; the
// reason in brackets is the system's, which stays in English.
const char* const kRestoredText =
    // TRANSLATORS: the damaged file, where it was moved, and its backup.
    N_("The file %s was damaged. It was moved to %s, and its last good copy, %s, was put in its place.");
const char* const kMovedText =
    // TRANSLATORS: the damaged file and where it was moved.
    N_("The file %s was damaged. It was moved to %s, and the game starts without it.");
const char* const kNotMovedText =
    // TRANSLATORS: the damaged file, then the system's reason (English).
    N_("The file %s is damaged and could not be moved aside (%s). The game starts without it; saving "
       "replaces it.");
const char* const kNotAccessibleText =
    // TRANSLATORS: the file, then the system's reason (English).
    N_("The game may not read or change the file %s (%s). It is left as it is, and the game will not save "
       "over it.");
const char* const kFolderText =
    // TRANSLATORS: the folder, then the system's reason (English).
    N_("The game cannot write to the folder %s (%s), so nothing can be saved there.");

// Names tried for a damaged file moved aside within the same second.
const int kMaxAsideNames = 100;

// The path as the player finds it: from the root of the file system.
std::string Shown(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char* folder = getcwd(nullptr, 0);
    if (folder == nullptr)
        return path;
    std::string shown = std::string(folder) + "/" + path;
    std::free(folder);
    return shown;
}

SaveNotice MakeNotice(const char* format, std::string first, std::string second, std::string third = "")
{
    SaveNotice notice;
    notice.format = format;
    notice.args[0] = std::move(first);
    notice.args[1] = std::move(second);
    notice.args[2] = std::move(third);
    return notice;
}

// Renames path to path + ".damaged-YYYYMMDD-HHMMSS" (local time of now;
// "-2", "-3", ... after it when the name is taken). 0, or the errno of the
// failure.
int MoveAside(const std::string& path, std::time_t now, std::string* aside)
{
    struct tm local = {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        *aside = n == 1 ? base : base + "-" + std::to_string(n);
        struct stat st;
        if (lstat(aside->c_str(), &st) == 0)
            continue;
        if (rename(path.c_str(), aside->c_str()) == 0)
            return 0;
        return errno;
    }
    return EEXIST;
}

}  // namespace

std::string SaveNotice::Text(bool translated) const
{
    if (format == nullptr)
        return "";
    const char* shown = translated ? Tr(format) : format;
    const int length = std::snprintf(nullptr, 0, shown, args[0].c_str(), args[1].c_str(), args[2].c_str());
    if (length < 0)
        return shown;
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::snprintf(text.data(), text.size(), shown, args[0].c_str(), args[1].c_str(), args[2].c_str());
    return std::string(text.data(), static_cast<size_t>(length));
}

SaveFileCheck::SaveFileCheck(std::string path) : path_(std::move(path)) {}

SaveFileState SaveFileCheck::Run(std::time_t now)
{
    movedTo_.clear();
    restored_ = false;
    notice_ = SaveNotice();
    int error = 0;
    found_ = SaveReader::Inspect(path_, &error);
    if (!SaveWriter::ResolveTarget(path_, &target_))
        target_ = path_;
    if (found_ == SaveFileState::kNotAccessible) {
        notice_ = MakeNotice(kNotAccessibleText, Shown(path_), std::strerror(error));
        return found_;
    }
    RemoveStaleTemporaries();
    if (found_ == SaveFileState::kDamaged)
        MendDamaged(now);
    return found_;
}

void SaveFileCheck::MendDamaged(std::time_t now)
{
    std::string aside;
    const int error = MoveAside(target_, now, &aside);
    if (error != 0) {
        notice_ = MakeNotice(kNotMovedText, Shown(path_), std::strerror(error));
        return;
    }
    movedTo_ = aside;
    const std::string backup = SaveWriter::BackupOf(target_);
    std::vector<unsigned char> bytes;
    if (SaveReader::Inspect(backup, nullptr, &bytes) == SaveFileState::kGood) {
        // A copy, so that the backup stays the last good file until a save
        // goes through.
        SaveWriter writer;
        restored_ = writer.Open(target_) && writer.CommitCoded(bytes);
        if (!restored_)
            Log("The backup " + backup + " could not take the place of " + path_ + ": " + writer.Failure() +
                "\n");
    }
    if (restored_)
        notice_ = MakeNotice(kRestoredText, Shown(path_), Shown(aside), Shown(backup));
    else
        notice_ = MakeNotice(kMovedText, Shown(path_), Shown(aside));
}

void SaveFileCheck::RemoveStaleTemporaries() const
{
    const std::string prefix = SaveWriter::TemporaryPrefix(target_);
    const size_t slash = prefix.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : prefix.substr(0, slash);
    const std::string start = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
    DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, start.size(), start) != 0)
            continue;
        // The writer's name: prefix + process id + "-" + number. A process
        // that still runs (or that we may not see) may still be saving.
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + start.size(), &end, 10);
        if (pid <= 0 || *end != '-' || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::string path = folder;
        path += "/";
        path += name;
        if (unlink(path.c_str()) == 0)
            Log("Removed " + path + ", left by a save that did not finish\n");
    }
    closedir(dir);
}

SaveNotice SaveFileCheck::CheckFolder(const std::string& folder)
{
    struct stat st;
    int error = stat(folder.c_str(), &st) != 0 ? errno : 0;
    if (error == 0 && !S_ISDIR(st.st_mode))
        error = ENOTDIR;
    if (error == 0 && faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        error = errno;
    if (error == 0)
        return SaveNotice();
    std::string shown = Shown(folder);
    while (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    return MakeNotice(kFolderText, shown, std::strerror(error));
}
