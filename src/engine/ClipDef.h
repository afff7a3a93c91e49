// What the engine knows of a picture before it loads it: one row of a clip
// table, and the table itself as the clip library takes it. The rows are
// the game's (content/ClipTable.cpp); the engine never names one.
#ifndef ENGINE_CLIPDEF_H
#define ENGINE_CLIPDEF_H

#include <cstdint>

// When the clip library reads a row's picture.
enum ClipLoad : int32_t {
    kClipOnDemand,      // at each CreateClip (copied from a cached row of the same file if one is)
    kClipPreload,       // once, while loading; clips are copies of that prototype
    kClipPreloadAlpha,  // as kClipPreload, and the picture's alpha values are kept as an alpha mask
};

// One row of a clip table. Texts are never null: "" means none.
struct ClipDef {
    const char* file;      // image path inside the pack (".tga" files carry alpha)
    const char* maskFile;  // grey mask of the same size, its values become alpha
    int32_t frames;        // frames side by side in the image
    ClipLoad load;         // when the picture is read
    int32_t x;             // initial position (anchor point), pixels
    int32_t y;
    int32_t z;       // depth: larger is further back
    int32_t alignX;  // anchor applied to every frame without per-frame anchors
    int32_t alignY;
    const char* anchorsText;  // per-frame anchor lists
    const char* anchorsText2;
    const char* script;  // frame script, "" = frames in order
    int32_t period;      // milliseconds per step
};

// A clip table as the clip library reads it: rows addressed by their index
// (the clip id). The rows are borrowed and must outlive every use.
struct ClipTableView {
    const ClipDef* rows = nullptr;
    int count = 0;
    // The row of the keyboard focus ring's nine-slice source (FocusRing);
    // -1 when the table has none, and no ring is drawn.
    int focusRingRow = -1;
};

// True when the row holds no picture (a reserved id kept so that the ids
// after it keep their meaning); it is never loaded.
inline bool IsReservedClip(const ClipDef& def)
{
    return def.file[0] == '\0';
}
inline bool ClipPreloads(const ClipDef& def)
{
    return def.load != kClipOnDemand;
}
inline bool ClipKeepsAlpha(const ClipDef& def)
{
    return def.load == kClipPreloadAlpha;
}

#endif  // ENGINE_CLIPDEF_H
