#include "engine/ClipLib.h"

#include "engine/EngineServices.h"
#include "engine/LClip.h"
#include "engine/LClipImage.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "resources/LPackFile.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

const char kLoadErrorFormat[] = N_("Error loading file %s. Please reinstall.");
// A picture that failed for want of memory is not damaged: reinstalling
// would not help.
const char kOutOfMemoryFormat[] = N_(
    "Not enough memory to load %s. Close some programs and start the game again.");
const char kDataPrefix[] = "../_800/";

// The library's state. One instance for the process.
struct ClipLibState {
    ClipTableView table;                               // the rows; borrowed (UseTable)
    int rowsDone = 0;                                  // rows processed by Init/LoadNext
    std::map<int, std::unique_ptr<LClip>> prototypes;  // cache by id
    std::map<int, std::string> prototypeFiles;         // the file each prototype was read from
    bool complete = false;                             // rowsDone reached rows
    bool lastFailureOutOfMemory = false;               // the last failed load ran out of memory
    std::string language;                              // picture language; "" is English

    void Clear()
    {
        prototypes.clear();
        prototypeFiles.clear();
    }
};

// Made once and never destroyed: Shutdown is the one place that frees the
// cached prototypes. A static object would be destroyed at process exit in
// the reverse order of its first use, which can come before the start-up's
// exit handler that calls Shutdown (a fatal exit during loading), and that
// handler would then free the cache a second time.
ClipLibState& State()
{
    static ClipLibState* const state = new ClipLibState();
    return *state;
}

void ShowLoadError(const ClipDef& def)
{
    ShowMessage(State().lastFailureOutOfMemory ? kOutOfMemoryFormat : kLoadErrorFormat, def.file);
}

void FatalLoadError(const ClipDef& def)
{
    ShowLoadError(def);
    Exiter().Exit(-1);
}

// Before a load: forget earlier failures, so that what the load leaves
// behind is its own.
void StartLoad()
{
    errno = 0;
    SDL_ClearError();
}

// After a failed load: whether an allocation failed in it. The C library
// sets ENOMEM when malloc fails (the pack's buffer, SDL_image's decoders),
// and SDL reports its own failed allocations (surfaces) as "Out of memory".
bool LoadRanOutOfMemory()
{
    return errno == ENOMEM || std::strcmp(SDL_GetError(), "Out of memory") == 0;
}

// Takes the row's position, depth, period, script and anchors (the cached
// clip a row borrows its image from may be another row).
void ApplyRow(LClip& clip, const ClipDef& def)
{
    clip.SetPeriod(def.period);
    clip.SetDepth(def.z);
    clip.SetPos(static_cast<double>(def.x), static_cast<double>(def.y));
    clip.SetAnchorTexts(def.anchorsText, def.anchorsText2);
    if (def.script[0] != '\0') {
        clip.SetSequence(def.script);
    }
    if (def.anchorsText[0] != '\0') {
        clip.ParseAnchors(false);
    } else if (def.anchorsText2[0] == '\0') {
        clip.SetAnchors(def.alignX, def.alignY);
    } else {
        clip.ParseAnchors(true);
    }
}

}  // namespace

bool ClipLib::Init()
{
    ClipLibState& s = State();
    s.Clear();
    s.rowsDone = 0;
    s.complete = false;
    for (int i = 0; i < kInitRows; ++i) {
        if (LoadNext() == -1) {
            return false;
        }
    }
    if (s.rowsDone >= s.table.count) {
        s.complete = true;
    }
    return true;
}

int ClipLib::LoadNext()
{
    ClipLibState& s = State();
    if (s.rowsDone >= s.table.count) {
        s.complete = true;
        return 100;
    }
    const int id = s.rowsDone;
    const ClipDef& def = s.table.rows[id];
    if (ClipPreloads(def)) {
        std::unique_ptr<LClip> clip = CreateClip(id, false);
        if (clip == nullptr) {
            ShowLoadError(def);
            s.complete = false;
            return -1;
        }
        // A row processed twice (Init again without a reset) replaces its prototype.
        s.prototypes[id] = std::move(clip);
        s.prototypeFiles[id] = PictureFile(def.file);
    }
    s.rowsDone += 1;
    s.complete = s.rowsDone >= s.table.count;
    return s.rowsDone * 100 / s.table.count;
}

bool ClipLib::IsComplete()
{
    return State().complete;
}

int ClipLib::RowsDone()
{
    return State().rowsDone;
}

