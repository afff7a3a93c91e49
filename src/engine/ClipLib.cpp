#include "engine/ClipLib.h"

#include "engine/EngineServices.h"
#include "engine/LClip.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"

#include <cstring>
#include <memory>

namespace {

const char kLoadErrorFormat[] = N_("Error loading file %s. Please reinstall.");

// The library's state. One instance for the process.
struct ClipLibState {
    const ClipDef* table = kClipTable;                 // definition rows; borrowed, static
    int rows = kClipCount;                             // number of rows in table
    int rowsDone = 0;                                  // rows processed by Init/LoadNext
    std::map<int, std::unique_ptr<LClip>> prototypes;  // cache by id
    bool complete = false;                             // rowsDone reached rows

    void Clear() { prototypes.clear(); }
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

void FatalLoadError(const ClipDef& def)
{
    ShowMessage(kLoadErrorFormat, def.file);
    Exiter().Exit(-1);
}

// Takes the row's position, depth, period, script and anchors (the cached
// clip a row borrows its image from may be another row).
void ApplyRow(LClip& clip, const ClipDef& def)
{
    clip.SetPeriod(def.period);
    clip.z = def.z;
    clip.x = static_cast<double>(def.x);
    clip.y = static_cast<double>(def.y);
    clip.anchorsText = def.anchorsText;
    clip.anchorsText2 = def.anchorsText2;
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
    if (s.rowsDone >= s.rows) {
        s.complete = true;
    }
    return true;
}

int ClipLib::LoadNext()
{
    ClipLibState& s = State();
    if (s.rowsDone >= s.rows) {
        s.complete = true;
        return 100;
    }
    const int id = s.rowsDone;
    const ClipDef& def = s.table[id];
    if (ClipPreloads(def)) {
        std::unique_ptr<LClip> clip(CreateClip(id, false));
        if (clip == nullptr) {
            ShowMessage(kLoadErrorFormat, def.file);
            s.complete = false;
            return -1;
        }
        // A row processed twice (Init again without a reset) replaces its prototype.
        s.prototypes[id] = std::move(clip);
    }
    s.rowsDone += 1;
    s.complete = s.rowsDone >= s.rows;
    return s.rowsDone * 100 / s.rows;
}

bool ClipLib::IsComplete()
{
    return State().complete;
}

int ClipLib::RowsDone()
{
    return State().rowsDone;
}

LClip* ClipLib::CreateClip(int id, bool ownImage)
{
    ClipLibState& s = State();
    if (id < 0 || id >= s.rows) {
        // Not a row of the table: there is no file to name, but it is the same
        // failure as a missing picture.
        static const ClipDef kNoRow = {"", "", 0, 0, 0, 0, 0, 0, 0, "", "", "", 0};
        FatalLoadError(kNoRow);
        return nullptr;
    }
    const auto cached = s.prototypes.find(id);
    if (cached != s.prototypes.end()) {
        LClip* clip = new LClip();
        clip->CopyFrom(*cached->second, ownImage);
        return clip;
    }

    const ClipDef& def = s.table[id];
    const LClip* sameFile = nullptr;
    if (def.file[0] != '\0') {
        for (const auto& entry : s.prototypes) {
            if (std::strcmp(s.table[entry.first].file, def.file) == 0) {
                sameFile = entry.second.get();
                break;
            }
        }
    }

    auto clip = std::make_unique<LClip>();
    if (sameFile != nullptr) {
        clip->CopyFrom(*sameFile, ownImage);
    } else if (def.file[0] == '\0' ||
               !clip->LoadFromFile(def.file, def.maskFile, def.frames, ClipKeepsAlpha(def))) {
        clip.reset();
        FatalLoadError(def);
        return nullptr;
    }
    ApplyRow(*clip, def);
    return clip.release();  // the caller owns it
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

void ClipLib::UseTable(const ClipDef* table, int rows)
{
    ClipLibState& s = State();
    s.Clear();
    s.table = table != nullptr ? table : kClipTable;
    s.rows = table != nullptr ? rows : kClipCount;
    s.rowsDone = 0;
    s.complete = false;
}
