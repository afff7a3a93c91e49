#ifndef ENGINE_CLIPTABLE_H
#define ENGINE_CLIPTABLE_H

#include <cstdint>

// The compiled-in clip definition table: one row per picture of the game,
// addressed by its row number (the clip id). Reserved rows stay in place with
// an empty file so that ids keep their meaning; they are never loaded.

// Flag values of a row. Bits 8-15 not zero: preload the row into the clip
// library's cache; bits 0-7 not zero: also keep the alpha values as an alpha mask.
constexpr int32_t kClipNone = 0;              // neither preloaded nor alpha-kept
constexpr int32_t kClipPreload = 0x100;       // preload into the cache
constexpr int32_t kClipPreloadAlpha = 0x101;  // preload and keep the alpha mask
constexpr int32_t kClipPreloadBits = 0xFF00;  // bits tested for preloading
constexpr int32_t kClipAlphaBits = 0x00FF;    // bits tested for keeping the alpha mask

// Number of rows (ids 0 .. kClipCount - 1).
constexpr int kClipCount = 220;

// One row of the table. Texts are never null: "" means none.
struct ClipDef {
    const char* file;      // image path inside the pack (".tga" files carry alpha)
    const char* maskFile;  // grey mask of the same size, its values become alpha
    int32_t frames;        // frames side by side in the image
    int32_t flags;         // kClipPreload / kClipPreloadAlpha / kClipNone
    int32_t x;             // initial position (anchor point), pixels
    int32_t y;
    int32_t z;       // depth: larger is further back
    int32_t alignX;  // anchor applied to every frame without per-frame anchors
    int32_t alignY;
    const char* anchorsText;  // per-frame anchor lists ("" in every row of this game)
    const char* anchorsText2;
    const char* script;  // frame script, "" = frames in order
    int32_t period;      // milliseconds per step
};

// The table itself; the clip library keeps pointers into it, so it lives for
// the whole process.
extern const ClipDef kClipTable[kClipCount];

// True when the row holds no picture (a reserved id).
inline bool IsReservedClip(const ClipDef& def)
{
    return def.file[0] == '\0';
}
inline bool ClipPreloads(const ClipDef& def)
{
    return (def.flags & kClipPreloadBits) != 0;
}
inline bool ClipKeepsAlpha(const ClipDef& def)
{
    return (def.flags & kClipAlphaBits) != 0;
}

#endif