std::unique_ptr<LClip> ClipLib::CreateClip(int id, bool ownImage)
{
    ClipLibState& s = State();
    if (id < 0 || id >= s.table.count) {
        // Not a row of the table: there is no file to name, but it is the same
        // failure as a missing picture.
        static const ClipDef kNoRow = {"", "", 0, kClipOnDemand, 0, 0, 0, 0, 0, "", "", "", 0};
        s.lastFailureOutOfMemory = false;
        FatalLoadError(kNoRow);
        return nullptr;
    }
    const auto cached = s.prototypes.find(id);
    if (cached != s.prototypes.end()) {
        auto clip = std::make_unique<LClip>();
        clip->CopyFrom(*cached->second, ownImage);
        return clip;
    }

    const ClipDef& def = s.table.rows[id];
    const LClip* sameFile = nullptr;
    if (def.file[0] != '\0') {
        for (const auto& entry : s.prototypes) {
            if (std::strcmp(s.table.rows[entry.first].file, def.file) == 0) {
                sameFile = entry.second.get();
                break;
            }
        }
    }

    auto clip = std::make_unique<LClip>();
    StartLoad();
    if (sameFile != nullptr) {
        clip->CopyFrom(*sameFile, ownImage);
    } else if (def.file[0] == '\0' ||
               !clip->LoadFromFile(PictureFile(def.file).c_str(), PictureFile(def.maskFile).c_str(),
                                   def.frames, ClipKeepsAlpha(def))) {
        s.lastFailureOutOfMemory = def.file[0] != '\0' && LoadRanOutOfMemory();
        clip.reset();
        FatalLoadError(def);
        return nullptr;
    }
    ApplyRow(*clip, def);
    return clip;
}

LClip* ClipLib::GetPrototype(int id)
{
    ClipLibState& s = State();
    const auto it = s.prototypes.find(id);
    return it != s.prototypes.end() ? it->second.get() : nullptr;
}

void ClipLib::Shutdown()
{
    ClipLibState& s = State();
    s.Clear();
    s.rowsDone = 0;
    s.complete = false;
}

namespace {

// Gives the shared image of a cached row the pixels of its file in the
// current language, so that every clip already made from it (the buttons of
// open windows) shows the new picture at its next repaint. False when the
// file cannot be read or its picture has another size.
bool RepaintSharedImage(LClip& prototype, const ClipDef& def, std::set<const LClipImage*>& done)
{
    if (prototype.Image() == nullptr || prototype.Image()->surface == nullptr) {
        return false;
    }
    if (done.count(prototype.Image()) != 0) {
        return true;  // a row sharing this file already brought it
    }
    LClip fresh;
    if (!fresh.LoadFromFile(ClipLib::PictureFile(def.file).c_str(),
                            ClipLib::PictureFile(def.maskFile).c_str(), def.frames, ClipKeepsAlpha(def)) ||
        fresh.Surface() == nullptr || fresh.Surface()->w != prototype.Surface()->w ||
        fresh.Surface()->h != prototype.Surface()->h) {
        return false;
    }
    prototype.SwapImagePixels(fresh);
    done.insert(prototype.Image());
    return true;
}

}  // namespace

void ClipLib::SetPictureLanguage(const std::string& code)
{
    ClipLibState& s = State();
    s.language = code == "en" ? std::string() : code;
    // Every cached row read from another file than the language now gives
    // gets the new file's pixels in its shared image; a row that cannot is
    // dropped and loaded again (a row may borrow its picture from another
    // cached row, so all of those go first).
    std::vector<int> stale;
    std::set<const LClipImage*> repainted;
    for (auto& entry : s.prototypeFiles) {
        const ClipDef& def = s.table.rows[entry.first];
        if (entry.second == PictureFile(def.file)) {
            continue;
        }
        if (RepaintSharedImage(*s.prototypes[entry.first], def, repainted)) {
            entry.second = PictureFile(def.file);
        } else {
            stale.push_back(entry.first);
        }
    }
    for (int id : stale) {
        s.prototypes.erase(id);
        s.prototypeFiles.erase(id);
    }
    for (int id : stale) {
        std::unique_ptr<LClip> clip(CreateClip(id, false));
        if (clip != nullptr) {
            s.prototypes[id] = std::move(clip);
            s.prototypeFiles[id] = PictureFile(s.table.rows[id].file);
        }
    }
}

const std::string& ClipLib::PictureLanguage()
{
    return State().language;
}

std::string ClipLib::PictureFile(const char* file)
{
    const std::string& language = State().language;
    const size_t prefix = sizeof kDataPrefix - 1;
    if (language.empty() || std::strncmp(file, kDataPrefix, prefix) != 0) {
        return file;
    }
    std::string translated = std::string(kDataPrefix) + language + "/" + (file + prefix);
    return LPackFile::GetSize(translated) >= 0 ? translated : std::string(file);
}

void ClipLib::UseTable(const ClipTableView& table)
{
    ClipLibState& s = State();
    s.Clear();
    s.table = table;
    if (s.table.rows == nullptr) {
        s.table.count = 0;
    }
    s.rowsDone = 0;
    s.complete = false;
}

const ClipTableView& ClipLib::Table()
{
    return State().table;
}
