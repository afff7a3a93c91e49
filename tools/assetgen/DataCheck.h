#ifndef TOOLS_ASSETGEN_DATACHECK_H
#define TOOLS_ASSETGEN_DATACHECK_H

#include <string>
#include <vector>

class AssetWriter;

// Writes a stand-in picture for every clip-table file that no generator
// wrote (with the row's frame count, and its mask where one is named), so
// that the game can run while the art is unfinished. Returns the stand-ins'
// paths; their number is reported on the standard error stream.
std::vector<std::string> WritePlaceholders(AssetWriter& out);

// Checks the written tree against the clip table: every row's file exists,
// its width holds the row's frame count in equal frames, its mask exists with
// the same size, ".tga" files carry alpha, and each generator wrote the files
// of the clip ids it registered. Prints each problem; returns the number found.
int CheckDataTree(const AssetWriter& out);

#endif
