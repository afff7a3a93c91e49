/*
 * Keeps a warning clip for each field column whose top row number is kWarnTopRow or less, and none
 * for the others. Update brings the slots into line with the rows it is given, so a clip lives on
 * between calls while its column still qualifies, and a null slot means no warning is shown.
 */
#include "game/objects/ColumnWarnings.h"

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"

ColumnWarnings::ColumnWarnings(LEngine* engine) : engine_(engine) {}

ColumnWarnings::~ColumnWarnings()
{
    Clear();
}

void ColumnWarnings::Update(const std::vector<int>& topRows, int originX, int cellW, int top)
{
    clips_.resize(topRows.size());  // a narrower field: the extra warnings leave the window
    for (size_t c = 0; c < topRows.size(); ++c) {
        const bool warn = topRows[c] <= kWarnTopRow;
        std::unique_ptr<LClip>& clip = clips_[c];
        if (!warn) {
            clip.reset();  // leaves the window as it goes
            continue;
        }
        const int x = originX + static_cast<int>(c) * cellW;
        if (clip == nullptr) {
            clip = ClipLib::CreateClip(kClipColumnWarning, false);
            // The slot stays null, so the next Update tries again.
            if (clip == nullptr)
                continue;
            if (engine_ != nullptr)
                engine_->ShowClip(*clip);
        }
        // A clip that stays is moved only when the field's origin or cell width has changed.
        if (clip->X() != x || clip->Y() != top)
            clip->SetPos(x, top);
    }
}

void ColumnWarnings::Clear()
{
    clips_.clear();
}

const LClip* ColumnWarnings::At(int c) const
{
    if (c < 0 || c >= static_cast<int>(clips_.size()))
        return nullptr;
    return clips_[static_cast<size_t>(c)].get();
}

int ColumnWarnings::Count() const
{
    int n = 0;
    for (const std::unique_ptr<LClip>& clip : clips_)
        n += clip != nullptr ? 1 : 0;
    return n;
}
