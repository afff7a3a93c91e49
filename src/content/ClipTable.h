// The game's clip table: one row per picture, addressed by its ClipId.
// Reserved rows stay in place with an empty file so that the ids after them
// keep their meaning; they are never loaded. The start-up hands the table to
// the engine's clip library (ClipLib::UseTable(GameClipTable())); the art
// tool reads it to know which files to draw.
#ifndef CONTENT_CLIPTABLE_H
#define CONTENT_CLIPTABLE_H

#include "content/ClipId.h"
#include "engine/ClipDef.h"

// Number of rows: ids 0 ... kClipCount - 1, the last id's row included.
constexpr int kClipCount = kClipNewBest + 1;

// The rows. The clip library keeps pointers into them, so they live for the
// whole process.
extern const ClipDef kClipTable[kClipCount];

// The table as the clip library takes it, with the focus ring's row.
ClipTableView GameClipTable();

#endif  // CONTENT_CLIPTABLE_H
