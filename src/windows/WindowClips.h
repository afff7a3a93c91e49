// Building controls of the game windows from rows of the clip table.
#ifndef WINDOWS_WINDOWCLIPS_H
#define WINDOWS_WINDOWCLIPS_H

#include "engine/ClipLib.h"
#include "engine/LClip.h"

#include <memory>

// A new control of type T (LClipButton, LClipCheckBox) that copies row
// clipId of the clip table (image shared, position, depth and script of the
// row) and shows its resting look. The caller owns it. Null when the row
// yields no clip (only possible when the clip library's fatal exit was
// replaced by a test).
template <class T> std::unique_ptr<T> CreateControlFromClip(int clipId, int clickSound)
{
    const std::unique_ptr<LClip> source = ClipLib::CreateClip(clipId, false);
    if (source == nullptr) {
        return nullptr;
    }
    auto control = std::make_unique<T>();
    control->CopyFrom(*source, false);
    control->SetState(0);
    control->SetClickSound(clickSound);
    return control;
}

#endif  // WINDOWS_WINDOWCLIPS_H
